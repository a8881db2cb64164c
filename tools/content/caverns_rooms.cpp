// The rooms of world 1, the caverns, and of the two bonus rounds. Their
// names begin with the world's or the round's mark, so that they never
// meet the rooms of another world in the style lookup.
#include "tools/content/room_style.h"

namespace {

const room_style caverns_rooms[] = {
    // World 1: the gate where the level starts, the cave north of it with
    // the rope shaft to the west, the lake east of the gate, the door
    // corridor and the end room behind it.
    {"W1GATE", {-6, 0, -6}, {6, 6, 6}, "DIRT", "STONE", "STONE", NAN, nullptr, {0, 1.8f, 4}, 0},
    {"W1CAVE", {-8, 0, -8}, {8, 10, 8}, "SAND", "MOSS", "ROOF"},
    {"W1SHAFT", {-4, 0, -4}, {4, 14, 4}, "PLATE", "METAL", "METAL"},
    {"W1LAKE", {-8, -4, -8}, {8, 8, 8}, "SAND", "STONE", "STONE", -0.5f, "WATER1"},
    {"W1DOOR", {-2, 0, -4}, {2, 4, 4}, "WOOD", "PANEL", "WOOD"},
    {"W1END", {-6, 0, -8}, {6, 6, 8}, "TILES", "MARBLE", "GOLD"},
    // World 1, level 2: the grotto, with its entry, a pool east of it and
    // the end room north.
    {"G1ENTRY", {-6, 0, -6}, {6, 6, 6}, "DIRT", "STONE", "STONE", NAN, nullptr, {0, 1.8f, 4}, 0},
    {"G1POOL", {-8, -4, -8}, {8, 8, 8}, "SAND", "STONE", "ROOF", -0.5f, "WATER1"},
    {"G1END", {-6, 0, -6}, {6, 6, 6}, "TILES", "MARBLE", "GOLD"},
    // East of the pool: the rats' nest, the bats' roost with its rope and
    // the tall works, whose platform rises almost to its roof.
    {"G1NEST", {-6, 0, -6}, {6, 5, 6}, "DIRT", "MOSS", "ROOF"},
    {"G1ROOST", {-6, 0, -6}, {6, 7, 6}, "STONE", "STONE", "ROOF"},
    {"G1WORKS", {-6, 0, -6}, {6, 24, 6}, "PLATE", "METAL", "METAL"},
    // World 1, level 3: the chasm, a ledge, a narrow span, the end room and
    // the crypt east of the ledge.
    {"C1LEDGE", {-6, 0, -6}, {6, 6, 6}, "STONE", "BRICK", "ROOF", NAN, nullptr, {0, 1.8f, 4}, 0},
    {"C1SPAN", {-2, 0, -8}, {2, 6, 8}, "WOOD", "STONE", "STONE"},
    {"C1END", {-6, 0, -6}, {6, 6, 6}, "MARBLE", "BRICK", "GOLD"},
    {"C1CRYPT", {-6, 0, -6}, {6, 6, 6}, "TILES", "RUNEWALL", "ROOF"},
    // The bonus round of world 0: one golden room.
    {"B0ROOM", {-8, 0, -8}, {8, 6, 8}, "TILES", "GOLD", "MARBLE", NAN, nullptr, {0, 1.8f, 6}, 0},
    // The bonus round of world 1: a small room and a hall north of it.
    {"B1ROOM", {-6, 0, -6}, {6, 6, 6}, "MARBLE", "GOLD", "GOLD", NAN, nullptr, {0, 1.8f, 4}, 0},
    {"B1HALL", {-8, 0, -8}, {8, 8, 8}, "GOLD", "MARBLE", "TILES"},
};

}  // namespace

std::span<const room_style> caverns_room_styles() { return caverns_rooms; }
