// Shared set-up of the model tests: resources are loose files of the
// test's working directory, written there by the asset writers.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/maths.h"
#include "core/resource.h"
#include "graphics/models/clump_element.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/models_state.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "tools/writers/asset_writers.h"

class model_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources_from_folders({"."});
        model_arena_init(model_arena_capacity(0));
        models_state_reset();
        textures_state_reset();
    }

    void TearDown() override
    {
        models_state_reset();
        model_arena_free();
        textures_state_reset();
    }
};

inline mat34 translation(float x, float y, float z)
{
    mat34 m = mat34_identity;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Rotation rows of a turn by a about y: x turns towards -z.
inline mat34 rotation_y(float a, vec3 t = {0, 0, 0})
{
    mat34 m = mat34_identity;
    m.m[0][0] = std::cos(a);
    m.m[0][2] = std::sin(a);
    m.m[2][0] = -std::sin(a);
    m.m[2][2] = std::cos(a);
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

inline void expect_matrix_near(const mat34& actual, const mat34& expected, float tolerance = 1e-4f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "row " << r << " column " << c;
}

// The records of one kind in an element list, in list order.
template <typename T> std::vector<T*> clump_records(clump_element* list, clump_kind kind)
{
    std::vector<T*> out;
    for (clump_element* e = list; e; e = e->next)
        if (e->kind == kind)
            out.push_back(clump_as<T>(e));
    return out;
}

inline vec3 v3(float x, float y, float z) { return vec3{x, y, z}; }

// A quad as two triangles (p0, p1, p2), (p0, p2, p3) whose normal is
// `facing`; texture coordinates are the position projected on the face's
// axes divided by uv_scale.
void add_quad(vrx_object& o, vec3 p0, vec3 p1, vec3 p2, vec3 p3, vec3 facing, int material = 0,
              float uv_scale = 4.0f);
// A box from low to high whose faces look inwards (a room) or outwards.
vrx_object box_object(const std::string& name, vec3 low, vec3 high, bool inward, int material = 0);
// A room of `cells` x `cells` quads per face of the box.
vrx_object grid_room(const std::string& name, vec3 low, vec3 high, int cells);
