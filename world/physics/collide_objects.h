// Collisions between pairs of moving objects, as the world step uses
// them: each sphere against the other's body, and the two spheres.
#pragma once

struct object_base;
struct phys_object;

// 1 when anything met.
int objects_collide_pair(object_base* a, object_base* b, phys_object* pa, phys_object* pb, float dt);
// True when the two spheres do not meet (spheres_collide then does nothing).
bool spheres_apart(const phys_object* pa, const phys_object* pb);
// The sphere against sphere response; 1 when they meet.
int spheres_collide(object_base* a, object_base* b, phys_object* pa, phys_object* pb);
// PA's sphere against B's body; 1 when B's find_contacts gave any contact.
int phys_collide_body(object_base* a, object_base* b, phys_object* pa, phys_object* pb);
// The one-dimensional exchange of two speeds along a normal, each side
// with its own bounce factor.
void bounce_speeds(float* new_a, float* new_b, float sa, float sb, float ma, float mb, float ea, float eb);
