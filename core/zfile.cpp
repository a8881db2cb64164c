// zopen and the stdio-like reads of in-memory resources, and the loose
// compressed files of the current directory.
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/checked_file.h"
#include "base/escaped_text.h"
#include "base/text_lines.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/resource.h"
#include "core/wpr_write.h"
#include "host/data_files.h"

namespace {

constexpr int ZFILE_CHUNK_SIZE = 4096;
// Byte 9 of a gzip header: the operating system that wrote it.
constexpr long GZIP_OS_OFFSET = 9;
constexpr unsigned char GZIP_OS_DOS = 0;

// The loose compressed file of a resource: its name with the last
// character replaced by '_', in the current directory.
std::string compressed_name(const char* name)
{
    char lookup[16];
    wpr_lookup_form(lookup, name);
    // Never the filesystem root, even for a name that begins with '/'.
    return lookup[0] == '/' ? std::string(".") + lookup : std::string(lookup);
}

// Bytes from the cursor to the end; 0 or less when the cursor stands at
// or beyond the end (or before the start).
int64_t bytes_left(const zfile* f)
{
    const auto position =
        static_cast<int64_t>(reinterpret_cast<uintptr_t>(f->cursor) - reinterpret_cast<uintptr_t>(f->start));
    return position < 0 ? 0 : f->size - position;
}

void move_cursor(zfile* f, unsigned char* base, int64_t offset)
{
    f->cursor =
        reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(offset));
}

// False when the byte could not be written through the file's close.
bool set_gzip_os_byte(const std::string& path)
{
    FILE* f = dos_fopen(path.c_str(), "r+b");
    if (!f)
        return false;
    const bool put = std::fseek(f, GZIP_OS_OFFSET, SEEK_SET) == 0 && std::fputc(GZIP_OS_DOS, f) != EOF;
    return close_checked(f) && put;
}

// The fatal report of a gzip close that failed: the file and why.
std::string gzclose_report(const char* made, const char* reason)
{
    return std::string("failed gzclose:") + (made ? escaped_text(made) : std::string("unknown")) + ": " + reason;
}

// Closes a gzip stream that a fatal error leaves open.
struct gz_guard {
    gzFile gz;
    ~gz_guard()
    {
        if (gz)
            gzclose(gz);
    }
    // Hands the stream back for the checked close.
    gzFile release()
    {
        gzFile g = gz;
        gz = nullptr;
        return g;
    }
};

}  // namespace

zfile* zfile_from_stream(FILE* stream) { return stream ? new zfile{nullptr, nullptr, 0, stream} : nullptr; }

zfile* zopen(const char* name, const char* mode)
{
    if (resource_state.loose_file_mode)
        return zfile_from_stream(search_path_fopen(name, mode));
    if (mode[0] == 'w')
        graceful_exit("zopen with \"w\"");
    if (zfile* f = wpr_extract(name, resource_state.level_archive))
        return f;
    if (zfile* f = wpr_extract(name, resource_state.main_archive))
        return f;
    if (zfile_make_compressed(name, mode))
        return nullptr;
    // Not cleared: zfile_gunzip fills what is used.
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(MAX_RESOURCE_SIZE);
    const std::string path = compressed_name(name);
    const int length = zfile_gunzip(path.c_str(), buffer.get());
    if (length == 0) {
        // Named as the user knows it: the plain file the copy was made
        // from, when there is one, else the compressed copy itself.
        FILE* plain = search_path_fopen(name, "rb");
        if (plain)
            std::fclose(plain);
        graceful_exit(("bad comp file:" + escaped_text(plain ? std::string(name) : path)).c_str());
    }
    auto* block = static_cast<unsigned char*>(mem_alloc(static_cast<size_t>(length)));
    std::memcpy(block, buffer.get(), static_cast<size_t>(length));
    return new zfile{block, block, length, nullptr};
}

int zfile_make_compressed(const char* name, const char* mode)
{
    const std::string path = compressed_name(name);
    if (FILE* ready = dos_fopen(path.c_str(), mode)) {
        std::fclose(ready);
        return 0;
    }
    FILE* plain = search_path_fopen(name, "rb");
    if (!plain) {
        std::printf("%s not found\n", escaped_text(name).c_str());
        return 1;
    }
    std::fseek(plain, 0, SEEK_END);
    const long length = std::ftell(plain);
    std::fseek(plain, 0, SEEK_SET);
    if (length > MAX_RESOURCE_SIZE) {
        std::fclose(plain);
        graceful_exitf("file too big:%s %ld : max size %d", escaped_text(name).c_str(), length,
                       MAX_RESOURCE_SIZE);
    }
    const std::string target = host_write_path(path, false);
    gzip_copy_file(plain, gzopen(target.c_str(), "wb"), target.c_str());
    if (!set_gzip_os_byte(target)) {
        remove_cut_file(target);
        graceful_exit("zwrite err");
    }
    return 0;
}

