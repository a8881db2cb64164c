// The host-file device H:: open, close, get byte, put byte and status of
// PC files in the folder of a unit, and directory listings.
#include "emulator/os/host_device.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "emulator/cpu/cpu.h"
#include "emulator/memory_map.h"
#include "emulator/os_trap.h"
#include "host/data_files.h"
#include "host/file_replace.h"

namespace emu {

namespace {

constexpr int ICDNOZ = 0x0021, ICBALZ = 0x0024, ICAX1Z = 0x002A, ICIDNO = 0x002E;
constexpr uint8_t MACHINE_EOL = 0x9B;
constexpr uint8_t OPEN_READ = 4, OPEN_WRITE = 8, OPEN_LIST = 6, OPEN_LIST_WIDE = 7;

// The names of the emulator's own files (the images it loads by name and
// its joystick calibration), which a guest may read but never write: the
// files it opened are known by identity once loaded, but a new file under
// any case of such a name would be found in their place at the next start.
constexpr const char* PROTECTED_FILES[] = {"os.obj", "m.bin", "vurda.bin", "joy.cfg"};
// The ending of the new file a save of one of them writes before it
// replaces the old one.
constexpr const char* UNFINISHED_IMAGE_SUFFIX = ".new";

// A file as the filesystem knows it, whatever path reached it.
struct file_identity {
    dev_t device;
    ino_t inode;
    bool operator==(const file_identity&) const = default;
};

file_identity identity_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

struct host_file_slot {
    std::FILE* file = nullptr;
    int text = 0;                          // a directory listing: line feeds read as end-of-line
    std::optional<file_identity> writing;  // the file opened for writing
    // Closed when its file became an image, with bytes not written: the
    // guest's own close says so.
    bool bytes_lost = false;
};

std::array<host_file_slot, HDEV_SLOTS> hdev_files;
std::array<std::string, HDEV_UNITS> hdev_dirs = {HDEV_FOLDER};
// The files the emulator loaded: its own images and calibration, disks,
// files of the monitor's L command.
std::vector<file_identity> hdev_loaded_images;

bool is_loaded_image(const struct stat& info)
{
    return std::ranges::find(hdev_loaded_images, identity_of(info)) != hdev_loaded_images.end();
}

// Whether the guest may empty and write the entry `info` describes: a
// plain file with no other name, never a symbolic link nor a hard link
// (either could lead out of the folder) nor a folder, and no loaded image.
bool may_overwrite(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && !is_loaded_image(info);
}

// The entries of `folder` whose names equal `name` without regard to
// case, in name order.
std::vector<std::string> entries_named(const std::string& folder, const std::string& name)
{
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (::strcasecmp(entry.c_str(), name.c_str()) == 0)
            found.push_back(std::move(entry));
    }
    std::ranges::sort(found);
    return found;
}

// Whether one of the entries `named` (a name's entries in `folder`,
// without regard to case) is a loaded image. The emulator finds its
// images' names that way, so a new file under another case of the name
// would take the image's place.
bool names_loaded_image(const std::string& folder, const std::vector<std::string>& named)
{
    for (const std::string& entry : named) {
        struct stat info;
        if (::stat((folder + "/" + entry).c_str(), &info) == 0 && is_loaded_image(info))
            return true;
    }
    return false;
}

// The entry a guest name means, of the entries `named` so without regard
// to case. Guest names come in lower case but the PC's files keep the case
// they were made with, so an entry that differs only in case is that file
// (the first in name order, when the name itself is not there); a new
// file takes the name as given.
const std::string& entry_for(const std::string& name, const std::vector<std::string>& named)
{
    if (named.empty() || std::ranges::find(named, name) != named.end())
        return name;
    return named.front();
}

// Closes the slot's file and clears the slot. False when a file opened
// for writing did not get all its bytes: a put failed, or the bytes
// still buffered could not be written at the close (a full disk).
bool slot_close(host_file_slot& slot)
{
    bool written = true;
    if (slot.file) {
        const bool put_failed = std::ferror(slot.file) != 0;
        written = std::fclose(slot.file) == 0 && !put_failed;
    }
    const bool was_writing = slot.writing.has_value();
    slot = {};
    return written || !was_writing;
}

// The control block of the request; -1 when ICIDNO names none.
int request_slot()
{
    const int k = memory.mem[ICIDNO] / 16;
    return k < HDEV_SLOTS ? k : -1;
}

void finish(uint8_t status)
{
    os_trap_status(status);
    os_trap_return();
}

bool name_character(uint8_t c)
{
    return std::isalnum(c) || c == '*' || c == '.' || c == ':' || c == '?' || c == '_';
}

// The file name of the open request: the device part (up to the first
// ':') dropped, lower case.
std::string request_name()
{
    std::string name;
    bool device_part = true;
    for (int a = mem_word(ICBALZ); a < MEM_SIZE && name_character(memory.mem[a]); ++a) {
        const char c = char(memory.mem[a]);
        if (device_part) {
            if (c == ':')
                device_part = false;
            continue;
        }
        if (int(name.size()) < HDEV_NAME_SIZE - 1)
            name += char(std::tolower(uint8_t(c)));
    }
    return name;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(uint8_t(c)));
    return s;
}

