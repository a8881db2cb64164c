// Collision properties of the parts (rigid parts or skinned bones) of a
// collidable body's model, from its BODY_PARTS list.
#pragma once

#include <cstdint>
#include <vector>

struct model_pose;
struct oat_list;
struct oat_scope;
struct surface_type;

enum part_flag : uint8_t {
    PART_COLLISION = 1 << 0,  // COLLISION
    PART_DAMAGABLE = 1 << 1,  // DAMAGABLE
};

struct part_property {
    uint8_t flags;
    surface_type* surface;     // COLLISION_SURFACE, null when none
    float damage_to_attacker;  // DAMAGE_TO_ATTACKER
    float mass_share;          // the same key; 1 / n when absent
    float bounds_scale;        // PART_BOUNDS_SCALE
};

// One entry per part index of the pose.
struct part_properties {
    int count;
    std::vector<part_property> entries;
};

// A "default" item (any case; the last in the file) gives every part its
// values; every other item names a part and gives it its own.
part_properties* part_properties_create(const model_pose* pose, oat_list* list);
void part_properties_read(part_property* entry, oat_scope* item, int n);
void part_properties_free(part_properties* parts);
// The mass share of part k (1 for a body without part properties).
float part_mass_share(const part_properties* parts, int k);
