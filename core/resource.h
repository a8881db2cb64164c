// Resource files: every data file of the game is opened by name through
// zopen and read from memory through a small stdio-like interface. A
// resource is found in the level's archive, then in "main.wpr", then as
// a loose gzip-compressed file of the current directory, which is made
// from a plain file along the search path on first use. Archive members
// and loose compressed files hold the resource's bytes with the bit order
// of every byte reversed, gzip-compressed.
//
// Names are DOS names: '/' separates directories, and a name that does
// not exist as written is looked up without regard to case in its
// directory. Empty search-path elements are skipped, so nothing is ever
// read from the filesystem root.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/maths.h"

// The largest resource after decompression.
constexpr int32_t MAX_RESOURCE_SIZE = 0x500000;
// Characters of a resource name (16-byte buffers).
constexpr int MAX_RESOURCE_NAME = 15;
// Bytes of the search path and of the buffers that hold a name with its
// directory.
constexpr int SEARCH_PATH_SIZE = 256;
constexpr int PATH_BUFFER_SIZE = 200;
// Characters of one search-path element.
constexpr int MAX_SEARCH_ELEMENT = 78;

// An open resource: an in-memory read-only file, or, in loose_file_mode,
// a stdio stream that every operation passes its call to.
struct zfile {
    unsigned char* start;   // the data, owned
    unsigned char* cursor;  // next byte; may stand beyond the end
    int32_t size;
    FILE* stream;  // non-null: a stdio stream in place of the data
};

// A directory entry of an archive, unscrambled, its name in the lookup
// form (upper case, last character replaced by '_').
struct wpr_entry {
    char name[16];
    int32_t packed_size;
    int32_t plain_size;
};

struct wpr_archive {
    FILE* file;  // null when the archive file does not exist
    char name[16];
    int32_t count;
    std::vector<wpr_entry> entries;  // directory order
};

// Where resources are found.
struct resource_record {
    // When on, resources are plain files along the search path and zopen
    // returns streams. Off at start.
    int loose_file_mode = 0;
    // "main.wpr", open from start-up to shutdown_exit (null in loose_file_mode).
    wpr_archive* main_archive = nullptr;
    // The running level's archive; null between levels.
    wpr_archive* level_archive = nullptr;
    // ';'-separated directories; ".;" at start.
    char search_path[SEARCH_PATH_SIZE] = ".;";
    // The PATH= directory of the configuration file; empty when none.
    char data_path[SEARCH_PATH_SIZE] = "";
};
extern resource_record resource_state;

// Closes both archives and puts every field back to its start value.
void resource_reset();

// Resource access.
// A handle, or null (after "%s not found" on standard output) when the
// resource exists nowhere. A mode starting with 'w' is fatal.
zfile* zopen(const char* name, const char* mode);
// 0 when the loose compressed file is ready, 1 when the resource exists
// nowhere. A copy that cannot be written whole is removed before the
// fatal report, so the next start makes it again.
int zfile_make_compressed(const char* name, const char* mode);
// Copies a plain file, bit-reversed, into the gzip stream and closes both,
// the stream checked through its close. On a failure the file `made` (the
// stream's file, when given) is removed before the fatal report.
void gzip_copy_file(FILE* file, gzFile gz, const char* made = nullptr);
// Decompresses a loose compressed file into buffer (MAX_RESOURCE_SIZE
// bytes); returns the byte count.
int zfile_gunzip(const char* path, unsigned char* buffer);
// fread order; -1 when the cursor is at or beyond the end; the count of
// whole elements when clipped.
int zread(void* buffer, int size, int count, zfile* handle);
// whence 0 start, 1 cursor, 2 end; the cursor is not bounded; result 0.
int zseek(zfile* handle, int offset, int whence);
// fgets order, for archive members and plain streams alike: a line ends
// in CR LF, in LF alone or in CR alone, and its end is stored as one LF.
// Null when nothing was stored. `stored`, when given, gets the count of
// bytes stored, a NUL byte read from the file among them.
char* zgets(char* buffer, int n, zfile* handle, int* stored = nullptr);
int zeof(zfile* handle);
int zclose(zfile* handle);
// A zfile closed when it goes out of scope.
struct zfile_closer {
    void operator()(zfile* f) const { zclose(f); }
};
using zfile_ptr = std::unique_ptr<zfile, zfile_closer>;
// The plain size of a resource: the archives' directories, else the
// plain file along the search path; not found is fatal "fn:%s".
int zfilesize(const char* name);
// Wraps a stdio stream in a handle (the operations pass their calls to it).
zfile* zfile_from_stream(FILE* stream);