uint8_t open_listing(host_file_slot& slot, int unit, const std::string& pattern)
{
    slot.file = std::tmpfile();
    if (!slot.file)
        return OS_NOT_OPEN;
    std::error_code error;
    std::filesystem::directory_iterator it(hdev_dir(unit), error);
    if (error) {
        slot_close(slot);
        return OS_NOT_OPEN;
    }
    // Plain files only, in name order, so that a listing is the same on
    // every run.
    std::vector<std::string> names;
    for (const auto& entry : it) {
        if (!entry.is_regular_file(error))
            continue;
        std::string name = entry.path().filename().string();
        if (hdev_pattern_match(pattern, name))
            names.push_back(upper(name));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        std::fprintf(slot.file, "%s\n", name.c_str());
    // A listing cut short (a full disk) would pass for the whole one.
    if (std::fflush(slot.file) != 0 || std::ferror(slot.file)) {
        slot_close(slot);
        return OS_NOT_OPEN;
    }
    std::rewind(slot.file);
    slot.text = 1;
    return OS_DONE;
}

// The file opened without following a symbolic link and checked as
// opened, before it is emptied.
uint8_t open_for_writing(host_file_slot& slot, const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return OS_FILE_NOT_FOUND;
    struct stat info;
    if (::fstat(fd, &info) == 0 && may_overwrite(info) && ::ftruncate(fd, 0) == 0)
        slot.file = ::fdopen(fd, "wb");
    if (!slot.file) {
        ::close(fd);
        return OS_FILE_NOT_FOUND;
    }
    slot.writing = identity_of(info);
    return OS_DONE;
}

// Closes what the slot still holds; false when it held a file whose
// bytes were not all written, or one closed with bytes lost when it
// became an image.
bool slot_release(host_file_slot& slot)
{
    const bool lost = slot.bytes_lost;
    return slot_close(slot) && !lost;
}

uint8_t open_request(int k)
{
    host_file_slot& slot = hdev_files[size_t(k)];
    // An open on a block still writing closes that file first. Bytes lost
    // there are told by this open, the guest's only chance to learn it;
    // the new file is left alone, as an open that fails leaves it.
    if (!slot_release(slot))
        return OS_DEVICE_ERROR;
    const std::string name = request_name();
    const int unit = memory.mem[ICDNOZ];
    if (unit >= HDEV_UNITS)
        return OS_FILE_NOT_FOUND;
    switch (memory.mem[ICAX1Z]) {
    case OPEN_READ:
    case OPEN_WRITE: {
        const bool writing = memory.mem[ICAX1Z] == OPEN_WRITE;
        const std::optional<std::string> path = hdev_path(unit, name, writing);
        if (!path)
            return OS_FILE_NOT_FOUND;
        if (writing)
            return open_for_writing(slot, *path);
        std::error_code error;
        if (std::filesystem::is_directory(*path, error))
            return OS_FILE_NOT_FOUND;
        slot.file = std::fopen(path->c_str(), "rb");
        return slot.file ? OS_DONE : OS_FILE_NOT_FOUND;
    }
    case OPEN_LIST:
    case OPEN_LIST_WIDE: return open_listing(slot, unit, name);
    default: return OS_NOT_OPEN;
    }
}

}  // namespace

void hdev_set_dir(int unit, const std::string& folder)
{
    if (unit < 0 || unit >= HDEV_UNITS)
        return;
    hdev_dirs[size_t(unit)] = folder.substr(0, HDEV_DIR_SIZE - 1);
}

const std::string& hdev_dir(int unit)
{
    const std::string& own = hdev_dirs[size_t(unit)];
    // A blank unit never means the root: it is the emulator's H: folder.
    return own.find_first_not_of(' ') == std::string::npos ? hdev_dirs[0] : own;
}

bool hdev_folder_prepare(const std::string& data_folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(HDEV_FOLDER, error);
    if (!fs::is_directory(HDEV_FOLDER, error)) {
        std::fprintf(stderr, "H: cannot make its folder '%s'\n", HDEV_FOLDER);
        return false;
    }
    const fs::path seeded = fs::path(HDEV_FOLDER) / HDEV_SEED_FILE;
    if (fs::exists(fs::symlink_status(seeded, error)))
        return true;  // the guest's own copy, as it left it
    fs::path seed = HDEV_SEED_FILE;
    if (!fs::exists(seed, error) && !data_folder.empty())
        seed = fs::path(data_folder) / HDEV_SEED_FILE;
    if (!fs::exists(seed, error))
        return true;
    // The copy is the user's to write whatever the installed file's mode;
    // one cut short is removed, so that the next start copies it again.
    if (const std::error_code failed = host_copy_up(seed.string(), seeded.string()))
        std::fprintf(stderr, "H: cannot copy '%s' to '%s': %s\n", seed.c_str(), seeded.c_str(),
                     failed.message().c_str());
    return true;
}

void hdev_reset()
{
    for (host_file_slot& slot : hdev_files)
        slot_close(slot);
    hdev_dirs = {HDEV_FOLDER};
    hdev_loaded_images.clear();
}

