// Sound files for the sound kit: a resource read into the kit's locked
// memory, else the kit's own reader along the search path.
#include "shell/audio.h"

#include "core/exit.h"
#include "core/resource.h"
#include "core/search_path_walk.h"
#include "kits/sound/ail.h"

void* sound_file_load(const char* name, int /*flag*/)
{
    if (zfile* f = zopen(name, "rb")) {
        // An in-memory resource knows its size; a stream (loose_file_mode)
        // is measured along the search path.
        const int size = f->stream ? zfilesize(name) : f->size;
        void* block = AIL_mem_alloc_lock(static_cast<uint32_t>(size) + 4);
        if (!block)
            graceful_exit("sound mem alloc error");
        zread(block, 1, size, f);
        zclose(f);
        return block;
    }
    for (const std::string& element : search_path_elements(resource_state.search_path))
        if (void* data = AIL_file_read(dos_resolve_path((element + name).c_str()).c_str(), nullptr))
            return data;
    return nullptr;
}
