// Model comments, body-part properties, rigid part contacts and the
// candidate rooms of the frame drawing.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "core/oat.h"
#include "graphics/models/clump_element.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tests/support/exit_trap.h"
#include "tests/world/world_fixture.h"
#include "world/draw_frame.h"
#include "world/physics/collide_models.h"
#include "world/physics/part_properties.h"
#include "world/physics/phys_object.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// A list of "##" comments and triangles built in code.
struct element_list {
    // The two vectors own the elements; the chain through first and last holds raw pointers. Each
    // element sits in its own heap allocation, so growing a vector doesn't move it and the links
    // stay valid. Only the chain records the order in which comments and triangles were mixed.
    std::vector<std::unique_ptr<clump_word>> words;
    std::vector<std::unique_ptr<clump_triangle>> triangles;
    clump_element* first = nullptr;
    clump_element* last = nullptr;

    // Appends at the tail. The element becomes first only when the list is empty, and clearing
    // next ends the chain for whoever walks it.
    void link(clump_element* e)
    {
        e->next = nullptr;
        if (last)
            last->next = e;
        else
            first = e;
        last = e;
    }
    void comment(const char* text)
    {
        words.push_back(std::make_unique<clump_word>());
        words.back()->kind = clump_kind::word;
        // The text is not copied, so it must outlive the list. The tests pass string literals,
        // which must not be written to despite the cast.
        words.back()->text = const_cast<char*>(text);
        link(words.back().get());
    }
    clump_triangle* triangle(int texture = -1)
    {
        triangles.push_back(std::make_unique<clump_triangle>());
        clump_triangle* t = triangles.back().get();
        t->kind = clump_kind::triangle;
        // The default texture of -1 makes an untextured triangle; 0 and up are indexes into the
        // texture names.
        t->textured = texture >= 0;
        t->texture_index = texture;
        // Starts at 1 so that a test expecting 0 proves the walk over the comments wrote the flag.
        t->id_flag = 1;
        link(t);
        return t;
    }
};

class comments : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        textures_state_reset();
        // The order matters: triangle(0) is ROCK, expected to give the surface STONE, and
        // triangle(1) is PLAIN, expected to fall back to DEFAULT.
        textures.store.names = {"ROCK", "PLAIN"};
    }
    void TearDown() override
    {
        textures_state_reset();
        world_test::TearDown();
    }
};

TEST_F(comments, collide_surfaces_and_reflection_maps_reach_the_triangles)
{
    // A comment acts on the triangles after it, so position is what is tested: rock stands before
    // every comment, off follows the first two, and on follows the comments that undo them.
    element_list l;
    clump_triangle* rock = l.triangle(0);
    l.comment("##NOCOLLIDE");
    l.comment("##REF_MAP sphere 0.5");
    clump_triangle* off = l.triangle(1);
    l.comment("##");
    l.comment("# a plain comment");
    l.comment("##COLLIDE");
    l.comment("##REF_MAP NONE");
    l.comment("##ID 7");
    clump_triangle* on = l.triangle();
    mesh_apply_comments(l.first, nullptr, 0);
    EXPECT_EQ(rock->collide, 1);
    EXPECT_EQ(rock->surface, surface_by_name("STONE"));
    EXPECT_EQ(rock->reflection_kind, 0);
    EXPECT_EQ(rock->id_flag, 0);
    EXPECT_EQ(off->collide, 0);
    EXPECT_EQ(off->surface, surface_by_name("DEFAULT"));
    EXPECT_EQ(off->reflection_kind, 1);
    EXPECT_FLOAT_EQ(off->reflection_param, 0.5f);
    // The blank comment is passed over and the walk goes on.
    EXPECT_EQ(on->collide, 1);
    EXPECT_EQ(on->reflection_kind, 0);
    EXPECT_EQ(on->surface, surface_by_name("DEFAULT"));
}

TEST_F(comments, the_first_room_places_the_start_point)
{
    element_list l;
    l.comment("##CAMERA 1 2 3 7.0");
    vec3 offset{10, 0, -10};
    // Zeroed first, so an x still at 0 after the next call shows that the comment changed nothing.
    world.level_start_point = {};
    mesh_apply_comments(l.first, &offset, 0);
    EXPECT_EQ(world.level_start_point.position.x, 0);  // not allowed: an unknown word
    mesh_apply_comments(l.first, &offset, 1);
    // The offset is added to the comment's point: 1 + 10 = 11 in x and 3 - 10 = -7 in z.
    EXPECT_FLOAT_EQ(world.level_start_point.position.x, 11);
    EXPECT_FLOAT_EQ(world.level_start_point.position.z, -7);
    // The angle is brought back by one full turn: 7.0 - 6.2832 is about 0.7168.
    EXPECT_NEAR(world.level_start_point.angles.y, 7.0f - 6.2831855f, 1e-5);
    room r{};
    // With a start room set, a later CAMERA is passed over; had it been taken, x would be 5 + 10 =
    // 15.
    world.start_room = &r;
    element_list later;
    later.comment("##CAMERA 5 5 5 0");
    mesh_apply_comments(later.first, &offset, 1);
    EXPECT_FLOAT_EQ(world.level_start_point.position.x, 11);
    // The room is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    world.start_room = nullptr;
}