void hdev_protect(std::FILE* image)
{
    struct stat info;
    if (!image || ::fstat(::fileno(image), &info) != 0)
        return;
    const file_identity loaded = identity_of(info);
    if (std::ranges::find(hdev_loaded_images, loaded) == hdev_loaded_images.end())
        hdev_loaded_images.push_back(loaded);
    // A handle opened before the file became an image writes no more.
    for (host_file_slot& slot : hdev_files)
        if (slot.file && slot.writing == loaded && !slot_close(slot))
            slot.bytes_lost = true;
}

bool hdev_save_image(const std::string& name, std::string_view contents)
{
    if (!host_save_file(host_write_path(name, false), UNFINISHED_IMAGE_SUFFIX, contents))
        return false;
    // The new file is another than the one loaded at the start.
    std::FILE* saved = host_fopen(name, "rb");
    hdev_protect(saved);
    if (saved)
        std::fclose(saved);
    return true;
}

void hdev_remove_unfinished_save(const std::string& name)
{
    host_remove_unfinished_save(host_write_path(name, false), UNFINISHED_IMAGE_SUFFIX);
}

std::optional<std::string> hdev_path(int unit, const std::string& name, bool for_writing)
{
    if (unit < 0 || unit >= HDEV_UNITS || name.empty() || name.size() >= size_t(HDEV_NAME_SIZE))
        return std::nullopt;
    if (name[0] == '.' || name.find("..") != std::string::npos ||
        name.find_first_of("/\\:*?") != std::string::npos)
        return std::nullopt;
    for (char c : name)
        if (!name_character(uint8_t(c)))
            return std::nullopt;
    if (for_writing) {
        // Under any case: the emulator finds its own files so.
        for (const char* own : PROTECTED_FILES)
            if (::strcasecmp(name.c_str(), own) == 0)
                return std::nullopt;
    }
    const std::string& folder = hdev_dir(unit);
    if (folder.empty())
        return std::nullopt;
    const std::vector<std::string> named = entries_named(folder, name);
    const std::string path = folder + "/" + entry_for(name, named);
    struct stat info;
    if (for_writing &&
        ((::lstat(path.c_str(), &info) == 0 && !may_overwrite(info)) || names_loaded_image(folder, named)))
        return std::nullopt;
    return path;
}

bool hdev_pattern_match(const std::string& pattern_in, const std::string& name_in)
{
    std::string p = upper(pattern_in);
    if (p.rfind("**", 0) == 0)
        p = "*.*";
    const std::string n = upper(name_in);
    size_t i = 0, j = 0;
    bool ok = true;
    while (ok && i < p.size() && j < n.size()) {
        if (p[i] == '?') {
            ++i, ++j;
        } else if (p[i] == '*') {
            if (i + 1 < p.size() && n[j] == p[i + 1])
                ++i;
            else
                ++j;
        } else {
            ok = p[i] == n[j];
            ++i, ++j;
        }
    }
    const bool pattern_done = i == p.size() || (i + 1 == p.size() && (p[i] == '*' || p[i] == '?'));
    return ok && j == n.size() && pattern_done;
}

void hdev_open()
{
    const int k = request_slot();
    finish(k < 0 ? uint8_t(OS_NOT_OPEN) : open_request(k));
}

void hdev_close()
{
    const int k = request_slot();
    if (k < 0)
        return finish(OS_NOT_OPEN);
    finish(slot_release(hdev_files[size_t(k)]) ? OS_DONE : OS_DEVICE_ERROR);
}

void hdev_get()
{
    const int k = request_slot();
    if (k < 0 || !hdev_files[size_t(k)].file)
        return finish(OS_NOT_OPEN);
    host_file_slot& slot = hdev_files[size_t(k)];
    // A file open for writing has nothing to read. Reading it would mark
    // the stream failed, and a later put or the close would take that
    // for lost bytes.
    if (slot.writing)
        return finish(OS_END_OF_FILE);
    const int c = std::fgetc(slot.file);
    if (c == EOF)
        return finish(OS_END_OF_FILE);
    cpu_regs.A = slot.text && c == '\n' ? MACHINE_EOL : uint8_t(c);
    finish(OS_DONE);
}

void hdev_put()
{
    const int k = request_slot();
    if (k < 0 || !hdev_files[size_t(k)].file)
        return finish(OS_NOT_OPEN);
    host_file_slot& slot = hdev_files[size_t(k)];
    const uint8_t c = slot.text && cpu_regs.A == MACHINE_EOL ? uint8_t('\n') : cpu_regs.A;
    if (!slot.writing)  // a file opened for reading, a listing
        return finish(std::fputc(c, slot.file) == EOF ? OS_NOT_AVAILABLE : OS_DONE);
    // Once bytes were lost no later byte is taken: the file would have a
    // gap where they belong.
    if (std::ferror(slot.file) || std::fputc(c, slot.file) == EOF)
        return finish(OS_DEVICE_ERROR);
    finish(OS_DONE);
}

void hdev_status() { finish(OS_NOT_AVAILABLE); }

}  // namespace emu
