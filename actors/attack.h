// Attacks: the creatures' blows against the player (sets of body parts
// tested against the player's collision shape every substep), the
// player's own blow against other objects, and the widened contact probe
// the motion controller's jumps use.
#pragma once

#include <vector>

#include "core/maths.h"

struct body;
struct contact_list;
struct object_base;
struct phys_object;
struct player_object;

struct attack {
    attack* next;
    attack* prev;
    body* bdy;               // the attacking creature's body
    std::vector<int> parts;  // part numbers in the body's model
    int has_hit;             // 0 until it hits the player; it hits once
    int hit_sound;           // -1 none
};

// Level start: no attacks.
void attack_list_init();
// A name that is not a part of the body's model is fatal.
attack* attack_create(body* b, int part_count, const char* const* part_names, int hit_sound);
void attack_destroy(attack* a);
int attack_has_hit(const attack* a);
// Once per world substep: every live attack against the player.
void attack_update(float dt);
// The player's punch or kick: a sphere of the radius at centre, pushing
// along the unit direction; the impact sound plays on every hit.
void player_attack_objects(player_object* player, const vec3& centre, const vec3& direction, float radius,
                           int impact_sound);
// The body's contacts with its collision sphere widened to radius, as the
// physics gathers them, with skip standing as the object being ticked.
void phys_probe_contacts(contact_list* contacts, object_base* skip, phys_object* body, float radius);
