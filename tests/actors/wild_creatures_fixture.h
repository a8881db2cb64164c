// Shared set-up of the wild creatures' tests (fish, rat, cobra, bat): the
// actors' test room with the player, box zones spawned by ID, and a
// creature actor whose animation list the test scripts: the creature
// reads and clears its mode, and the test sees the animation messages
// the creature sends to itself.
#pragma once

#include <string>
#include <vector>

#include "actors/controller.h"
#include "tests/actors/actors_fixture.h"
#include "world/bodies/anim_list.h"
#include "world/bodies/body.h"
#include "world/bodies/orient.h"

struct creature_actor {
    object_base base;
    orient_frame orient;
    phys_object phys;
    body shape;
    Geom_Anim_List anims;
    std::vector<std::string> sent;  // CONTENTS of the BODY_ANIM messages it got
    bool has_anims = true;
};

class wild_creatures : public actors_test {
protected:
    void TearDown() override;

    // An ACTION_ZONE with the ID over the box, in the world list.
    object_base* box_zone(const std::string& id, const std::string& box);
    // The creature at the position in the test room.
    creature_actor* make_creature(vec3 position, bool with_anims = true);
    // The controller from attribute lines (the creature's own scope).
    controller* make(const std::string& lines);
    controller_output tick(controller* c, creature_actor* a, float dt = 0.01f);
    // Ticks until pred holds (at most limit ticks); false when it never did.
    template <typename Pred>
    bool tick_until(controller* c, creature_actor* a, Pred pred, int limit = 2000, float dt = 0.01f)
    {
        for (int i = 0; i < limit; ++i) {
            tick(c, a, dt);
            if (pred())
                return true;
        }
        return false;
    }
    void release(controller* c);
    // A message whose parameter record is the text.
    void send_controller(controller* c, const std::string& record);

    std::vector<creature_actor*> creatures_;
    std::vector<controller*> controllers_;
};

// Contacts of the body: one with the face normal (a wall: horizontal).
void touch(phys_object* body, vec3 face_normal);
void untouch(phys_object* body);
