// Text models (.vrx): the input is FUZZ.vrx, loaded as a model with an
// instance and a pose, and as a room mesh. No textures are loaded: the
// reader warns and uses the first.
#include "core/maths.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"

namespace {

constexpr float FUSE_TOLERANCE = 0.05f;

void start()
{
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    textures_free();
}

void stop()
{
    model_cache_free_all();
    model_cache_reset();
    clump_registry_clear();
    model_arena_free();
    textures_free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_archive({{"FUZZ.vrx", fuzz_bytes(data, size)}});
    start();
    fuzz_trapped([] {
        model_instance* instance = model_get_instance("FUZZ", FUSE_TOLERANCE);
        if (!instance)
            return;
        model_instance_set_matrix(instance, &mat34_identity);
        model_pose* pose = model_pose_new(instance);
        model_pose_update(pose, instance);
        model_pose_swap(pose, 0.05f);
        model_pose_update(pose, instance);
        model_pose_free(pose);
        model_instance_free(instance);
    });
    stop();
    start();
    fuzz_trapped([] {
        vec3 low{}, high{};
        const vec3 origin{1, 2, 3};
        if (room_mesh* rm = room_mesh_get(&low, &high, "FUZZ", &origin))
            room_mesh_free(rm);
    });
    stop();
    fuzz_archive_close();
    return 0;
}
