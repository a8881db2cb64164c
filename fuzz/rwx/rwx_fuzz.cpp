// The older text models: the input is read as FUZZ.rwx and as FUZZ.mnt,
// and each list that reads is written back as a .vrx file.
#include "fuzz/support/fuzz_support.h"
#include "graphics/models/clump_file_read.h"
#include "graphics/models/clump_writer.h"
#include "graphics/models/model_arena.h"
#include "graphics/textures/textures.h"
#include "graphics/models/vrx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const std::string_view bytes = fuzz_bytes(data, size);
    fuzz_archive({{"FUZZ.rwx", bytes}, {"FUZZ.mnt", bytes}});
    for (const char* name : {"FUZZ.rwx", "FUZZ.mnt"}) {
        model_arena_init(model_arena_capacity(0));
        clump_registry_clear();
        fuzz_trapped([name] { clump_write(clump_file_read(name), "OUT"); });
        clump_registry_clear();
        model_arena_free();
    }
    fuzz_archive_close();
    return 0;
}