void gzip_copy_file(FILE* file, gzFile gz, const char* made)
{
    static unsigned char chunk[ZFILE_CHUNK_SIZE];
    // A stream that could not be made: gzopen's reason, still in errno.
    const int open_error = gz ? 0 : errno;
    gz_guard guard{gz};
    // A copy cut short would stop every later start at "bad comp file"
    // (or a failed read): it goes, and the next start makes it again.
    auto failed = [&](const char* message) {
        std::fclose(file);
        if (guard.gz)
            gzclose(guard.release());
        if (made)
            remove_cut_file(made);
        graceful_exit(message);
    };
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (std::ferror(file))
            failed("fread");
        if (n == 0)
            break;
        reverse_bits_buffer(chunk, n);
        if (!gz || gzwrite(gz, chunk, static_cast<unsigned>(n)) != static_cast<int>(n))
            failed("zwrite err");
    }
    if (!gz)
        failed(gzclose_report(made, open_error ? std::strerror(open_error) : "the file could not be made").c_str());
    errno = 0;
    if (const int closed = gzclose(guard.release()); closed != Z_OK)
        failed(gzclose_report(made, closed == Z_ERRNO && errno ? std::strerror(errno) : zError(closed)).c_str());
    std::fclose(file);
}

int zfile_gunzip(const char* path, unsigned char* buffer)
{
    static unsigned char chunk[ZFILE_CHUNK_SIZE];
    gzFile gz = gzopen(dos_resolve_path(path).c_str(), "rb");
    if (!gz)
        graceful_exitf("can't gzopen %s\n", escaped_text(path).c_str());
    gz_guard guard{gz};
    int total = 0;
    for (;;) {
        const int n = gzread(gz, chunk, sizeof chunk);
        if (n < 0)
            graceful_exit("comp len error");
        if (n == 0)
            break;
        // Checked before the copy: the buffer holds MAX_RESOURCE_SIZE bytes.
        if (n > MAX_RESOURCE_SIZE - total)
            graceful_exit("compr overf");
        reverse_bits_buffer(chunk, static_cast<size_t>(n));
        std::memcpy(buffer + total, chunk, static_cast<size_t>(n));
        total += n;
    }
    if (gzclose(guard.release()) != Z_OK)
        graceful_exitf("failed gzclose:%s", escaped_text(path).c_str());
    return total;
}

int zread(void* buffer, int size, int count, zfile* handle)
{
    if (!handle)
        return 0;
    if (handle->stream)
        return static_cast<int>(std::fread(buffer, static_cast<size_t>(std::max(size, 0)),
                                           static_cast<size_t>(std::max(count, 0)), handle->stream));
    const int64_t left = bytes_left(handle);
    if (left <= 0)
        return -1;
    if (size <= 0 || count <= 0)
        return 0;
    const int64_t wanted = int64_t{size} * count;
    if (wanted <= left) {
        std::memcpy(buffer, handle->cursor, static_cast<size_t>(wanted));
        handle->cursor += wanted;
        return count;
    }
    std::memcpy(buffer, handle->cursor, static_cast<size_t>(left));
    handle->cursor += left;
    return static_cast<int>(left / size);
}

int zseek(zfile* handle, int offset, int whence)
{
    if (!handle)
        return 0;
    if (handle->stream)
        return std::fseek(handle->stream, offset, whence);
    switch (whence) {
    case 0: move_cursor(handle, handle->start, offset); break;
    case 1: move_cursor(handle, handle->cursor, offset); break;
    case 2: move_cursor(handle, handle->start, int64_t{handle->size} + offset); break;
    default: break;
    }
    return 0;
}

char* zgets(char* buffer, int n, zfile* handle, int* stored_count)
{
    if (stored_count)
        *stored_count = 0;
    if (!handle || n <= 0)
        return nullptr;
    int stored = 0;
    const auto store = [&](char c) { buffer[stored++] = c; };
    // n - 1 bytes at most, the line end stored as one LF among them.
    const auto limit = static_cast<size_t>(n - 1);
    if (handle->stream) {
        text_stream_source source{handle->stream};
        if (!text_line_take(source, limit, store).empty())
            store('\n');
    } else {
        text_memory_source source{handle->cursor, handle->cursor + std::max<int64_t>(bytes_left(handle), 0)};
        if (!text_line_take(source, limit, store).empty())
            store('\n');
        handle->cursor = const_cast<unsigned char*>(source.next);
    }
    buffer[stored] = 0;
    if (stored_count)
        *stored_count = stored;
    return stored > 0 ? buffer : nullptr;
}

int zeof(zfile* handle)
{
    if (!handle)
        return 1;
    if (handle->stream)
        return std::feof(handle->stream);
    return bytes_left(handle) <= 0;
}

int zclose(zfile* handle)
{
    if (!handle)
        return 0;
    int result = 0;
    if (handle->stream)
        result = std::fclose(handle->stream);
    else
        mem_free(handle->start);
    delete handle;
    return result;
}

int zfilesize(const char* name)
{
    if (!resource_state.loose_file_mode) {
        char lookup[16];
        wpr_lookup_form(lookup, name);
        for (const wpr_archive* archive : {resource_state.level_archive, resource_state.main_archive}) {
            if (!archive)
                continue;
            for (const wpr_entry& entry : archive->entries)
                if (::strcasecmp(entry.name, lookup) == 0)
                    return entry.plain_size;
        }
    }
    return search_path_filesize(name);
}
