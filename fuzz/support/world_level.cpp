/*
 * Sets up and tears down the global state that one room needs, around loads that may be cut short
 * by a fatal error in the input. fuzz_room_load first resets the arena, registries and caches,
 * then loads inside fuzz_trapped. fuzz_room_free undoes whatever was reached, so the two are
 * called as a pair for each input.
 */
#include "fuzz/support/world_level.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/list.h"
#include "core/maths.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

std::string read_text(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::pair<std::string, std::string_view>> fuzz_world_files()
{
    // Static, because the returned views point into these strings and must outlive the call; the
    // files are read once per process.
    static const std::string sat = read_text(VURDA_SOURCE_DIR "/content/world0/world0.sat");
    static const std::string tsm = read_text(VURDA_SOURCE_DIR "/content/world0/world0.tsm");
    return {{"vurda.sat", sat}, {"vurda.tsm", tsm}};
}

void fuzz_room_load(bool with_room_file)
{
    // The surfaces room meshes name: the default files fuzz_world_files
    // gives the archive.
    fuzz_trapped([] { surfaces_load("NOLEVEL"); });
    world_deps_reset();
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    textures_free();

    room* r = room_alloc();
    std::strcpy(r->name, "FUZZ");
    r->sound = -1;
    // Linked before the load, so a load that ends early still leaves the room in the world's list.
    world.room_list = r;
    fuzz_trapped([&] {
        room_load_geometry(r, {1, 2, 3});
        if (with_room_file)
            room_load(r);
    });
}

void fuzz_room_free()
{
    events_clear();
    // An object's destroy may unlink it or may end early. If the head node is unchanged
    // afterwards, the object is removed here, so the list shrinks and the loop ends.
    while (world.objects) {
        auto* o = static_cast<object_base*>(world.objects->data);
        list_node* first = world.objects;
        fuzz_trapped([&] { o->destroy(o); });
        if (world.objects == first)
            list_remove(&world.objects, o);
        object_free_record(o);
    }
    world_clear();
    room_list_free();
    model_cache_free_all();
    model_cache_reset();
    clump_registry_clear();
    model_arena_free();
    surfaces_free();
}
