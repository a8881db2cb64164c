// Resource archives (.wpr): a signature, a scrambled directory and the
// members' gzip streams of bit-reversed bytes.
#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/byte_order.h"
#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/resource.h"
#include "core/wpr_write.h"

namespace {

// Opens an archive by checking its header and reading its whole directory into memory, then
// extracts members on request. wpr_extract puts the requested name into lookup form, adds up the
// packed sizes before the match to find the member's place, and has wpr_read_member inflate it
// from there and undo the bit reversal. Broken contents end the program with a message, while an
// absent member or a null archive gives null.
constexpr int ARCHIVE_CHUNK_SIZE = 4096;

struct archive_closer {
    void operator()(wpr_archive* a) const { wpr_close(a); }
};

struct block_freer {
    void operator()(unsigned char* b) const { mem_free(b); }
};

struct gz_closer {
    void operator()(gzFile_s* gz) const { gzclose(gz); }
};

// A member that cannot be read whole: fatal, naming the archive, the
// member and what went wrong.
[[noreturn]] __attribute__((format(printf, 3, 4))) void
member_damaged(const wpr_archive* archive, const char* member, const char* format, ...)
{
    // Details longer than 159 characters are cut to fit, since vsnprintf keeps room for the
    // terminating zero.
    char what[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    graceful_exitf("the archive %s is damaged: member %s (%s)", escaped_text(archive->name).c_str(),
                   escaped_text(member ? member : "?").c_str(), what);
}

void upper_ascii(char* text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
}

}  // namespace

// The last character becomes '_', as wpr_open does to stored names, so "DOOR.WAV" is looked up as
// "DOOR.WA_" and names differing only in that character match the same entry. Case is left alone
// because wpr_extract compares without regard to it.
void wpr_lookup_form(char out[16], const char* name)
{
    const size_t length = std::strlen(name);
    if (length > MAX_RESOURCE_NAME)
        graceful_exitf("resource name longer than %d characters: \"%.200s\"", MAX_RESOURCE_NAME,
                       escaped_text(name).c_str());
    std::memcpy(out, name, length + 1);
    if (length > 0)
        out[length - 1] = '_';
}

wpr_archive* wpr_open(const char* name)
{
    if (std::strlen(name) > MAX_RESOURCE_NAME)
        graceful_exitf("archive name longer than %d characters: \"%.200s\"", MAX_RESOURCE_NAME,
                       escaped_text(name).c_str());
    // Closed again when a fatal error unwinds through the read.
    std::unique_ptr<wpr_archive, archive_closer> archive(new wpr_archive{});
    std::strcpy(archive->name, name);
    archive->file = dos_fopen(name, "rb");
    // A file that cannot be opened still yields an archive, with a null file and no entries, so a
    // non-null result does not prove that the open worked.
    if (!archive->file)
        return archive.release();

    unsigned char header[WPR_HEADER_SIZE] = {};
    const size_t got = std::fread(header, 1, sizeof header, archive->file);
    // Just the bytes that were read are compared, so a 10-byte file that starts correctly passes
    // here and is reported below as ending after 10 of 64 bytes.
    if (std::memcmp(header, wpr_signature, std::min<size_t>(got, WPR_SIGNATURE_SIZE)) != 0)
        graceful_exitf("%s incorrect version (%4.4s)", escaped_text(name).c_str(),
                       reinterpret_cast<const char*>(wpr_signature) + 3);
    // What there is begins as an archive does, but the file is cut short.
    if (got == 0)
        graceful_exitf("%s: the archive is empty", escaped_text(name).c_str());
    if (got != sizeof header)
        graceful_exitf("%s: archive header ends after %zu of %d bytes", escaped_text(name).c_str(), got,
                       WPR_HEADER_SIZE);
    for (;;) {
        unsigned char raw[WPR_ENTRY_SIZE];
        if (std::fread(raw, 1, sizeof raw, archive->file) != sizeof raw)
            graceful_exitf("%s: archive directory ends before its last entry", escaped_text(name).c_str());
        wpr_entry_descramble(raw);
        wpr_entry entry{};
        // At most 15 characters, whatever the stored bytes hold.
        std::memcpy(entry.name, raw, MAX_RESOURCE_NAME);
        entry.name[MAX_RESOURCE_NAME] = 0;
        const size_t length = std::strlen(entry.name);
        if (length > 0)
            entry.name[length - 1] = '_';
        upper_ascii(entry.name);
        entry.packed_size = int32_t(le32(raw + 20));
        entry.plain_size = int32_t(le32(raw + 24));
        archive->entries.push_back(entry);
        ++archive->count;
        // Zero here marks the last entry; the directory stores no count, so count is built up
        // while reading.
        if (int32_t(le32(raw + 28)) == 0)
            break;
    }
    return archive.release();
}

int wpr_close(wpr_archive* archive)
{
    if (!archive)
        return 0;
    if (archive->file)
        std::fclose(archive->file);
    delete archive;
    return 0;
}

zfile* wpr_extract(const char* name, wpr_archive* archive)
{
    if (!archive)
        return nullptr;
    char lookup[16];
    wpr_lookup_form(lookup, name);
    int64_t sum = 0;
    for (const wpr_entry& entry : archive->entries) {
        if (::strcasecmp(entry.name, lookup) != 0) {
            sum += entry.packed_size;
            continue;
        }
        // The size comes from the file, so it is bounded before it decides an allocation.
        if (entry.plain_size > MAX_RESOURCE_SIZE || entry.plain_size < 0)
            graceful_exitf("uncompressed file too big:%s - %d : max size:%d wpr:%p",
                           escaped_text(name).c_str(), entry.plain_size, MAX_RESOURCE_SIZE,
                           static_cast<void*>(resource_state.level_archive));
        // Owned here until the read has been checked, so an unwinding fatal error frees the block.
        std::unique_ptr<unsigned char, block_freer> block(
            static_cast<unsigned char*>(mem_alloc(static_cast<size_t>(entry.plain_size))));
        // Members lie back to back after the directory: with 2 entries and a first packed size of
        // 100, the second starts at 64 + 32 * 2 + 100 = 228.
        const int64_t offset = WPR_HEADER_SIZE + int64_t{WPR_ENTRY_SIZE} * archive->count + sum;
        const int size =
            wpr_read_member(static_cast<int32_t>(offset), block.get(), entry.plain_size, archive, name);
        // The directory promised more than the member's stream holds: the
        // archive was cut short or overwritten.
        if (size != entry.plain_size)
            member_damaged(archive, name, "%d of %d bytes", size, entry.plain_size);
        unsigned char* data = block.release();
        return new zfile{data, data, size, nullptr};
    }
    return nullptr;
}

int wpr_read_member(int32_t offset, unsigned char* block, int32_t length, wpr_archive* archive,
                    const char* member)
{
    static unsigned char chunk[ARCHIVE_CHUNK_SIZE];
    std::unique_ptr<gzFile_s, gz_closer> gz(gzopen_at(archive->name, "rb", offset));
    if (!gz)
        member_damaged(archive, member, "can't gzopen %s", archive->name);
    int32_t got = 0;
    // Each request is capped at what is left of length, so block is not overrun; a stream that
    // ends early leaves the loop with a smaller count, which wpr_extract treats as damage.
    while (got < length) {
        const int n =
            gzread(gz.get(), chunk, static_cast<unsigned>(std::min(length - got, ARCHIVE_CHUNK_SIZE)));
        if (n < 0)
            member_damaged(archive, member, "comp len error");
        if (n == 0)
            break;
        // Members are bit-reversed before compression, so the reversal is undone on the inflated
        // bytes.
        reverse_bits_buffer(chunk, static_cast<size_t>(n));
        std::memcpy(block + got, chunk, static_cast<size_t>(n));
        got += n;
    }
    // A stream cut short ends without its trailer: the close reports it.
    if (gzclose(gz.release()) != Z_OK && got == length)
        member_damaged(archive, member, "failed gzclose:%s", archive->name);
    return got;
}
