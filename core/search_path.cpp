// The search path along which plain files, sound files and movies are
// found, and the plain-stdio wrappers for files that are never packed.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"
#include "core/search_path_walk.h"
#include "host/data_files.h"

// Holds the process-wide resource record and turns its ';'-separated search path into directory
// prefixes, which the opening functions try from first to last until one succeeds. The setters
// replace the whole path through one length-checked copy. Opening a file along the path builds a
// fresh element list each time, while search_path_next walks one shared list that lasts between
// calls. resource_reset closes the record's two archives and then clears both the record and the
// walk.
resource_record resource_state;

namespace {

void set_search_path(const std::string& text)
{
    // The limit counts the terminating zero: a text of SEARCH_PATH_SIZE - 1 characters is the
    // longest that fits.
    if (text.size() >= SEARCH_PATH_SIZE)
        graceful_exitf("search path longer than %d characters: %.200s", SEARCH_PATH_SIZE - 1,
                       escaped_text(text).c_str());
    std::memcpy(resource_state.search_path, text.c_str(), text.size() + 1);
}

struct path_walk {
    std::vector<std::string> elements;
    size_t next = 0;
};

path_walk search_walk;

}  // namespace

std::vector<std::string> search_path_elements(const char* list)
{
    // Empty elements are skipped: they would name the filesystem root.
    std::vector<std::string> elements;
    const std::string text = list;
    size_t begin = 0;
    // For "a;;b" the passes give "a/", nothing, then "b/"; a last element without ';' ends at the
    // text's size, which puts begin past it and stops the loop.
    while (begin < text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            elements.push_back(text.substr(begin, end - begin) + '/');
        begin = end + 1;
    }
    return elements;
}

void search_path_default() { set_search_path(".;"); }

void resource_reset()
{
    // The archives are closed while the record still holds their pointers; wpr_close accepts null
    // for one that is not there.
    wpr_close(resource_state.level_archive);
    wpr_close(resource_state.main_archive);
    resource_state = {};
    search_walk = {};
}

void search_path_set() { set_search_path(std::string(".;") + resource_state.data_path + ";"); }

void search_path_set_level(const char* level_directory)
{
    set_search_path(std::string(".;;") + level_directory + ";" + resource_state.data_path);
}

const char* search_path_next(const char* list)
{
    // A non-null list starts a new walk and null continues the current one; a returned pointer
    // lasts until the walk is replaced here or by resource_reset.
    if (list)
        search_walk = {search_path_elements(list), 0};
    if (search_walk.next >= search_walk.elements.size())
        return nullptr;
    return search_walk.elements[search_walk.next++].c_str();
}

FILE* search_path_fopen(const char* name, const char* mode)
{
    for (const std::string& element : search_path_elements(resource_state.search_path))
        if (FILE* f = dos_fopen((element + name).c_str(), mode))
            return f;
    return nullptr;
}

int search_path_filesize(const char* name)
{
    FILE* f = search_path_fopen(name, "rb");
    if (!f)
        graceful_exitf("fn:%s", escaped_text(name).c_str());
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::fclose(f);
    return static_cast<int>(length);
}

int movie_open(const char* name, int flags)
{
    static const struct {
        int dos;
        int host;
    } flag_table[] = {
        {DOS_O_APPEND, O_APPEND}, {DOS_O_CREAT, O_CREAT}, {DOS_O_TRUNC, O_TRUNC}, {DOS_O_EXCL, O_EXCL}};
    // The low two bits select one access mode, while the flags in flag_table are tested separately
    // and can combine.
    const int access = flags & 3;
    int host = access == DOS_O_WRONLY ? O_WRONLY : access == DOS_O_RDWR ? O_RDWR : O_RDONLY;
    for (const auto& flag : flag_table)
        if (flags & flag.dos)
            host |= flag.host;
    for (const std::string& element : search_path_elements(resource_state.search_path)) {
        const int fd = host_open(element + name, host, 0644);
        if (fd != -1)
            return fd;
    }
    return -1;
}

FILE* file_open(const char* name, const char* mode) { return dos_fopen(name, mode); }

int file_close(FILE* f) { return f ? std::fclose(f) : 0; }

size_t file_read(void* buffer, size_t size, size_t count, FILE* f)
{
    return std::fread(buffer, size, count, f);
}