TEST_F(comments, bad_comments_are_fatal)
{
    struct bad_case {
        const char* text;
        const char* message;
    };
    const bad_case cases[] = {
        {"##CAMERA 1 2", "ERROR: bad CAMERA comment"},
        {"##REF_MAP", "ERROR: bad ##REF_MAP comment \"##REF_MAP\""},
        {"##REF_MAP NONE 1", "ERROR: bad ##REF_MAP comment \"##REF_MAP NONE 1\""},
        {"##REF_MAP PLANE_XZ", "ERROR: bad ##REF_MAP comment \"##REF_MAP PLANE_XZ\""},
    };
    exit_trap trap;
    for (const bad_case& c : cases) {
        element_list l;
        l.comment(c.text);
        // The last argument is 1 so that the CAMERA case is accepted as a known word and fails on
        // its missing numbers. Each case builds its own list, so one bad comment can't hide
        // another.
        EXPECT_FATAL(mesh_apply_comments(l.first, nullptr, 1), c.message);
    }
}

// A two-part rigid model: "BASE" and "ARM".
struct rigid_fixture {
    model m{};
    model_pose pose{};
    rigid_fixture()
    {
        m.type = model_type::rigid;
        for (const char* name : {"BASE", "ARM"}) {
            mesh part{};
            std::strcpy(part.name, name);
            // Taken before the push, so the size is the part's own index: BASE is 0 and ARM is 1.
            part.index = static_cast<int>(m.parts.size());
            m.parts.push_back(std::move(part));
        }
        // Points into this same object, so a copied fixture would have a pose that still refers to
        // the source's model.
        pose.mdl = &m;
        pose.current.matrices.assign(2, mat34_identity);
        pose.previous.matrices.assign(2, mat34_identity);
    }
};

TEST_F(comments, part_properties_take_the_default_item_and_their_own)
{
    rigid_fixture f;
    oat_scope file;
    oat_init(&file);
    // The list and its two items are opened before their fields are set.
    for (const char* record : {"P", "P:A", "P:B"})
        oat_set_text(&file, record, "{");
    oat_set_text(&file, "P:A:NAME", "ARM");
    oat_set_text(&file, "P:A:DAMAGE_TO_ATTACKER", "0.2");
    oat_set_text(&file, "P:B:NAME", "Default");
    oat_set_text(&file, "P:B:COLLISION", "FALSE");
    oat_set_text(&file, "P:B:PART_BOUNDS_SCALE", "2");
    part_properties* parts = part_properties_create(&f.pose, oat_get_list(&file, "P"));
    // Entries follow the model's parts, not the items of the list: item A names ARM yet fills
    // entry 1, and BASE, which no item names, takes entry 0 from the "Default" item.
    ASSERT_EQ(parts->count, 2);
    const part_property& base = parts->entries[0];
    const part_property& arm = parts->entries[1];
    EXPECT_EQ(base.flags & PART_COLLISION, 0);
    EXPECT_EQ(base.bounds_scale, 2.0f);
    // No damage share is given for BASE, so it gets 1/n, here 1/2.
    EXPECT_FLOAT_EQ(base.mass_share, 0.5f);
    // The arm's own item starts from the table's defaults, not the template.
    EXPECT_NE(arm.flags & PART_COLLISION, 0);
    EXPECT_NE(arm.flags & PART_DAMAGABLE, 0);
    EXPECT_EQ(arm.bounds_scale, 1.0f);
    EXPECT_FLOAT_EQ(arm.damage_to_attacker, 0.2f);
    EXPECT_FLOAT_EQ(arm.mass_share, 0.2f);
    part_properties_free(parts);

    oat_free(&file);

    // An item naming no part ends the level.
    exit_trap trap;
    oat_scope bad;
    oat_init(&bad);
    oat_set_text(&bad, "P", "{");
    oat_set_text(&bad, "P:C", "{");
    oat_set_text(&bad, "P:C:NAME", "TAIL");
    EXPECT_FATAL(part_properties_create(&f.pose, oat_get_list(&bad, "P")), "ERROR: can't find part TAIL");
    oat_free(&bad);
}

