// The game's files by their DOS names, in two folders. What a program
// writes lands in the current folder; what it reads is found there first
// and then in the folder beneath it: the installed data folder, when an
// installed program keeps its own files in a per-user folder (see
// host_enter_data_folder). A relative name found only beneath is read
// there and never written there. Each element of a path is matched
// exactly, else without regard to case, as DOS and Windows find files.
#pragma once

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

// The folder beneath the current one ("" when there is none). Set once at
// start-up; tests set it and clear it with "".
void host_set_data_beneath(const std::string& folder);

// The path in the current folder: as written when it exists, else each
// missing element replaced by its case-blind match (the rest as written
// from the first element that has none).
std::string host_local_path(const std::string& path);
// The path to read: the local one when it exists, else the file found
// beneath, else the local one.
std::string host_read_path(const std::string& path);
// Whether a file of that name lies beneath (an installed one, which a
// file of the current folder hides, and which applies where none does).
bool host_found_beneath(const std::string& path);
// The path to write, in the current folder. The folders of the path that
// exist only beneath are made here; with keep_contents (an update or an
// append), a file that exists only beneath is first copied here: "",
// with errno set, when it cannot be.
std::string host_write_path(const std::string& path, bool keep_contents);

// Copies a file from beneath to the current folder; the copy is its
// user's to write, whatever the installed file's mode. No error: copied;
// a copy that failed leaves nothing behind (unless the file was there).
std::error_code host_copy_up(const std::string& below, const std::string& local);

// fopen and open(2) through these: a read-only mode or flags read, every
// other writes ("w" and O_TRUNC start empty, the others keep contents,
// and fail when the installed file cannot be copied up).
std::FILE* host_fopen(const std::string& path, const char* mode);
int host_open(const std::string& path, int flags, int permissions);

// The entries of a folder here and beneath it, each name once (the local
// one where both have it without regard to case), sorted.
std::vector<std::string> host_folder_entries(const std::string& folder);
