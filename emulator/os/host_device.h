// The host-file device H:: PC files read and written through the OS's
// central I/O, one slot per I/O control block. Units H0: to H8: each
// have a folder; a unit without one uses the emulator's own H: folder
// (unit 0: HDEV_FOLDER under the current folder at start, so that the
// game's data, the player's files and settings beside it are out of the
// guest's reach). Guest names never leave their folder: they are plain
// file names, without separators or parent references; no symbolic link
// nor a file with another name (a hard link) is written through, and the
// emulator's own files cannot be overwritten.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace emu {

constexpr int HDEV_SLOTS = 8;
constexpr int HDEV_UNITS = 9;
constexpr int HDEV_NAME_SIZE = 64;
constexpr int HDEV_DIR_SIZE = 88;
constexpr const char* HDEV_FOLDER = "host";
constexpr const char* HDEV_SEED_FILE = "host.txt";

// Makes H:'s own folder and, when it has no host.txt yet, copies the one
// of the current folder or, without one there, of `data_folder` into it
// (the copy is its user's to write; a copy that fails is named on stderr
// with its reason and leaves nothing). False, with the reason on stderr,
// when the folder cannot be made.
bool hdev_folder_prepare(const std::string& data_folder);

// The folder of a unit (0-8); a blank unit uses unit 0's folder.
void hdev_set_dir(int unit, const std::string& folder);
const std::string& hdev_dir(int unit);

// Closes every slot, gives the units their start-up folders and forgets
// the loaded images.
void hdev_reset();

// An image the emulator has loaded (os.obj, m.bin, vurda.bin, joy.cfg, a
// disk image attached to a drive, a file the monitor loaded into memory),
// given as the file it opened, before it is read: the guest may read that
// file through H: but never replace it, under whatever name it reaches
// it. A slot that was writing to it is closed (its bytes are in the file
// when it is read); later puts find no file.
void hdev_protect(std::FILE* image);

// Saves a file of the emulator's own that the next start loads (m.bin,
// joy.cfg) whole, where host_fopen would write it (host/file_replace.h:
// the old file stays as it was when the save fails), and protects the new
// file as hdev_protect does. False when the file was not replaced.
bool hdev_save_image(const std::string& name, std::string_view contents);
// Removes the new file that a save of `name` killed before it replaced
// the old file left behind.
void hdev_remove_unfinished_save(const std::string& name);

// The PC path of a guest file name of a unit: the name itself when the
// folder has it, else an entry that differs only in case, else the name
// as given (a new file). Nothing when the name is not a plain file name
// there (empty, a separator, a leading '.', "..", wildcards) or, for
// writing, names one of the emulator's files (os.obj, m.bin, vurda.bin,
// joy.cfg) or a loaded image under any case of its name, a symbolic link,
// a file with more than one link or a folder.
std::optional<std::string> hdev_path(int unit, const std::string& name, bool for_writing);

// Whether a directory entry matches a listing pattern (case-blind).
bool hdev_pattern_match(const std::string& pattern, const std::string& name);

// The trapped entries; each sets the status and returns to the caller.
void hdev_open();
void hdev_close();
void hdev_get();
void hdev_put();
void hdev_status();

}  // namespace emu
