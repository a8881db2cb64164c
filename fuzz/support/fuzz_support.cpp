/*
 * Turns an input into files and archives in a scratch directory and runs a reader over them with
 * fatal exits caught. fuzz_begin comes first: it makes the scratch directory the current one, so
 * the relative names used later land there, and it installs the hook whose exception fuzz_trapped
 * catches. fuzz_archive packs its members in memory, writes them as one file and opens that as the
 * main archive in resource_state, where it stays until fuzz_archive_close.
 */
#include "fuzz/support/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/exit.h"
#include "core/resource.h"
#include "core/wpr_write.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_HAS_LSAN 1
#endif
#if defined(FUZZ_HAS_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr const char* ARCHIVE_NAME = "FUZZ.WPR";

// Empty means no scratch directory is entered; entering and removing both go by this.
std::string scratch;

void throw_exit(int code, const char*) { throw fuzz_exit{code}; }

void remove_scratch()
{
    if (scratch.empty())
        return;
    std::error_code ignored;
    // Step out before deleting the current directory. The error_code forms keep a failure from
    // throwing while the process exits.
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(scratch, ignored);
    scratch.clear();
}

void enter_scratch()
{
    // In memory where the system has it: every input is written as a file.
    std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/vurda-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratch = pattern;
    std::filesystem::current_path(scratch);
    // Static, so entering again after fuzz_end does not register the handler twice.
    static const int registered = std::atexit(remove_scratch);
    (void)registered;
}

}  // namespace

void fuzz_begin()
{
    if (scratch.empty())
        enter_scratch();
    exit_set_hook(throw_exit);
    exit_reset_guard();
    resource_reset();
}

void fuzz_end() { remove_scratch(); }

bool fuzz_trapped(const std::function<void()>& fn)
{
#if defined(FUZZ_HAS_LSAN)
    __lsan_disable();
#endif
    bool returned = true;
    try {
        fn();
    } catch (const fuzz_exit&) {
        returned = false;
    }
#if defined(FUZZ_HAS_LSAN)
    __lsan_enable();
#endif
    exit_reset_guard();
    return returned;
}

void fuzz_write_file(const std::string& name, std::string_view bytes)
{
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) {
        std::perror(name.c_str());
        std::abort();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string fuzz_read_source(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen((std::string(VURDA_FUZZ_SOURCE_DIR) + "/" + path).c_str(), "rb")) {
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.append(chunk, got);
        std::fclose(f);
    }
    return bytes;
}

namespace {

void put_u32(std::string& out, uint32_t value)
{
    // Lowest byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// A member as the archive stores it (a gzip stream of the bit-reversed
// bytes), made of stored blocks: the packer's compressor would cost most
// of every run.
std::string stored_member(std::string_view bytes)
{
    std::string plain(bytes);
    reverse_bits_buffer(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    std::string out("\x1f\x8b\x08\0\0\0\0\0\0\0", 10);
    size_t at = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become blocks of 65535 and 4465, only
    // the second marked last. The body runs once even for an empty member, because a deflate
    // stream needs a final block.
    do {
        const size_t n = std::min<size_t>(plain.size() - at, 0xFFFF);
        const bool last = at + n == plain.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xFF));
        out.push_back(static_cast<char>((~n >> 8) & 0xFF));
        out.append(plain, at, n);
        at += n;
    } while (at < plain.size());
    // Checksum and length cover the reversed bytes, as those are what inflating yields.
    put_u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(plain.data()),
                                             static_cast<uInt>(plain.size()))));
    put_u32(out, static_cast<uint32_t>(plain.size()));
    return out;
}

}  // namespace

void fuzz_archive(const std::vector<std::pair<std::string, std::string_view>>& members)
{
    // This closes the level archive too, so a target that needs one must open it after this call.
    fuzz_archive_close();
    std::string directory, data;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string packed = stored_member(members[i].second);
        unsigned char entry[WPR_ENTRY_SIZE] = {};
        std::memcpy(entry, members[i].first.c_str(),
                    std::min<size_t>(members[i].first.size(), MAX_RESOURCE_NAME));
        std::string numbers;
        put_u32(numbers, static_cast<uint32_t>(packed.size()));
        put_u32(numbers, static_cast<uint32_t>(members[i].second.size()));
        // One while another entry follows, zero on the last: three members give 1, 1, 0.
        put_u32(numbers, i + 1 < members.size() ? 1 : 0);
        std::memcpy(entry + 20, numbers.data(), 12);
        // Scrambling comes last, once name and numbers are in place.
        wpr_entry_scramble(entry);
        directory.append(reinterpret_cast<const char*>(entry), WPR_ENTRY_SIZE);
        // Entries carry sizes but no offsets, so the data must keep the directory's order.
        data += packed;
    }
    std::string header(reinterpret_cast<const char*>(wpr_signature), WPR_SIGNATURE_SIZE);
    header.resize(WPR_HEADER_SIZE, '\0');
    fuzz_write_file(ARCHIVE_NAME, header + directory + data);
    resource_state.main_archive = wpr_open(ARCHIVE_NAME);
}

void fuzz_archive_close()
{
    wpr_close(resource_state.main_archive);
    resource_state.main_archive = nullptr;
    wpr_close(resource_state.level_archive);
    resource_state.level_archive = nullptr;
}

std::vector<std::string_view> fuzz_split(const uint8_t* data, size_t size, int count)
{
    std::string_view rest = fuzz_bytes(data, size);
    std::vector<std::string_view> parts;
    // Stops one part short of count, leaving later separators in the last part: with count 2,
    // three separated files a, b and c give a, then b and c still joined.
    while (static_cast<int>(parts.size()) + 1 < count) {
        const size_t at = rest.find(FUZZ_FILE_SEPARATOR);
        if (at == std::string_view::npos)
            break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + FUZZ_FILE_SEPARATOR.size());
    }
    parts.push_back(rest);
    while (static_cast<int>(parts.size()) < count)
        parts.emplace_back();
    // The parts are views into data, valid only as long as the input itself.
    return parts;
}