TEST_F(comments, an_empty_list_and_a_zero_share)
{
    rigid_fixture f;
    // A null list is valid: there is still an entry for each part, with the share of 1/2 and no
    // surface.
    part_properties* parts = part_properties_create(&f.pose, nullptr);
    EXPECT_FLOAT_EQ(parts->entries[1].mass_share, 0.5f);
    EXPECT_EQ(parts->entries[1].surface, nullptr);
    part_properties_free(parts);
    // The share comes from DAMAGE_TO_ATTACKER: an explicit 0 leaves the
    // part no mass, while the part without an item keeps 1/n.
    oat_scope file;
    oat_init(&file);
    oat_set_text(&file, "P", "{");
    oat_set_text(&file, "P:A", "{");
    oat_set_text(&file, "P:A:NAME", "ARM");
    oat_set_text(&file, "P:A:DAMAGE_TO_ATTACKER", "0");
    parts = part_properties_create(&f.pose, oat_get_list(&file, "P"));
    EXPECT_FLOAT_EQ(part_mass_share(parts, 1), 0.0f);
    EXPECT_FLOAT_EQ(part_mass_share(parts, 0), 0.5f);
    part_properties_free(parts);
    oat_free(&file);
}

class rigid_contacts : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        // The arena and the model tables must be ready before room_mesh_get loads the box.
        // TearDown undoes the steps in reverse, with the arena freed last.
        model_arena_init(model_arena_capacity(0));
        clump_registry_clear();
        model_cache_reset();
        vec3 lo;
        vec3 hi;
        vec3 origin{0, 0, 0};
        box_ = room_mesh_get(&lo, &hi, "ROOMX", &origin);  // 2 x 1 x 2, faces inwards
    }
    void TearDown() override
    {
        world_test::TearDown();
        model_cache_free_all();
        clump_registry_clear();
        model_arena_free();
    }
    room_mesh* box_ = nullptr;
};

TEST_F(rigid_contacts, a_turning_part_gives_contacts_its_motion)
{
    mesh part = box_->body;  // shares the box's nodes
    part.index = 0;
    // Encloses the whole box: its corners are sqrt(1 + 0.25 + 1) = 1.5 from this centre, within
    // the radius of 2.
    part.sphere_centre = {0, 0.5f, 0};
    part.sphere_radius = 2;
    // The part turned by 0.1 about y in 0.1 s, and moved by 0.1 along x.
    mat34 m0 = mat34_identity;
    mat34 m = mat34_identity;
    mat34_rotate_xyz(m, {0, 0.1f, 0});
    m.m[3][0] = 0.1f;
    collision_shape sphere;
    // The sphere reaches x = 1.2, past the wall moved to about 1.1, and y = -0.1, below the floor
    // at 0. That gives the two contacts compared below.
    shape_init_sphere(&sphere, {0.8f, 0.3f, 0}, 0.4f);  // near the floor and the east wall
    contact_list list{};
    collide_rigid_part(&list, &part, m, m0, &sphere, 0.1f);
    ASSERT_GE(list.count, 2);
    const contact& a = list.contacts[0];
    const contact& b = list.contacts[1];
    // 0.1 radians in 0.1 s is 1 radian per second, and it is the same at every point of a rigid
    // part.
    EXPECT_NEAR(a.angular_velocity.y, 1.0f, 1e-3);
    EXPECT_EQ(a.angular_velocity.y, b.angular_velocity.y);
    vec3 dp{a.point.x - b.point.x, a.point.y - b.point.y, a.point.z - b.point.z};
    const vec3& w = a.angular_velocity;
    // The cross product of w and dp. Two points of one rigid body share the linear velocity, so it
    // cancels in the difference and only the turning remains.
    vec3 expected{w.y * dp.z - w.z * dp.y, w.z * dp.x - w.x * dp.z, w.x * dp.y - w.y * dp.x};
    EXPECT_NEAR(a.velocity.x - b.velocity.x, expected.x, 1e-3);
    EXPECT_NEAR(a.velocity.z - b.velocity.z, expected.z, 1e-3);
    EXPECT_NEAR(a.normal_speed,
                a.normal.x * a.velocity.x + a.normal.y * a.velocity.y + a.normal.z * a.velocity.z, 1e-5);
    // A zero frame time leaves the contacts without speed.
    list.count = 0;
    collide_rigid_part(&list, &part, m, m0, &sphere, 0.0f);
    ASSERT_GE(list.count, 1);
    EXPECT_EQ(list.contacts[0].velocity.x, 0);
    EXPECT_EQ(list.contacts[0].velocity.y, 0);
    // Out of the part's grown bounds: nothing.
    shape_init_sphere(&sphere, {5, 0.3f, 0}, 0.4f);
    list.count = 0;
    collide_rigid_part(&list, &part, m, m0, &sphere, 0.1f);
    EXPECT_EQ(list.count, 0);
}

