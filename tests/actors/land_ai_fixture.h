// The land creature's test bench: one closed room, the hero standing in
// it, and one creature driven by the LAND controller whose animation is a
// bare animation list: the test scripts the animation modes, and every
// animation message the creature sends is recorded by the NAME it carries
// (a message with an INIT_MODE sets that mode at once).
#pragma once

#include <string>
#include <vector>

#include "actors/land_ai.h"
#include "tests/actors/actors_fixture.h"
#include "world/bodies/anim_list.h"
#include "world/bodies/body.h"
#include "world/bodies/orient.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct land_creature {
    object_base base;
    orient_frame orient;
    moving_body mover;
    body bdy;
    Geom_Anim_List anims;
    std::vector<std::string> sent;  // NAME of each animation message, in order
};

// The attribute lines of a creature: the version, the extra controller
// attributes, and a LANDAI_MESSAGE_LIST holding one message (NAME = the
// list's key) for each of the lists named, plus extra list lines.
std::string land_creature_lines(const std::string& extra = "", const std::vector<std::string>& lists = {},
                                const std::string& extra_list_lines = "");
// The lists every creature needs.
const std::vector<std::string>& required_lists();
// One animation message record of a list: its NAME and extra lines.
inline std::string anim_record(const std::string& name, const std::string& extra = "")
{
    return "    ? {\n      NAME " + name + "\n" + extra + "    }\n";
}
// The punch and stun lists, each of one record holding one message.
inline const std::string PUNCH_LIST =
    "  PUNCHES {\n    ? {\n      ANIM_MESSAGES {\n" + anim_record("PUNCH") + "      }\n    }\n  }\n";
inline const std::string STUN_LIST =
    "  STUNS {\n    ? {\n      ANIM_MESSAGES {\n" + anim_record("STUN") + "      }\n    }\n  }\n";

class land_ai_test : public actors_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The LAND controller from the lines (fatal errors propagate).
    landai_controller* build(const std::string& lines);
    // A creature at the position facing yaw, driven by the controller of the lines.
    landai_controller* make_creature(const std::string& lines, vec3 position, float yaw = 0);
    // Frees the creature made last, if any.
    void free_creature();
    // The path-finding area of the room (every cell free for a small creature).
    void load_area();

    // One world substep of the creature and the hero; a frame is ten.
    void substep();
    void frames(int n);
    // Substeps until the state is the given number (at most limit); true when reached.
    bool run_until_state(int state, int limit = 2000);
    void set_mode(int mode) { anim_list_set_mode(&creature_.anims, mode); }
    int mode() { return creature_.anims.mode; }
    const std::string& last_sent() const;
    void send(const std::string& contents_lines);
    void hero_at(vec3 position);

    land_creature creature_{};
    landai_controller* c_ = nullptr;
    float dt_ = 0.01f;
};
