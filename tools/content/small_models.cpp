// The small creatures and moving props (a frog, a spider, a bat, a
// shark, a fish, a gem, the key and its bow, driftwood): rigid
// models of a few boxes each, each facing its local -z with its origin at
// the centre of the sphere that carries it.
#include "tools/content/model_parts.h"

void write_creatures(const std::string& dir)
{
    // Sphere radius 0.3: a squat body, a head in front, two hind legs.
    write_parts(dir + "/FROG.vrx",
                {box("body", {-0.3f, -0.3f, -0.3f}, {0.3f, 0.05f, 0.3f}, "MOSS"),
                 box("head", {-0.22f, -0.1f, -0.2f}, {0.22f, 0.12f, 0.05f}, "GRASS"),
                 box("legl", {-0.1f, -0.08f, -0.25f}, {0.1f, 0.08f, 0.25f}, "MOSS"),
                 box("legr", {-0.1f, -0.08f, -0.25f}, {0.1f, 0.08f, 0.25f}, "MOSS")},
                {{0, 0, -0.35f}, {-0.35f, -0.2f, 0.15f}, {0.35f, -0.2f, 0.15f}});

    // Sphere radius 0.25: a flat body on four splayed legs.
    write_parts(dir + "/SPIDER.vrx",
                {box("body", {-0.22f, -0.08f, -0.3f}, {0.22f, 0.15f, 0.3f}, "DIRT"),
                 box("legs1", {-0.45f, -0.25f, -0.04f}, {0.45f, -0.05f, 0.04f}, "DIRT"),
                 box("legs2", {-0.45f, -0.25f, -0.04f}, {0.45f, -0.05f, 0.04f}, "DIRT")},
                {{0, 0, -0.12f}, {0, 0, 0.12f}});

    // Sphere radius 0.25: a small body between two wide wings.
    write_parts(dir + "/BAT.vrx",
                {box("body", {-0.15f, -0.15f, -0.25f}, {0.15f, 0.15f, 0.25f}, "DIRT"),
                 box("wingl", {-0.6f, -0.05f, -0.2f}, {0, 0.05f, 0.25f}, "PANEL"),
                 box("wingr", {0, -0.05f, -0.2f}, {0.6f, 0.05f, 0.25f}, "PANEL")},
                {{-0.15f, 0.08f, 0}, {0.15f, 0.08f, 0}});

    // Sphere radius 0.5: a long body, a fin on its back, a tail behind.
    write_parts(dir + "/SHARK.vrx",
                {box("body", {-0.3f, -0.3f, -1.0f}, {0.3f, 0.3f, 0.8f}, "METAL"),
                 box("fin", {-0.04f, 0, -0.2f}, {0.04f, 0.45f, 0.2f}, "METAL"),
                 box("tail", {-0.04f, -0.4f, 0}, {0.04f, 0.4f, 0.35f}, "METAL")},
                {{0, 0.3f, 0.1f}, {0, 0, 0.8f}});

    // Sphere radius 0.3: two crossed golden bars.
    write_parts(dir + "/GEM.vrx",
                {box("bar", {-0.3f, -0.1f, -0.1f}, {0.3f, 0.1f, 0.1f}, "GOLD"),
                 box("cross", {-0.1f, -0.3f, -0.1f}, {0.1f, 0.3f, 0.1f}, "GOLD")},
                {{0, 0, 0}});

    // Sphere radius 0.3: the key's bow, a square ring of gold.
    write_parts(dir + "/KEYBOW.vrx",
                {box("top", {-0.25f, 0.15f, -0.05f}, {0.25f, 0.25f, 0.05f}, "GOLD"),
                 box("bottom", {-0.25f, -0.25f, -0.05f}, {0.25f, -0.15f, 0.05f}, "GOLD"),
                 box("left", {-0.25f, -0.15f, -0.05f}, {-0.15f, 0.15f, 0.05f}, "GOLD"),
                 box("right", {0.15f, -0.15f, -0.05f}, {0.25f, 0.15f, 0.05f}, "GOLD")},
                {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});

    // Sphere radius 0.3: the key's blade with two teeth.
    write_parts(dir + "/KEY.vrx",
                {box("blade", {-0.3f, -0.05f, -0.05f}, {0.3f, 0.05f, 0.05f}, "METAL"),
                 box("tooth1", {0.06f, -0.17f, -0.04f}, {0.14f, -0.05f, 0.04f}, "METAL"),
                 box("tooth2", {0.2f, -0.15f, -0.04f}, {0.28f, -0.05f, 0.04f}, "METAL")},
                {{0, 0, 0}, {0, 0, 0}});

    // Sphere radius 0.4: a log.
    write_parts(dir + "/DRIFT.vrx", {box("log", {-0.25f, -0.2f, -1.2f}, {0.25f, 0.2f, 1.2f}, "WOOD")}, {});
}
void write_fish(const std::string& dir)
{
    // Sphere radius 0.2: a slim body, a tail fin behind and a fin on top.
    write_parts(dir + "/FISH.vrx",
                {box("body", {-0.07f, -0.1f, -0.25f}, {0.07f, 0.1f, 0.2f}, "WATER3"),
                 box("tail", {-0.02f, -0.12f, 0}, {0.02f, 0.12f, 0.15f}, "GOLD"),
                 box("fin", {-0.02f, 0, -0.08f}, {0.02f, 0.08f, 0.08f}, "GOLD")},
                {{0, 0, 0.2f}, {0, 0.1f, 0}});
}
