// Keyframe animations: sampling at and between keys, blending, the cache
// and the file checks.
#include <cstdio>

#include "tests/graphics/models/model_fixture.h"

namespace {

// A quarter turn in radians, so the angles of the keys and the expected angles are fractions of
// one value.
constexpr float QUARTER = 1.5707964f;

class anim_test : public model_test {
protected:
    // Writes a one-part walk of 31 frames with keys at frames 0 and 10 only. Between them both
    // channels run evenly, so at frame f the expected x is f and the angle is QUARTER * f / 10.
    // The tests below work out their numbers from this, so a changed key changes them too.
    void write_walk()
    {
        kip_write("walk.KIP", 31,
                  {{"body",
                    {{0, v3(0, 0, 0), kip_rotation_of(mat34_identity)},
                     {10, v3(10, 0, 0), kip_rotation_of(rotation_y(QUARTER))}}}});
    }
};

TEST_F(anim_test, samples_hold_before_and_after_the_keys_and_interpolate_between)
{
    write_walk();
    // Starts at a value the load must overwrite: a file of 31 frames reports 30, the index of its
    // last frame, not the count.
    int last = -1;
    kip_anim* kip = anim_get(&last, "walk");
    ASSERT_NE(kip, nullptr);
    EXPECT_EQ(last, 30);
    // Frame 2.5 lies a quarter of the way from key 0 to key 10, which gives x = 2.5 and a quarter
    // of the angle. Frame -1 takes the first key and frame 15 the last; nothing is extrapolated or
    // wrapped, although the file runs on to frame 30.
    struct sample {
        float frame;
        float x;
        float angle;
    } samples[] = {
        {-1, 0, 0},        {0, 0, 0},         {2.5f, 2.5f, QUARTER * 0.25f}, {5, 5, QUARTER * 0.5f},
        {10, 10, QUARTER}, {15, 10, QUARTER},
    };
    for (const sample& s : samples) {
        SCOPED_TRACE(s.frame);
        mat34 out;
        kip_part_pose(&out, &kip->tracks[0], s.frame);
        expect_matrix_near(out, rotation_y(s.angle, {s.x, 0, 0}));
    }
}

TEST_F(anim_test, blends_positions_linearly_and_rotations_by_slerp)
{
    // Each pose has a single key, so sampling adds no interpolation and the result shows the blend
    // alone.
    kip_write("standa.KIP", 1, {{"body", {{0, v3(0, 0, 0), kip_rotation_of(mat34_identity)}}}});
    kip_write("standb.KIP", 1, {{"body", {{0, v3(4, 0, 0), kip_rotation_of(rotation_y(QUARTER))}}}});
    int last;
    kip_anim* a = anim_get(&last, "standa");
    kip_anim* b = anim_get(&last, "standb");
    part_matrix_array parts;
    parts.matrices.assign(1, mat34_identity);
    // The weight counts towards b: 0.25 of the way from x = 0 to x = 4 is 1. Slerp turns exactly a
    // quarter of 90 degrees, 22.5; a normalised linear mix of the quaternions would give about
    // 21.6, which is well outside the matrix tolerance.
    anim_pose_blend(&parts, a, 0, b, 0, 0.25f);
    expect_matrix_near(parts[0], rotation_y(QUARTER * 0.25f, {1, 0, 0}));
    // At full weight nothing of a remains, neither position nor rotation.
    anim_pose_blend(&parts, a, 0, b, 0, 1.0f);
    expect_matrix_near(parts[0], rotation_y(QUARTER, {4, 0, 0}));
}

TEST_F(anim_test, applies_to_an_instance_and_checks_the_part_count)
{
    write_walk();
    int last;
    kip_anim* kip = anim_get(&last, "walk");
    model m{};
    // Two rest matrices make a model of two parts, while the walk has one track; the mismatch must
    // be fatal, not a partly posed model.
    m.rest.matrices.assign(2, mat34_identity);
    // The model is filled in by hand rather than loaded, so the template's pointer back to it is
    // set by hand too, before an instance is made.
    m.instance_template.mdl = &m;
    model_instance* instance = model_instance_new(&m);
    EXPECT_FATAL(anim_apply(instance, kip, 0), "ERROR: wrong number of parts for anim walk");
    m.rest.matrices.assign(1, mat34_identity);
    model_instance_free(instance);
    // A new instance is needed because the first one was made while the model still had two parts.
    instance = model_instance_new(&m);
    anim_apply(instance, kip, 5);
    expect_matrix_near(instance->local[0], rotation_y(QUARTER * 0.5f, {5, 0, 0}));
    // Applying no animation keeps the last pose; it does not go back to the rest matrices, which
    // are the identity here.
    anim_apply_none(instance);
    expect_matrix_near(instance->local[0], rotation_y(QUARTER * 0.5f, {5, 0, 0}));
    model_instance_free(instance);
}

TEST_F(anim_test, the_cache_loads_a_name_once_and_compares_names_exactly)
{
    write_walk();
    // A value no load reports, so the check below shows that a missing file leaves the caller's
    // variable alone.
    int last = -7;
    EXPECT_EQ(anim_get(&last, "missing"), nullptr);
    EXPECT_EQ(last, -7);
    kip_anim* a = anim_get(&last, "walk");
    EXPECT_EQ(anim_get(&last, "walk"), a);
    // The file is found whatever the case of the name, but the cache treats the two spellings as
    // different entries and so holds two animations.
    kip_anim* b = anim_get(&last, "WALK");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    anim_cache_remove(a);
    // After the removal the name loads from the file again. Only non-null is checked, since the
    // new animation could land at the old address.
    EXPECT_NE(anim_get(&last, "walk"), nullptr);
}

TEST_F(anim_test, malformed_files_stop_the_load)
{
    const char* key = "0 : 0 0 0 , 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n";
    const char* rot = "0 : 0 0 0 1 , 0 0\r\n0 0 0 1\r\n0 0 0 1\r\n";
    struct bad_file {
        const char* name;
        std::string text;
        std::string message;
    } files[] = {
        {"bad1", "frames 10\r\n", "ERROR: file bad1.KIP is not formatted correctly\nfile bad1.KIP"},
        {"bad2", "frames 10\r\nparts 1\r\n0 body\r\npos 1\r\n0 : 1 2\r\n",
         "ERROR: file bad2.KIP is not formatted correctly\nfile bad2.KIP line 5"},
        {"bad3", "frames 10\r\nparts 1\r\n0 body\r\npos 0\r\n",
         "ERROR: file bad3, part body has no pos keys\nfile bad3.KIP line 4"},
        {"bad4", std::string("frames 10\r\nparts 1\r\n0 body\r\npos 1\r\n") + key + "rot 0\r\n",
         "ERROR: file bad4, part body has no rot keys\nfile bad4.KIP line 9"},
        {"bad5",
         std::string("frames 10\r\nparts 1\r\n0 body\r\npos 1\r\n") + key +
             "rot 2\r\n0 : 0 0 0 1 , 0 0\r\n0 0 0 1\r\n0 0 0 1\r\n"
             "5 : 0 0.0998749 0 -0.995 , 0 0\r\n0 0 0 1\r\n0 0 0 1\r\n",
         "ERROR: file bad5 part body has degenerate rote\nfile bad5.KIP line 15"},
        {"bad6", std::string("frames 10\r\nparts 1\r\n0 body\r\npos 2\r\n") + key + key + "rot 1\r\n" + rot,
         "ERROR: file bad6, part body has key frames out of order\nfile bad6.KIP line 12"},
        {"bad7", std::string("frames 10\r\nparts 1\r\n0 body\r\npos 1\r\n") + key + "rot 2\r\n" + rot + rot,
         "ERROR: file bad7, part body has key frames out of order\nfile bad7.KIP line 15"},
        // Counts out of range: negative, or beyond an int.
        {"bad8", "frames -2147483648\r\nparts 0\r\n", "ERROR: file bad8.KIP is not formatted correctly\nfile bad8.KIP line 1"},
        {"bad9", "frames 99999999999\r\nparts 0\r\n", "ERROR: file bad9.KIP is not formatted correctly\nfile bad9.KIP line 1"},
        {"bad10", "frames 10\r\nparts -1\r\n", "ERROR: file bad10.KIP is not formatted correctly\nfile bad10.KIP line 2"},
        {"bad11", std::string("frames 10\r\nparts 1\r\n0 body\r\npos 1\r\n0 : 1e39 0 0 , 0 0\r\n"),
         "ERROR: file bad11.KIP is not formatted correctly\nfile bad11.KIP line 5"},
        // Names from data, quoted escaped: a terminal never acts on them.
        {"bad12\x1b[2J", "frames 10\r\nparts 1\r\n0 bo\x1b[2Jdy\r\npos 0\r\n",
         "ERROR: file bad12\\x1b[2J, part bo\\x1b[2Jdy has no pos keys\nfile bad12\\x1b[2J.KIP line 4"},
        // Every line is read whole: a line longer than 255 characters is
        // refused at its own line, never read as the next lines.
        {"bad13", "frames 10\r\nparts 1\r\n0 " + std::string(300, 'b') + "\r\npos 0\r\n",
         "ERROR: a line longer than 255 characters\nfile bad13.KIP line 3"},
        {"bad14", "frames 10\r\nparts 1\r\n0 " + std::string(253, 'b') + "\r\npos 0\r\n",
         // The longest line the format takes: its name is read whole; the
         // message is cut, never the place.
         ("ERROR: file bad14, part " + std::string(253, 'b') + " has no pos keys").substr(0, 255) +
             "\nfile bad14.KIP line 4"},
        {"bad15", std::string("frames 10\r\nparts\0 1\r\n", 21),
         "ERROR: a NUL byte in the line \"parts\\x00 1\"\nfile bad15.KIP line 2"},
    };
    for (const bad_file& f : files) {
        SCOPED_TRACE(f.name);
        asset_file_write(std::string(f.name) + ".KIP", f.text);
        // Calls the loader directly rather than through anim_get, so each case is about the file
        // alone.
        EXPECT_FATAL(kip_load(f.name), f.message);
    }
}

}  // namespace