// Archives.
// A missing file gives an archive with no file and no entries; a wrong
// signature is fatal "%s incorrect version (%4.4s)".
wpr_archive* wpr_open(const char* name);
int wpr_close(wpr_archive* archive);
// The member as a new zfile, or null (null archive, no match). A member
// whose stream holds fewer bytes than the directory says is fatal.
zfile* wpr_extract(const char* name, wpr_archive* archive);
// Decompresses length bytes of the member at offset; returns the count
// read. A stream that cannot be opened or read, or that fails its check
// at the close, is fatal with the archive's and the member's names.
int wpr_read_member(int32_t offset, unsigned char* block, int32_t length, wpr_archive* archive,
                    const char* member = nullptr);
// A gzip stream that begins at a byte offset of a file ('r', 'w' or 'a',
// optional level digit); null when the file does not open.
gzFile gzopen_at(const char* path, const char* mode, long offset);
// The sound table's registration, as the archives use it (the caller's
// sound_register).
using wpr_sound_register = int (*)(const char* file_name, const vec3* position, int flags, float volume,
                                   float min_volume, float falloff_radius);
// Registers the archive's ".WA_" and ".XM_" members with sound_register.
void wpr_preload_sounds(wpr_archive* archive, wpr_sound_register sound_register);

// Search path.
void search_path_default();
// ".;" data_path ";" (an empty last element).
void search_path_set();
// "." ";" "" ";" level_directory ";" data_path.
void search_path_set_level(const char* level_directory);
// Iterator over a ';'-separated list: a non-null list restarts it. Each
// call returns the next non-empty element followed by '/', or null after
// the last. One walk at a time (static state).
const char* search_path_next(const char* list);
// fopen of each element followed by the name; the first that opens.
FILE* search_path_fopen(const char* name, const char* mode);
// Length of the plain file along the search path; not found is fatal "fn:%s".
int search_path_filesize(const char* name);

// Other opens.
// The DOS open flags movie_open takes (the binary and text flags change
// nothing here).
constexpr int DOS_O_RDONLY = 0x0000;
constexpr int DOS_O_WRONLY = 0x0001;
constexpr int DOS_O_RDWR = 0x0002;
constexpr int DOS_O_APPEND = 0x0010;
constexpr int DOS_O_CREAT = 0x0020;
constexpr int DOS_O_TRUNC = 0x0040;
constexpr int DOS_O_TEXT = 0x0100;
constexpr int DOS_O_BINARY = 0x0200;
constexpr int DOS_O_EXCL = 0x0400;
// open() of each element followed by the name with the DOS flags
// translated; the first descriptor, or -1.
int movie_open(const char* name, int flags);
// Plain stdio in the current directory (no search path).
FILE* file_open(const char* name, const char* mode);
int file_close(FILE* f);
size_t file_read(void* buffer, size_t size, size_t count, FILE* f);
// A stream of file_open closed when it goes out of scope, also when a
// fatal error unwinds past it.
struct file_closer {
    void operator()(FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

// A path to read: as written when it exists, else with each missing
// component replaced by a case-blind match in its directory, in the
// current folder and then in the installed data beneath it (the name as
// written when nothing matches).
std::string dos_resolve_path(const char* path);
// The same lookup in the current folder only: for a file to replace or
// remove, which is never the installed one.
std::string dos_local_path(const char* path);
// fopen with the case-blind lookup: a read finds the installed file
// beneath, a write lands in the current folder.
FILE* dos_fopen(const char* path, const char* mode);

// The lookup form of a resource name: copied, its last character
// replaced by '_'. A name longer than MAX_RESOURCE_NAME is fatal.
void wpr_lookup_form(char out[16], const char* name);