TEST_F(rigid_contacts, bone_spheres_need_a_frame_time)
{
    model m{};
    m.type = model_type::skinned;
    // Wide enough to hold both the bone's sphere and the body, which leaves the result to the
    // bone.
    m.sphere_radius = 10;
    model_bone bone{};
    bone.index = 0;
    bone.sphere_radius = 1;
    m.bones.push_back(bone);
    model_pose pose{};
    pose.mdl = &m;
    pose.world = mat34_identity;
    pose.current.matrices.assign(1, mat34_identity);
    pose.previous.matrices.assign(1, mat34_identity);
    // The bone was 0.1 lower in the previous pose, so it rises 0.1 in 0.1 s: a velocity of 1 along
    // y.
    pose.previous.matrices[0].m[3][1] = -0.1f;
    pose.frame_time = 0.1f;
    phys_object body{};
    shape_init_sphere(&body.world_shape, {1.2f, 0, 0}, 0.5f);
    contact_list list{};
    collide_model_bounds(&list, &pose, nullptr, &body);
    ASSERT_EQ(list.count, 1);
    EXPECT_NEAR(list.contacts[0].normal.x, 1, 1e-6);
    // The radii add up to 1 + 0.5 = 1.5 and the centres are 1.2 apart, which leaves 0.3 of
    // overlap.
    EXPECT_NEAR(list.contacts[0].depth, 0.3f, 1e-5);
    EXPECT_NEAR(list.contacts[0].velocity.y, 1, 1e-4);
    // Here a zero frame time gives no contact at all, whereas collide_rigid_part still reports
    // contacts, only without speed.
    pose.frame_time = 0;
    list.count = 0;
    collide_model_bounds(&list, &pose, nullptr, &body);
    EXPECT_EQ(list.count, 0);
}

class candidates : public world_test {};

TEST_F(candidates, neighbours_come_nearest_first_after_inner_links)
{
    room* r = add_room("MID", {-5, 0, -5}, {5, 5, 5});
    // Indexed by side. Each offset equals the room's size on that axis, 10 across or 5 up, so
    // every neighbour shares a face with MID.
    const vec3 offsets[ROOM_SIDES] = {{0, 0, -10}, {0, 0, 10}, {10, 0, 0},
                                      {-10, 0, 0}, {0, 5, 0},  {0, -5, 0}};
    room* n[ROOM_SIDES];
    for (int i = 0; i < ROOM_SIDES; ++i) {
        const vec3& o = offsets[i];
        n[i] = add_room("NEXT", {o.x - 5, o.y, o.z - 5}, {o.x + 5, o.y + 5, o.z + 5});
        n[i]->centre = {o.x, o.y + 2.5f, o.z};
        r->links[i] = n[i];
    }
    room* out[MAX_CANDIDATE_ROOMS];
    // Eye near the east side: east first, then the others by distance.
    int count = world_candidate_rooms(r, {4, 2.5f, 0}, out);
    ASSERT_EQ(count, 7);
    EXPECT_EQ(out[0], r);
    EXPECT_EQ(out[1], n[SIDE_E]);
    // The draw box grows to take in the neighbours: down to -5 by the room below and out to 15 by
    // the east one.
    EXPECT_FLOAT_EQ(r->draw_box_min.y, -5);
    EXPECT_FLOAT_EQ(r->draw_box_max.x, 15);
    // An inner link comes right after the room and widens nothing; a
    // hidden side is not drawn.
    r->innerlink_mask = 1 << SIDE_W;
    r->frame_link_mask = 1 << SIDE_D;
    count = world_candidate_rooms(r, {4, 2.5f, 0}, out);
    ASSERT_EQ(count, 6);
    EXPECT_EQ(out[1], n[SIDE_W]);
    EXPECT_EQ(out[2], n[SIDE_E]);
    // West no longer stretches the box to -15. The -5 that the first call left in y is gone too,
    // so the box is built afresh on each call.
    EXPECT_FLOAT_EQ(r->draw_box_min.x, -5);
    EXPECT_FLOAT_EQ(r->draw_box_min.y, 0);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(out[i], n[SIDE_D]);
}

TEST_F(candidates, screen_text_keeps_forty_characters)
{
    // Forty digits and then five letters, so the cut falls exactly before EXTRA.
    world_show_text("0123456789012345678901234567890123456789EXTRA", 3.0f);
    EXPECT_EQ(std::strlen(world_screen_text()), 40u);
    EXPECT_FLOAT_EQ(world_screen_text_time(), 3.0f);
}

}  // namespace
