// Writing archives (the packer and the tests) and reading them back raw,
// with the members' real names.
#include "core/wpr_write.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/escaped_text.h"
#include "base/whole_file.h"
#include "core/resource.h"

namespace {

// Builds archives in memory and unpacks them again. Writing compresses each member, describes it
// in a scrambled 32-byte directory entry, and joins header, directory and streams before the file
// is replaced. Reading takes the whole directory first and then the streams in sequence, so it
// relies on both lying in the same order. Failures return false and pass their reason through an
// optional error string.
void put_u32(unsigned char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Each byte is widened before shifting, so a top byte of 0x80 or more does not land in a signed
// int's sign bit.
uint32_t get_u32(const unsigned char* at)
{
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

std::vector<unsigned char> wpr_compress_member(const unsigned char* data, size_t length)
{
    // Works on a copy, because the reversal happens in place and the caller's data is const.
    std::vector<unsigned char> plain(data, data + length);
    reverse_bits_buffer(plain.data(), plain.size());

    z_stream z{};
    // 15 + 16: a gzip wrapper; the header says DOS, no time, no name.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // zlib keeps the pointer to this header and reads it during deflate, so it must outlive that
    // call.
    gz_header header{};
    header.os = 0;
    deflateSetHeader(&z, &header);
    // Room for the worst case lets the single Z_FINISH call below complete without a loop.
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(plain.size())) + 32);
    z.next_in = plain.data();
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

bool wpr_write(const char* path, const std::vector<wpr_member>& members, std::string* error)
{
    // The directory ends at an entry whose last field is zero, so an empty one cannot be
    // expressed.
    if (members.empty())
        return fail(error, "an archive needs at least one member");
    std::vector<std::vector<unsigned char>> packed;
    std::vector<unsigned char> directory;
    for (size_t i = 0; i < members.size(); ++i) {
        const wpr_member& m = members[i];
        if (m.name.empty() || m.name.size() > MAX_RESOURCE_NAME)
            return fail(error, "member name must have 1 to 15 characters: " + escaped_text(m.name));
        if (m.data.size() > static_cast<size_t>(MAX_RESOURCE_SIZE))
            return fail(error, "member larger than " + std::to_string(MAX_RESOURCE_SIZE) +
                                   " bytes: " + escaped_text(m.name));
        packed.push_back(wpr_compress_member(m.data.data(), m.data.size()));
        // Zero filling ends the name and clears the bytes between it and the sizes at offset 20.
        unsigned char entry[WPR_ENTRY_SIZE] = {};
        std::memcpy(entry, m.name.c_str(), m.name.size());
        put_u32(entry + 20, static_cast<uint32_t>(packed.back().size()));
        put_u32(entry + 24, static_cast<uint32_t>(m.data.size()));
        // Nonzero means another entry follows: three members store 1, 1, 0.
        put_u32(entry + 28, i + 1 < members.size() ? 1 : 0);
        wpr_entry_scramble(entry);
        directory.insert(directory.end(), entry, entry + WPR_ENTRY_SIZE);
    }
    std::string archive(reinterpret_cast<const char*>(wpr_signature), WPR_SIGNATURE_SIZE);
    // Pads the 61 signature bytes with zeros to the 64-byte header.
    archive.resize(WPR_HEADER_SIZE);
    archive.append(directory.begin(), directory.end());
    // Streams go in directory order without gaps, since wpr_extract finds a member by summing the
    // packed sizes before it.
    for (const auto& p : packed)
        archive.append(p.begin(), p.end());
    // Replaced whole: a failure leaves the old archive as it was.
    if (const std::string reason = replace_whole_file(path, archive); !reason.empty())
        return fail(error, std::string("write error on ") + path + ": " + reason);
    return true;
}

bool wpr_read_all(const char* path, std::vector<wpr_member>& members, std::string* error)
{
    // Cleared even if the open fails; after a later failure it may hold the members read before
    // the bad one.
    members.clear();
    file_ptr f(std::fopen(path, "rb"));
    if (!f)
        return fail(error, std::string("cannot open ") + path);
    // The file's length bounds every packed size before anything is made.
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return fail(error, std::string("cannot read ") + path);
    const long file_size = std::ftell(f.get());
    std::rewind(f.get());
    if (file_size < 0)
        return fail(error, std::string("cannot read ") + path);
    unsigned char header[WPR_HEADER_SIZE];
    if (std::fread(header, 1, sizeof header, f.get()) != sizeof header ||
        std::memcmp(header, wpr_signature, WPR_SIGNATURE_SIZE) != 0)
        return fail(error, std::string(path) + ": not a resource archive");
    struct raw_entry {
        std::string name;
        uint32_t packed;
        uint32_t plain;
    };
    std::vector<raw_entry> entries;
    for (;;) {
        unsigned char entry[WPR_ENTRY_SIZE];
        if (std::fread(entry, 1, sizeof entry, f.get()) != sizeof entry)
            return fail(error, std::string(path) + ": directory ends before its last entry");
        wpr_entry_descramble(entry);
        // Ends the name after at most 15 characters; the sizes from offset 20 on are untouched.
        entry[MAX_RESOURCE_NAME] = 0;
        entries.push_back({reinterpret_cast<char*>(entry), get_u32(entry + 20), get_u32(entry + 24)});
        if (get_u32(entry + 28) == 0)
            break;
    }
    // Every member must be one whole gzip stream of exactly its packed
    // size that inflates to exactly its plain size.
    for (const raw_entry& e : entries) {
        if (e.plain > static_cast<uint32_t>(MAX_RESOURCE_SIZE))
            return fail(error, escaped_text(e.name) + ": member larger than the largest resource");
        const long position = std::ftell(f.get());
        // With 300 bytes in the file and the position at 200, a packed size of 101 is refused
        // before its buffer is allocated.
        if (position < 0 || e.packed > static_cast<unsigned long>(file_size - position))
            return fail(error, escaped_text(e.name) + ": member data is cut short");
        std::vector<unsigned char> packed(e.packed);
        if (std::fread(packed.data(), 1, packed.size(), f.get()) != packed.size())
            return fail(error, escaped_text(e.name) + ": member data is cut short");
        // One spare byte: a longer stream shows, and the output never is empty.
        wpr_member m{e.name, std::vector<unsigned char>(e.plain + 1)};
        z_stream z{};
        inflateInit2(&z, 15 + 16);
        z.next_in = packed.data();
        z.avail_in = static_cast<uInt>(packed.size());
        z.next_out = m.data.data();
        z.avail_out = static_cast<uInt>(m.data.size());
        const int result = inflate(&z, Z_FINISH);
        // A plain size of 100 gets 101 bytes of room, so a stream holding 101 gives a total_out
        // that differs, and input left over shows in avail_in.
        const bool whole = result == Z_STREAM_END && z.total_out == e.plain && z.avail_in == 0;
        inflateEnd(&z);
        if (!whole)
            return fail(error, escaped_text(e.name) + ": member data is damaged");
        m.data.resize(e.plain);
        reverse_bits_buffer(m.data.data(), m.data.size());
        members.push_back(std::move(m));
    }
    return true;
}
