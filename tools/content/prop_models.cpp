// The demo world's rigid props: a crate, the unit cube that stands in for
// a box, the three-part lift platform, the forge's raft, and the pool's
// water surface (a one-bone grid and its undeformed twin for the height
// field).
#include "tools/content/model_parts.h"

void write_crate(const std::string& dir)
{
    vrx_model m;
    m.objects = {box("crate", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "CRATE")};
    m.root = {0, mat34_identity, {}};
    vrx_write_model(dir + "/CRATE.vrx", m);
}

void write_unit_cube(const std::string& dir)
{
    // The stand-in of a box: side 1 around the origin, scaled to the box.
    // Its lighting terms are written one a line and its part's stack
    // steps spelled out; a rigid model's parts keep their transforms.
    vrx_model m;
    m.objects = {box("cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "PLATE")};
    vrx_material& plate = m.objects[0].materials[0];
    plate.specular = 0.4f;
    plate.separate_terms = true;
    m.root = {0, mat34_identity, {}, {{"scale", {1, 1, 1}}, {"rotate", {0, 0, 0}}, {"translate", {0, 0, 0}}}};
    vrx_write_model(dir + "/UNITCUBE.vrx", m);
}

void write_lift(const std::string& dir)
{
    vrx_model m;
    m.objects = {
        box("platform", {-1.5f, -0.15f, -1.5f}, {1.5f, 0, 1.5f}, "PLATE"),
        box("raill", {-0.08f, 0, -1.4f}, {0.08f, 1.0f, 1.4f}, "METAL"),
        box("railr", {-0.08f, 0, -1.4f}, {0.08f, 1.0f, 1.4f}, "METAL"),
    };
    m.root = {0, mat34_identity, {{1, translation({-1.4f, 0, 0}), {}}, {2, translation({1.4f, 0, 0}), {}}}};
    vrx_write_model(dir + "/LIFT.vrx", m);
}

void write_raft(const std::string& dir)
{
    // Iron plates on a frame: 2.4 square, its top at the origin.
    write_parts(dir + "/RAFT.vrx",
                {box("deck", {-1.2f, -0.1f, -1.2f}, {1.2f, 0, 1.2f}, "PLATE"),
                 box("frame", {-1.1f, -0.2f, -1.1f}, {1.1f, 0, 1.1f}, "METAL")},
                {{0, -0.1f, 0}});
}
void write_water(const std::string& dir)
{
    // 8 x 8 cells of 2 units over the pool's 16 x 16 floor plan, at y = 0.
    constexpr int CELLS = 8;
    constexpr float SIZE = 2.0f;
    for (const char* name : {"WATER", "WATERS"}) {
        vrx_object grid;
        grid.name = "surface";
        grid.fuse_source = true;
        grid.materials[0].texture = "WATER1";
        grid.materials[0].ambient = 0.4f;
        grid.materials[0].diffuse = 0.6f;
        for (int z = 0; z <= CELLS; ++z)
            for (int x = 0; x <= CELLS; ++x) {
                const float px = -8 + SIZE * static_cast<float>(x);
                const float pz = -8 + SIZE * static_cast<float>(z);
                grid.vertices.push_back(
                    {{px, 0, pz}, static_cast<float>(x) * 0.5f, static_cast<float>(z) * 0.5f});
            }
        // Counter-clockwise seen from above.
        for (int z = 0; z < CELLS; ++z)
            for (int x = 0; x < CELLS; ++x) {
                const int a = z * (CELLS + 1) + x;
                const int b = a + CELLS + 1;
                grid.triangles.push_back({{a, b, a + 1}, 0});
                grid.triangles.push_back({{a + 1, b, b + 1}, 0});
            }
        vrx_model m;
        m.objects = {grid};
        m.root = {0, mat34_identity, {}};
        vrx_write_model(dir + "/" + name + ".vrx", m);
        kip_write(dir + "/" + name + "Z.KIP", 1, {{"surface", {key(0, mat34_identity)}}});
    }
}
