/*
 * Writes small models and animations to disk, readies the world, the model arena and the caches to
 * load them, and turns text into scopes, lists, messages and objects for the tests. The files must
 * exist and the search path must name their folder before a test spawns a body. The helpers get
 * their scopes from scope_of, which records them, so a scope outlives the object or message made
 * from it and goes in TearDown. TearDown takes the world down first, while the scopes and model
 * memory its objects were built from are still there.
 */
#include "tests/world/body_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/oat.h"
#include "core/resource.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tests/support/test_resources.h"
#include "tools/writers/asset_writers.h"
#include "world/actions/message.h"
#include "world/bodies/anim_list.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/world.h"

namespace {

// The offset goes in row 3, the row the tests read positions from: moved({0, 1, 0}) is the
// identity with m[3][1] = 1.
mat34 moved(vec3 t)
{
    mat34 m = mat34_identity;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

kip_key still(int frame, vec3 t) { return {frame, t, kip_rotation_of(mat34_identity)}; }

void write_assets(const std::string& dir)
{
    vrx_model prop;
    prop.objects = {vrx_box("base", {-1, 0, -1}, {1, 0.5f, 1}, 1, false),
                    vrx_box("top", {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}, 1, false)};
    // The numbers in the tree are indexes into prop.objects. The part "top" spans y 0 to 0.5 in
    // its own frame, so the offset puts it at 1 to 1.5, clear of the base that ends at 0.5.
    prop.root = {0, mat34_identity, {{1, moved({0, 1, 0}), {}}}};
    vrx_write_model(dir + "/PROP.vrx", prop);

    vrx_object hip = vrx_box("hip", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, 1, false);
    hip.fuse_source = true;
    vrx_object chest = vrx_box("chest", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, 1, false);
    chest.fuse_target = true;
    vrx_model beast;
    beast.objects = {hip, chest};
    beast.root = {0, mat34_identity, {{1, moved({0, 1, 0}), {}}}};
    vrx_write_model(dir + "/BEAST.vrx", beast);
    // The chest key repeats the one unit offset of the model's tree, so this single frame agrees
    // with the model at rest.
    kip_write(dir + "/BEASTZ.KIP", 1, {{"hip", {still(0, {0, 0, 0})}}, {"chest", {still(0, {0, 1, 0})}}});
    // The count takes in frame 0, so the last key is at count - 1: 30 here, 10 for HOP.
    kip_write(dir + "/STAND.KIP", 31,
              {{"hip", {still(0, {0, 0, 0}), still(30, {0, 0, 0})}}, {"chest", {still(0, {0, 1, 0})}}});
    kip_write(dir + "/WALK.KIP", 31,
              {{"hip", {still(0, {0, 0, 0}), still(30, {3, 0, 0})}}, {"chest", {still(0, {0, 1, 0})}}});
    kip_write(dir + "/HOP.KIP", 11,
              {{"hip", {still(0, {0, 0, 0}), still(10, {0, 1, 0})}}, {"chest", {still(0, {0, 1, 0})}}});
    kip_write(dir + "/ONE.KIP", 1, {{"hip", {still(0, {0, 0, 0})}}, {"chest", {still(0, {0, 1, 0})}}});

    vrx_model cube;
    cube.objects = {vrx_box("cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1, false)};
    cube.root = {0, mat34_identity, {}};
    vrx_write_model(dir + "/UnitCube.vrx", cube);

    for (const char* name : {"POND", "PONDSRC"}) {
        vrx_object grid;
        grid.name = "surface";
        grid.fuse_source = true;
        // Vertices go in row by row with x running fastest, five to a row, which the index z * 5 +
        // x below depends on.
        for (int z = 0; z <= 4; ++z)
            for (int x = 0; x <= 4; ++x)
                grid.vertices.push_back({{float(x), 0, float(z)}});
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                // For x = 1, z = 2 this is 11, and the cell becomes the triangles 11, 16, 12 and
                // 12, 16, 17. Both wind so that their normal points to +y.
                const int a = z * 5 + x;
                grid.triangles.push_back({{a, a + 5, a + 1}});
                grid.triangles.push_back({{a + 1, a + 5, a + 6}});
            }
        vrx_model pond;
        pond.objects = {grid};
        pond.root = {0, mat34_identity, {}};
        vrx_write_model(dir + "/" + name + ".vrx", pond);
        kip_write(dir + "/" + name + "Z.KIP", 1, {{"surface", {still(0, {0, 0, 0})}}});
    }
}

}  // namespace

void body_test::SetUp()
{
    world_test::SetUp();
    folder = "bodies_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    write_assets(folder);
    resources_from_folders({std::string(VURDA_TEST_DATA_DIR) + "/data", folder});
    model_arena_init(model_arena_capacity(0));
    // The tests of one process share the folder name and the asset names, so entries kept from an
    // earlier test must not answer for the files just written.
    clump_registry_clear();
    model_cache_reset();
    anim_cache_free();
    add_room("ROOMA", {-100, -100, -100}, {100, 100, 100});
}

void body_test::TearDown()
{
    world_test::TearDown();
    for (oat_scope* s : scopes)
        scope_delete(s);
    scopes.clear();
    model_cache_free_all();
    model_cache_reset();
    clump_registry_clear();
    model_arena_free();
    anim_cache_free();
    std::filesystem::remove_all(folder);
}

oat_scope* body_test::scope_of(const std::string& text)
{
    {
        // The inner block closes the stream, so the text is on disk before oat_load reads it. The
        // fixed name is why expected errors cite BTEST.OAT, with lines counted from the start of
        // the text.
        std::ofstream out(folder + "/BTEST.OAT", std::ios::binary);
        out << text << "\n";
    }
    auto* scope = new oat_scope;
    oat_init(scope);
    oat_load(scope, "BTEST");
    scopes.push_back(scope);
    return scope;
}

Geom_Anim_List* body_test::anim_list(const std::string& text)
{
    // The caller owns the list and hands it to free_list; its scope stays with the fixture.
    auto* list = new Geom_Anim_List;
    Geom_Anim_List_init(scope_of(text), list);
    return list;
}

void body_test::free_list(Geom_Anim_List* list)
{
    Geom_Anim_List_deinit(list);
    delete list;
}

void body_test::anim_message(Geom_Anim_List* list, const std::string& contents, const std::string& records)
{
    object_message message;
    message_init(&message, TARGET_BODY_ANIM,
                 scope_of("CONTENTS " + contents + "\nANIMATION_LIST {\n" + records + "\n}"));
    body_anim_handle_message(list, &message);
    message_free(&message);
}

object_base* body_test::spawn(const std::string& objstr, const std::string& attributes)
{
    object_placement placement;
    parse_object_string(&placement, objstr.c_str());
    object_base* object = object_create_by_type(&placement, scope_of(attributes));
    object->owning_list = &world.objects;
    list_push(&world.objects, object);
    return object;
}
