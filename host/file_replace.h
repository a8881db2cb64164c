// Saved files replaced whole by the one writer (base/whole_file.h): the
// new contents go to a new file beside the old one, which is renamed over
// it once on the disk, so that a failed save leaves the old file as it
// was. A name that is a symbolic link stays one: the file it leads to is
// the one replaced. A file its user may not write is not replaced, nor a
// directory, pipe or device.
#pragma once

#include <string>
#include <string_view>

// The file that the name `path` of the current folder (found as
// host_local_path finds it) stands for: the name itself, or the file at
// the end of its symbolic links, which need not exist yet. "" for a loop
// of links or a link that cannot be read.
std::string host_linked_file(const std::string& path);

// Writes `contents` to the file `new_name` in the folder of `target` and
// renames it over `target`, with the owner and permissions `target` had.
// False when the file could not be replaced, also when `target` exists
// and the user may not write it (root may); the new file is gone then.
bool host_replace_file(const std::string& target, const std::string& new_name, std::string_view contents);

// Replaces the file `path` stands for (host_linked_file) through a new
// file named as that file with `suffix` added.
bool host_save_file(const std::string& path, std::string_view suffix, std::string_view contents);

// Removes what a save killed before its rename left: the new file
// `new_name` in the folder of the file `path` stands for (as
// host_replace_file(host_linked_file(path), new_name, ...) writes it).
// A folder of that name is not a save's and stays.
void host_remove_new_file(const std::string& path, const std::string& new_name);
// The same for a save through host_save_file(path, suffix, ...).
void host_remove_unfinished_save(const std::string& path, std::string_view suffix);
