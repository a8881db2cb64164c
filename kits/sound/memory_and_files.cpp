// The kit's locked memory, its file reader and its file lookup. Every
// block remembers its size, so that the readers of sample and sequence
// images know where an image ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <sys/stat.h>

#include "host/data_files.h"
#include "kits/sound/kit_state.h"

namespace {

// Keeps a map from the address of each locked block to its size, and reads whole files, into such
// blocks or into the caller's memory. Allocation enters a block, kit_block_size looks it up by its
// exact start, and freeing removes it, all under a mutex separate from the kit's lock.
std::mutex blocks_lock;
std::map<const void*, std::size_t>& blocks()
{
    static std::map<const void*, std::size_t> all;
    return all;
}

}  // namespace

void* AIL_mem_alloc_lock(uint32_t size)
{
    // A request for 0 bytes still gets a block of its own, but is recorded as 0, so kit_block_size
    // answers as for an unknown pointer.
    void* block = std::calloc(size ? size : 1, 1);
    if (!block)
        return nullptr;
    std::lock_guard<std::mutex> guard(blocks_lock);
    blocks()[block] = size;
    return block;
}

void AIL_mem_free_lock(void* block)
{
    if (!block)
        return;
    {
        std::lock_guard<std::mutex> guard(blocks_lock);
        // The entry goes before the memory does: once freed, the address could be given to another
        // thread, whose new entry a late erase would remove.
        blocks().erase(block);
    }
    std::free(block);
}

std::size_t kit_block_size(const void* block)
{
    std::lock_guard<std::mutex> guard(blocks_lock);
    auto it = blocks().find(block);
    return it == blocks().end() ? 0 : it->second;
}

bool kit_read_file(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* f = host_fopen(path, "rb");
    if (!f)
        return false;
    bytes.clear();
    uint8_t buffer[8192];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

int32_t AIL_file_size(const char* filename)
{
    std::vector<uint8_t> bytes;
    if (!filename || !kit_read_file(filename, bytes) || bytes.size() > INT32_MAX)
        return -1;
    return static_cast<int32_t>(bytes.size());
}

void* AIL_file_read(const char* filename, void* dest)
{
    std::vector<uint8_t> bytes;
    if (!filename || !kit_read_file(filename, bytes) || bytes.size() > UINT32_MAX)
        return nullptr;
    // Memory passed in must have room for the whole file, and is not entered in the map here.
    void* data = dest ? dest : AIL_mem_alloc_lock(static_cast<uint32_t>(bytes.size()));
    if (data && !bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    return data;
}

std::string kit_find_file(const std::string& folder, const std::string& name)
{
    const std::string base = folder.empty() ? std::string() : folder + (folder.back() == '/' ? "" : "/");
    const std::string found = host_read_path(base + name);
    struct stat info;
    // A folder of that name counts as absent, since only regular files pass.
    return ::stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? found : std::string();
}
