// Settings files replaced whole: the new contents go to a new file beside
// the old one, which is renamed over it once complete, so that a failed
// save leaves the old file as it was. A name that is a symbolic link
// stays one: the file it leads to is the one replaced.
#pragma once

#include <string>
#include <string_view>

// The file that the name `path` of the current folder (found as
// host_local_path finds it) stands for: the name itself, or the file at
// the end of its symbolic links, which need not exist yet. "" for a loop
// of links or a link that cannot be read.
std::string host_linked_file(const std::string& path);

// Writes `contents` to the file `new_name` in the folder of `target` and
// renames it over `target`, with the permissions `target` had. False when the file could not be replaced;
// the new file is gone then.
bool host_replace_file(const std::string& target, const std::string& new_name, std::string_view contents);
