// Replacing a saved file through a new file beside the one its name
// stands for, by the one writer of whole files (base/whole_file.h).
#include "host/file_replace.h"

#include <unistd.h>

#include <filesystem>

#include "base/whole_file.h"
#include "host/data_files.h"

std::string host_linked_file(const std::string& path) { return file_behind_links(host_local_path(path)); }

bool host_replace_file(const std::string& target, const std::string& new_name, std::string_view contents)
{
    if (target.empty() || !whole_file_refusal(target).empty())
        return false;
    const std::string temporary = (std::filesystem::path(target).parent_path() / new_name).string();
    // What a killed save left goes first: its name is the save's own.
    ::unlink(temporary.c_str());
    return whole_file_write_new(temporary, target, contents).empty() &&
           whole_file_put_in_place(temporary, target).empty();
}

bool host_save_file(const std::string& path, std::string_view suffix, std::string_view contents)
{
    const std::string target = host_linked_file(path);
    const std::string new_name = std::filesystem::path(target).filename().string() + std::string(suffix);
    return host_replace_file(target, new_name, contents);
}

void host_remove_new_file(const std::string& path, const std::string& new_name)
{
    if (const std::string target = host_linked_file(path); !target.empty())
        ::unlink((std::filesystem::path(target).parent_path() / new_name).c_str());
}

void host_remove_unfinished_save(const std::string& path, std::string_view suffix)
{
    if (const std::string target = host_linked_file(path); !target.empty())
        ::unlink((target + std::string(suffix)).c_str());
}
