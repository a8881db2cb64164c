// Collisions between pairs of moving objects, as the world step uses
// them. Built with the object-pair collision.
#pragma once

struct object_base;
struct phys_object;

// 1 when anything met.
int objects_collide_pair(object_base* a, object_base* b, phys_object* pa, phys_object* pb, float dt);
