// Contacts of a sphere with compiled BSP meshes (room geometry and rigid
// model parts), gathered from the triangles of every node plane that the
// sphere cuts.
#pragma once

#include "world/physics/contact.h"

struct bsp_node;
struct collide_tri;
struct collision_shape;
struct mesh;

// The sphere against a static mesh: contacts with zero velocity, normal
// speed, part and angular velocity.
void collide_sphere_mesh(contact_list* list, const mesh* m, const collision_shape* sphere);
// Children first, then the node's own triangles on the centre's side.
void collide_sphere_node(contact_list* list, const bsp_node* node, const collision_shape* sphere);
// The point of the triangle nearest to q (plane frame) when it lies
// within r of q and not on an edge shared with a coplanar neighbour.
bool collide_tri_circle(float out[2], const collide_tri* tri, const float q[2], float r);

// Appends a contact unless the list is full; returns it, or null when full.
contact* contact_append(contact_list* list);
