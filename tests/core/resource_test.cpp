// Resource files: archives, loose compressed files, the search path and
// the stdio-like reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/core_reset.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/random.h"
#include "core/resource.h"
#include "core/wpr_write.h"
#include "tests/core/test_files.h"
#include "tests/support/child_run.h"
#include "tests/support/exit_trap.h"
#include "tests/support/stand_in/core_deps/core_deps.h"

namespace {

using bytes = std::vector<unsigned char>;

// The standard fixes the output of mt19937, so a seed gives the same bytes on each platform. Such
// bytes hardly compress, which keeps the packed data about as large as the plain.
bytes random_bytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    bytes out(n);
    for (auto& b : out)
        b = static_cast<unsigned char>(gen());
    return out;
}

bytes text_bytes(const std::string& s) { return bytes(s.begin(), s.end()); }

// A failed ASSERT returns from this helper only; the test that called it goes on and fails at its
// next step.
void make_archive(const char* path, const std::vector<wpr_member>& members)
{
    std::string error;
    ASSERT_TRUE(wpr_write(path, members, &error)) << error;
}

// The whole resource through zopen, or empty with ok false.
bytes read_resource(const char* name, bool* ok = nullptr)
{
    zfile* f = zopen(name, "rb");
    if (ok)
        *ok = f != nullptr;
    if (!f)
        return {};
    bytes out;
    unsigned char chunk[1000];
    int n;
    // With elements of 1 byte a last chunk shorter than 1000 is still counted in full. At the end
    // zread gives -1, or 0 for no data, and both stop the loop.
    while ((n = zread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    zclose(f);
    return out;
}

// Rewrites the plain size of directory entry `index`, scrambling it as
// the format does.
void patch_plain_size(const char* path, int index, uint32_t plain)
{
    // The entry has to be descrambled before the size at offset 24 can be set, and scrambled again
    // before writing, or wpr_open would read nonsense. The packed stream is left alone, so
    // directory and data then disagree on purpose.
    bytes archive = read_file_bytes(path);
    unsigned char* entry = archive.data() + WPR_HEADER_SIZE + WPR_ENTRY_SIZE * index;
    wpr_entry_descramble(entry);
    std::memcpy(entry + 24, &plain, 4);
    wpr_entry_scramble(entry);
    write_file(path, archive);
}

// Each test gets a new fixture and with it its own scratch_dir. The state of the core is global
// and outlives a test, so SetUp resets it; otherwise an archive or search path set by one test
// would reach the next.
class resources : public ::testing::Test {
protected:
    scratch_dir dir;
    void SetUp() override { stand_in_core_reset(); }
};

TEST_F(resources, archive_round_trip_through_zopen)
{
    // Covers an empty member, names in both cases and 1 MiB that does not shrink, so reading takes
    // many chunks.
    const std::vector<wpr_member> members = {
        {"ROOM1.RAT", text_bytes("ROOM 1\r\nLINK 2\r\n")},
        {"empty.dat", {}},
        {"TEX.BIN", random_bytes(1 << 20, 1)},
        {"PAL.PAL", random_bytes(768, 2)},
    };
    make_archive("main.wpr", members);
    // The archive itself is also found without regard to case: the file was written as main.wpr.
    resource_state.main_archive = wpr_open("MAIN.WPR");
    ASSERT_NE(resource_state.main_archive->file, nullptr);
    EXPECT_EQ(resource_state.main_archive->count, 4);
    // The directory is held with upper-case names whose last character is replaced by "_". Lookups
    // therefore ignore that character, and two names that differ only there cannot be told apart.
    EXPECT_STREQ(resource_state.main_archive->entries[1].name, "EMPTY.DA_");
    for (const wpr_member& m : members) {
        EXPECT_EQ(read_resource(m.name.c_str()), m.data) << m.name;
        EXPECT_EQ(zfilesize(m.name.c_str()), static_cast<int>(m.data.size()));
    }
    // Any last character, any case.
    EXPECT_EQ(read_resource("room1.rax"), members[0].data);
    EXPECT_FALSE(file_exists("ROOM1.RA_"));  // nothing made from a member
}

TEST_F(resources, members_are_gzip_streams_of_bit_reversed_bytes)
{
    // Decodes the archive by hand, without the library's own descrambling, so that a mistake made
    // alike in writer and reader would still show. The layout is a 64-byte header, one 32-byte
    // entry for each member, then the packed streams in the same order.
    const bytes data = text_bytes("The quick brown fox\r\n");
    make_archive("T.WPR", {{"A.TXT", text_bytes("first")}, {"B.TXT", data}});
    const bytes archive = read_file_bytes("T.WPR");
    ASSERT_EQ(std::memcmp(archive.data(), "WPR1.00 ", 8), 0);
    // Fixed bytes of the header. wpr_open refuses an archive in which 40 or 60 is changed, as
    // bad_archives_are_fatal shows.
    EXPECT_EQ(archive[40], 0x0A);
    EXPECT_EQ(archive[41], 0x0D);
    EXPECT_EQ(archive[60], 0x1A);

    // The directory, unscrambled here step by step: bits of each byte,
    // then the byte order, then XOR with the index and the key.
    auto reversed = [](unsigned char b) {
        // Bit i moves to bit 7 - i: 0x01 becomes 0x80. Applying it twice gives the byte back.
        unsigned char r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i))
                r |= static_cast<unsigned char>(0x80 >> i);
        return r;
    };
    uint32_t packed[2], plain[2], more[2];
    for (int e = 0; e < 2; ++e) {
        unsigned char entry[32];
        // Byte i of the entry comes from byte 31 - i of its 32: for entry 0, i = 0 reads
        // archive[95], reverses its bits, then applies XOR with 0 and with the key. The XOR uses
        // the index in the plain entry, not the one in the file.
        for (int i = 0; i < 32; ++i)
            entry[i] =
                reversed(archive[64 + 32 * e + 31 - i]) ^ static_cast<unsigned char>(i) ^ WPR_ARCHIVE_KEY;
        // The fields after the name: packed size at 20, plain size at 24, the more-flag at 28.
        std::memcpy(&packed[e], entry + 20, 4);
        std::memcpy(&plain[e], entry + 24, 4);
        std::memcpy(&more[e], entry + 28, 4);
        EXPECT_STREQ(reinterpret_cast<char*>(entry), e == 0 ? "A.TXT" : "B.TXT");
    }
    // A nonzero flag says that another entry follows; 0 marks the last. This is how a reader finds
    // the end of the directory.
    EXPECT_NE(more[0], 0u);
    EXPECT_EQ(more[1], 0u);
    EXPECT_EQ(plain[1], data.size());

    // Member 1 inflated with zlib alone.
    const size_t offset = 64 + 32 * 2 + packed[0];
    // Nothing follows the last stream. ASSERT, because the inflate below would read beyond the
    // vector if the sizes were wrong.
    ASSERT_EQ(offset + packed[1], archive.size());
    // The two bytes that open a gzip stream.
    EXPECT_EQ(archive[offset], 0x1F);
    EXPECT_EQ(archive[offset + 1], 0x8B);
    z_stream z{};
    // Adding 16 tells zlib to expect a gzip wrapper; 15 is the largest window, which fits any
    // stream.
    ASSERT_EQ(inflateInit2(&z, 16 + 15), Z_OK);
    bytes out(plain[1]);
    z.next_in = const_cast<unsigned char*>(archive.data() + offset);
    z.avail_in = packed[1];
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The whole input and an output buffer of exactly the plain size are given at once, so one
    // call has to finish. Z_STREAM_END also means that the checksum and length in the gzip trailer
    // agreed.
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    inflateEnd(&z);
    // Inflating gives the bytes still bit-reversed, so the reversal is done before packing and
    // undone after unpacking.
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(out[i], reversed(data[i])) << i;
}

// A name is looked up in the level archive first and in the main one only if it is missing there.
// The size follows the same order: 5 is the length of "level", where "main" would give 4.
TEST_F(resources, level_archive_shadows_the_main_archive)
{
    make_archive("MAIN.WPR", {{"SHARED.OAT", text_bytes("main")}, {"ONLY.OAT", text_bytes("only")}});
    make_archive("LEVEL1.WPR", {{"shared.oat", text_bytes("level")}});
    resource_state.main_archive = wpr_open("MAIN.WPR");
    resource_state.level_archive = wpr_open("LEVEL1.WPR");
    EXPECT_EQ(read_resource("SHARED.OAT"), text_bytes("level"));
    EXPECT_EQ(read_resource("ONLY.OAT"), text_bytes("only"));
    EXPECT_EQ(zfilesize("SHARED.OAT"), 5);
}

// The core's reset closes both archives and brings every field it holds
// back to its start.
TEST_F(resources, core_reset_closes_the_archives_and_restores_the_start)
{
    make_archive("MAIN.WPR", {{"ONLY.OAT", text_bytes("only")}});
    resource_state.main_archive = wpr_open("MAIN.WPR");
    // A missing archive still yields an object, so the reset has a second one to close.
    resource_state.level_archive = wpr_open("NONE.WPR");
    std::strcpy(resource_state.data_path, "DATA");
    search_path_set();
    // From here to the reset the fields are moved off their start values, so that the checks
    // afterwards can fail.
    random_seed(7);
    exit_status.exit_screen_flag = 1;
    oat_state.oat_anonymous_counter = 3;
    core_reset();
    EXPECT_EQ(resource_state.main_archive, nullptr);
    EXPECT_EQ(resource_state.level_archive, nullptr);
    EXPECT_EQ(resource_state.loose_file_mode, 0);
    EXPECT_STREQ(resource_state.search_path, ".;");
    EXPECT_STREQ(resource_state.data_path, "");
    EXPECT_EQ(game_random.random_state, 0u);
    EXPECT_EQ(exit_status.exit_screen_flag, 0);
    EXPECT_EQ(oat_state.oat_anonymous_counter, 0);
    bool ok = true;
    // The name was in the closed archive, and reading a member leaves no loose copy behind, so
    // nothing can be found now.
    read_resource("ONLY.OAT", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(resources, a_missing_archive_is_empty_and_lookups_fall_through)
{
    // A missing file is no error at this point: the result is an archive with no file and no
    // entries, and lookups in it find nothing, as they do with a null archive.
    resource_state.main_archive = wpr_open("NONE.WPR");
    EXPECT_EQ(resource_state.main_archive->file, nullptr);
    EXPECT_EQ(resource_state.main_archive->count, 0);
    EXPECT_EQ(wpr_extract("A.TXT", resource_state.main_archive), nullptr);
    EXPECT_EQ(wpr_extract("A.TXT", nullptr), nullptr);
    bool ok = true;
    read_resource("A.TXT", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(wpr_close(nullptr), 0);
}

TEST_F(resources, bad_archives_are_fatal)
{
    make_archive("GOOD.WPR", {{"A", text_bytes("a")}, {"B", text_bytes("b")}});
    bytes archive = read_file_bytes("GOOD.WPR");
    // Flips one bit at a time at places spread over the header, from the signature at 0 to 7 up to
    // byte 60. Each one has to be noticed.
    for (size_t at : {0u, 7u, 20u, 40u, 59u, 60u}) {
        bytes bad = archive;
        bad[at] ^= 0x01;
        write_file("BAD.WPR", bad);
        EXPECT_FATAL(wpr_open("BAD.WPR"), "BAD.WPR incorrect version (1.00)");
    }
    // A file cut inside its header says so; one that is not an archive at
    // all, however short, has the wrong signature.
    write_file("SHORT.WPR", bytes(archive.begin(), archive.begin() + 30));
    // These 30 bytes agree with a real header as far as they go, so the report is about the
    // length. The 13 bytes of TEXT.WPR differ from the start and are reported as a wrong version.
    EXPECT_FATAL(wpr_open("SHORT.WPR"), "SHORT.WPR: archive header ends after 30 of 64 bytes");
    write_file("EMPTY.WPR", bytes{});
    EXPECT_FATAL(wpr_open("EMPTY.WPR"), "EMPTY.WPR: the archive is empty");
    write_file("TEXT.WPR", text_bytes("not an archive"));
    EXPECT_FATAL(wpr_open("TEXT.WPR"), "TEXT.WPR incorrect version (1.00)");
    // The directory ends before an entry with more-flag 0.
    write_file("CUT.WPR", bytes(archive.begin(), archive.begin() + 64 + 32 + 10));
    EXPECT_FATAL(wpr_open("CUT.WPR"), "CUT.WPR: archive directory ends before its last entry");
    // The name has 20 characters. No such file exists, and a missing archive would otherwise be
    // accepted as empty, so the length is checked before the file is looked for.
    EXPECT_FATAL(wpr_open("A_VERY_LONG_NAME.WPR"),
                 "archive name longer than 15 characters: \"A_VERY_LONG_NAME.WPR\"");
}

// A member whose stream the file no longer holds whole (the archive was
// cut short) is fatal, with the archive's and the member's names.
TEST_F(resources, a_cut_member_names_the_archive_and_the_member)
{
    make_archive("WHOLE.WPR", {{"A.TXT", text_bytes("first")}, {"B.PAL", bytes(4000, 0x5a)}});
    const bytes archive = read_file_bytes("WHOLE.WPR");
    // B.PAL is the last member, so a cut at the end damages it first. Losing 4 bytes takes only
    // half of gzip's 8-byte trailer: the data is all there, and the member is refused all the
    // same.
    for (size_t cut : {archive.size() - 4, archive.size() - 20, archive.size() - 40}) {
        SCOPED_TRACE(cut);
        write_file("CUT.WPR", bytes(archive.begin(), archive.begin() + long(cut)));
        // Opening succeeds, because header and directory are whole. The damage shows only when the
        // member is read, and A.TXT before it stays readable.
        resource_state.main_archive = wpr_open("CUT.WPR");
        EXPECT_EQ(read_resource("A.TXT"), text_bytes("first"));
        const trapped_exit fatal = run_to_exit([] { zopen("B.PAL", "rb"); });
        EXPECT_EQ(fatal.code, 1);
        // rfind from position 0 asks whether the message starts with this text; the reason after
        // the bracket is left open.
        EXPECT_EQ(fatal.message.rfind("the archive CUT.WPR is damaged: member B.PAL (", 0), 0u)
            << fatal.message;
        // Closed before the next round writes a new CUT.WPR and opens it.
        wpr_close(resource_state.main_archive);
        resource_state.main_archive = nullptr;
    }
}

// A packed size beyond the end of the file is refused before any buffer
// of that size is made (0xFFFFFFF0 would be 4 GB).
TEST_F(resources, raw_read_refuses_packed_sizes_beyond_the_file)
{
    make_archive("HUGE.WPR", {{"A.DAT", text_bytes("abc")}});
    bytes archive = read_file_bytes("HUGE.WPR");
    unsigned char* entry = archive.data() + WPR_HEADER_SIZE;
    wpr_entry_descramble(entry);
    const uint32_t packed = 0xFFFFFFF0u;
    // Offset 20 holds the packed size. As in patch_plain_size, the entry is changed between
    // descramble and scramble.
    std::memcpy(entry + 20, &packed, 4);
    wpr_entry_scramble(entry);
    write_file("HUGE.WPR", archive);
    std::vector<wpr_member> members;
    std::string error;
    // wpr_read_all reports a bad archive through its result and the error text, not by the fatal
    // exit, and leaves no members behind.
    EXPECT_FALSE(wpr_read_all("HUGE.WPR", members, &error));
    EXPECT_EQ(error, "A.DAT: member data is cut short");
    EXPECT_TRUE(members.empty());
}

TEST_F(resources, member_size_limit)
{
    // MAX.DAT has exactly the largest size allowed, 5242880 bytes, and must still open.
    make_archive("MAIN.WPR", {{"MAX.DAT", bytes(MAX_RESOURCE_SIZE, 0x42)}, {"OVER.DAT", text_bytes("x")}});
    // OVER.DAT really holds 1 byte, and only its directory entry claims 5242881. The refusal
    // therefore rests on the size in the entry.
    patch_plain_size("MAIN.WPR", 1, MAX_RESOURCE_SIZE + 1);
    resource_state.main_archive = wpr_open("MAIN.WPR");
    zfile* f = zopen("MAX.DAT", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size, MAX_RESOURCE_SIZE);
    EXPECT_EQ(f->start[MAX_RESOURCE_SIZE - 1], 0x42);
    zclose(f);
    EXPECT_FATAL(zopen("OVER.DAT", "rb"),
                 "uncompressed file too big:OVER.DAT - 5242881 : max size:5242880 wpr:(nil)");
}

TEST_F(resources, names_longer_than_15_characters_are_fatal)
{
    // The name asked for has 16 characters, one more than allowed. It is refused even though the
    // archive is empty: a name too long is fatal, not merely unfound.
    resource_state.main_archive = wpr_open("NONE.WPR");
    EXPECT_FATAL(zopen("SIXTEEN_CHARS.XY", "rb"),
                 "resource name longer than 15 characters: \"SIXTEEN_CHARS.XY\"");
}

TEST_F(resources, plain_files_are_compressed_on_first_use)
{
    write_file("DATA.TXT", "version one\r\n");
    // The copy takes its name from the one asked for, data.txt, with the last character replaced
    // by "_", and not from the spelling on disk.
    EXPECT_EQ(read_resource("data.txt"), text_bytes("version one\r\n"));
    ASSERT_TRUE(file_exists("data.tx_"));
    // The loose copy: a gzip stream written as DOS would, of bit-reversed bytes.
    const bytes loose = read_file_bytes("data.tx_");
    // A gzip header with nothing that varies: the two magic bytes, method 8 (deflate), no flags, a
    // time of 0, and 0 as the system, which gzip defines as FAT. Equal files thus give equal
    // copies.
    const unsigned char header[10] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(loose.size(), 10u);
    EXPECT_EQ(std::memcmp(loose.data(), header, 10), 0);
    gzFile gz = gzopen("data.tx_", "rb");
    unsigned char first;
    ASSERT_EQ(gzread(gz, &first, 1), 1);
    gzclose(gz);
    // gzread has already unpacked the stream, so what is left is the bit reversal of the file's
    // first letter.
    EXPECT_EQ(first, reverse_bits('v'));
    // From now on the copy is read, not the changed plain file.
    write_file("DATA.TXT", "version two\r\n");
    // The copy is used without comparing it to its source. After editing a plain file the ".tx_"
    // copy has to be deleted before the change is seen.
    EXPECT_EQ(read_resource("DATA.TXT"), text_bytes("version one\r\n"));
}

// A copy that cannot be written whole (a full disk: a file size limit)
// is removed with its fatal report, whether the write or the close found
// it out, so that the next start makes it again; the close's report
// names the file and the reason.
TEST_F(resources, a_compressed_copy_cut_short_is_removed)
{
    // zlib holds back output in a buffer. 1000 bytes fit in it and meet the limit of 100 only at
    // the close; 100000 overflow it, so a write fails earlier.
    const struct {
        size_t size;  // of the plain file, random bytes that do not shrink
        const char* report;
    } cases[] = {
        {1000, "failed gzclose:level.pa_: File too large"},  // all of it goes out at the close
        {100000, "zwrite err"},
    };
    for (const auto& c : cases) {
        const bytes plain = random_bytes(c.size, 5);
        write_file("LEVEL.PAL", plain);
        // The limit on file size holds for a whole process, so it is set in a child and this one
        // can still write its files. The child prints the fatal message and returns its code for
        // the checks below.
        const child_result full = run_in_child({.file_size_limit = 100}, [] {
            try {
                exit_trap trap;
                zopen("level.pal", "rb");
            } catch (const trapped_exit& e) {
                std::printf("%s", e.message.c_str());
                return e.code;
            }
            return 0;
        });
        EXPECT_EQ(full.status, 1) << c.report;
        EXPECT_TRUE(full.output.ends_with(c.report)) << full.output;
        EXPECT_FALSE(file_exists("LEVEL.PA_")) << c.report;
        // Without the limit the same name now works: since no broken copy was left, a new one is
        // made from the plain file.
        EXPECT_EQ(read_resource("LEVEL.PAL"), plain) << c.report;
        // The copy just made would be read in the next round in place of the new LEVEL.PAL, and
        // nothing would be written or fail.
        std::remove("LEVEL.PA_");
    }
}

TEST_F(resources, plain_files_along_the_search_path)
{
    ::mkdir("Levels", 0755);
    ::mkdir("Levels/One", 0755);
    write_file("Levels/One/Room.Rat", "room");
    search_path_set_level("levels/one");
    // The form is ".;;" + level + ";" + data path. The data path is empty here, so the list ends
    // in ";".
    EXPECT_STREQ(resource_state.search_path, ".;;levels/one;");
    EXPECT_EQ(read_resource("ROOM.RAT"), text_bytes("room"));
    EXPECT_TRUE(file_exists("ROOM.RA_"));  // made in the current directory
    EXPECT_EQ(zfilesize("room.rat"), 4);
    // Asking for the size of a missing resource is fatal, while opening one just gives null.
    // Callers that can do without a file have to try zopen first.
    EXPECT_FATAL(zfilesize("NOPE.RAT"), "fn:NOPE.RAT");
    EXPECT_EQ(zopen("NOPE.RAT", "rb"), nullptr);
    EXPECT_FALSE(file_exists("NOPE.RA_"));
}

TEST_F(resources, a_plain_file_too_big_to_compress_is_fatal)
{
    // The limit is on the plain size, one byte over here, although this many zeros would pack very
    // small.
    write_file("HUGE.BIN", bytes(MAX_RESOURCE_SIZE + 1, 0));
    EXPECT_FATAL(zopen("HUGE.BIN", "rb"), "file too big:HUGE.BIN 5242881 : max size 5242880");
}

TEST_F(resources, loose_compressed_file_limits)
{
    // Decompressing to nothing, and to more than the largest resource.
    gzFile gz = gzopen("EMPTY.DA_", "wb");
    gzclose(gz);
    EXPECT_FATAL(zopen("EMPTY.DAT", "rb"), "bad comp file:EMPTY.DA_");
    // A copy made from the user's empty file is refused by that file's name.
    write_file("RUNE.iac", "");
    // The loose copy would be RUNE.ia_, but that name means nothing to the user, who only knows
    // RUNE.iac.
    EXPECT_FATAL(zopen("RUNE.iac", "rb"), "bad comp file:RUNE.iac");
    gz = gzopen("BIG.DA_", "wb");
    const bytes zeros(1 << 20, 0);
    // 6 MiB of zeros, 6291456 bytes, against a limit of 5242880. The file itself is small, so only
    // a count of the unpacked bytes can catch it.
    for (int i = 0; i < 6; ++i)
        gzwrite(gz, zeros.data(), static_cast<unsigned>(zeros.size()));
    gzclose(gz);
    EXPECT_FATAL(zopen("BIG.DAT", "rb"), "compr overf");
}

// Resources are read-only through zopen: a "w" in the mode is fatal before it matters whether
// A.TXT exists.
TEST_F(resources, writing_modes_are_fatal) { EXPECT_FATAL(zopen("A.TXT", "wb"), "zopen with \"w\""); }

TEST_F(resources, zread_clips_at_the_end)
{
    make_archive("MAIN.WPR", {{"TEN.BIN", text_bytes("0123456789")}});
    resource_state.main_archive = wpr_open("MAIN.WPR");
    zfile* f = zopen("TEN.BIN", "rb");
    char buffer[16] = {};
    // Takes 8 of the 10 bytes and returns elements, not bytes.
    EXPECT_EQ(zread(buffer, 4, 2, f), 2);
    // The 2 bytes left are copied and the position moves to the end, although the count is 0. At
    // the end itself the result is -1, so 0 and -1 mean different things.
    EXPECT_EQ(zread(buffer, 4, 2, f), 0);  // 2 bytes left: no whole element
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_TRUE(zeof(f));
    EXPECT_EQ(zread(buffer, 1, 1, f), -1);
    zseek(f, 3, 0);
    // Two elements of 3 bytes are counted, and the seventh byte is used up as well: the next read
    // is already at the end.
    EXPECT_EQ(zread(buffer, 3, 5, f), 2);  // 7 bytes: two whole elements
    EXPECT_EQ(zread(buffer, 1, 1, f), -1);
    // Whence has stdio's values: 0 from the start, 1 from the current position, 2 from the end.
    // Here 10 - 4 = 6, so "67" is read and the position becomes 8.
    zseek(f, -4, 2);
    EXPECT_EQ(zread(buffer, 2, 1, f), 1);
    EXPECT_EQ(std::string(buffer, 2), "67");
    // 8 + 1 = 9, the last byte.
    zseek(f, 1, 1);
    EXPECT_EQ(zread(buffer, 1, 1, f), 1);
    EXPECT_EQ(buffer[0], '9');
    zseek(f, 0, 7);  // unknown whence: nothing
    // The position was at the end and stays there; a jump to 0 would have read '0'.
    EXPECT_EQ(zread(buffer, 1, 1, f), -1);
    // Seeks outside the data read nothing.
    zseek(f, -5, 0);
    EXPECT_EQ(zread(buffer, 1, 1, f), -1);
    EXPECT_TRUE(zeof(f));
    zseek(f, 100, 0);
    // zgets signals the end with null, as fgets does, where zread gives -1.
    EXPECT_EQ(zgets(buffer, 16, f), nullptr);
    zclose(f);
    // A null file acts as one with nothing in it, so the result of a failed zopen can be passed
    // on.
    EXPECT_EQ(zread(buffer, 1, 1, nullptr), 0);
    EXPECT_TRUE(zeof(nullptr));
    EXPECT_EQ(zclose(nullptr), 0);
}

// Lines end in CR LF, in LF alone or in CR alone, and read alike from an
// archive and from a plain file: two lines never read as one, no byte of
// a line is lost, and each line's end reads as one LF. A line longer than
// n - 1 bytes goes on in the next read.
TEST_F(resources, zgets_ends_lines_at_cr_lf_at_lf_and_at_cr)
{
    // In MIXED.TXT "\r\r\n" is two endings, CR and then CR LF, which gives an empty line after
    // "three". ENDS.TXT divides as CR, CR LF, LF, CR: four lines. A last line without an ending
    // comes back without "\n".
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
        // The buffer size passed to zgets, with room for the final NUL. At 3, "one" comes as "on"
        // and "e\n". In FULL.TXT "ab" fills the buffer, so its ending is returned by the next call
        // as "\n" alone, also when it is CR LF.
        int n = 64;
    } cases[] = {
        {"CRLF.TXT", "one\r\ntwo\r\n\r\nend\r", {"one\n", "two\n", "\n", "end\n"}},
        {"LF.TXT", "one\ntwo\n\nend\n", {"one\n", "two\n", "\n", "end\n"}},
        {"CR.TXT", "one\rtwo\r\rend\r", {"one\n", "two\n", "\n", "end\n"}},
        {"MIXED.TXT", "one\ntwo\r\n\rthree\r\r\nend", {"one\n", "two\n", "\n", "three\n", "\n", "end"}},
        {"ENDS.TXT", "\r\r\n\n\r", {"\n", "\n", "\n", "\n"}},
        {"SHORTLF.TXT", "one\ntwo", {"on", "e\n", "tw", "o"}, 3},
        {"SHORTCR.TXT", "one\rtwo", {"on", "e\n", "tw", "o"}, 3},
        {"SHORTCL.TXT", "one\r\ntwo", {"on", "e\n", "tw", "o"}, 3},
        {"FULL.TXT", "ab\r\ncd\r", {"ab", "\n", "cd", "\n"}, 3},
    };
    std::vector<wpr_member> members;
    for (const auto& c : cases)
        members.push_back({c.name, text_bytes(c.text)});
    make_archive("MAIN.WPR", members);
    // The same table runs twice, since the two sources are read in different ways: members from
    // memory, plain files through a stdio stream.
    for (const int loose : {0, 1}) {
        resource_state.loose_file_mode = loose;
        resource_state.main_archive = loose ? nullptr : wpr_open("MAIN.WPR");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loose ? " as a plain file" : " from the archive"));
            // Written in both rounds. In the first the archive is searched before the directory,
            // so the member is what is read.
            write_file(c.name, c.text);
            zfile* f = zopen(c.name, "rb");
            ASSERT_NE(f, nullptr);
            char line[64];
            for (const std::string& expected : c.lines) {
                ASSERT_NE(zgets(line, c.n, f), nullptr);
                EXPECT_EQ(line, expected);
            }
            EXPECT_EQ(zgets(line, c.n, f), nullptr);
            EXPECT_TRUE(zeof(f));
            zclose(f);
        }
        // In the second round this is null, which wpr_close accepts.
        wpr_close(resource_state.main_archive);
        resource_state.main_archive = nullptr;
    }
    // The mode is global, so it is set back once both rounds are done.
    resource_state.loose_file_mode = 0;
}

TEST_F(resources, loose_file_mode_reads_plain_streams)
{
    write_file("PLAIN.TXT", "a\nb\n");
    resource_state.loose_file_mode = 1;
    zfile* f = zopen("plain.txt", "rb");
    ASSERT_NE(f, nullptr);
    // A stream is what marks a zfile that reads straight from disk. Nothing is packed in this
    // mode, so no ".tx_" copy may appear.
    ASSERT_NE(f->stream, nullptr);
    char line[16];
    ASSERT_NE(zgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "a\n");  // stdio's line rules
    EXPECT_EQ(zfilesize("PLAIN.TXT"), 4);
    zclose(f);
    EXPECT_FALSE(file_exists("plain.tx_"));
}

TEST_F(resources, search_path_forms)
{
    std::strcpy(resource_state.data_path, "DATA");
    search_path_set();
    EXPECT_STREQ(resource_state.search_path, ".;DATA;");
    search_path_set_level("LEV");
    // The level's directory comes before the data path, so a level's file wins over a common one
    // of the same name.
    EXPECT_STREQ(resource_state.search_path, ".;;LEV;DATA");
    search_path_default();
    EXPECT_STREQ(resource_state.search_path, ".;");
    // 254 characters with ".;" before and ";" after make 257, more than the 255 allowed. The
    // length is checked before the old path is replaced, so the default from above is still in
    // place.
    std::memset(resource_state.data_path, 'D', 254);
    resource_state.data_path[254] = 0;
    const trapped_exit e = run_to_exit([] { search_path_set(); });
    EXPECT_EQ(e.message.rfind("search path longer than 255 characters: ", 0), 0u);
    EXPECT_STREQ(resource_state.search_path, ".;");  // unchanged
}

TEST_F(resources, search_path_next_skips_empty_elements)
{
    const struct {
        const char* list;
        std::vector<std::string> elements;
    } cases[] = {
        {".;", {"./"}}, {".;;LEV;DATA", {"./", "LEV/", "DATA/"}}, {";", {}}, {"", {}}, {"a", {"a/"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // Works like strtok: the list starts a walk and null continues it. The position is kept
        // between calls, so a second walk cannot run inside another. Each element comes with "/"
        // added, ready for a file name.
        for (const char* e = search_path_next(c.list); e; e = search_path_next(nullptr))
            got.push_back(e);
        EXPECT_EQ(got, c.elements) << c.list;
        // Asking again after the end gives null again and does not start over.
        EXPECT_EQ(search_path_next(nullptr), nullptr);
    }
}

TEST_F(resources, names_are_found_without_regard_to_case)
{
    ::mkdir("Sub", 0755);
    write_file("Sub/File.Txt", "x");
    write_file("exact.txt", "lower");
    // Together with exact.txt this needs a file system that tells case apart. When both spellings
    // exist, the one asked for has to win, or the choice would depend on the order of the
    // directory.
    write_file("EXACT.TXT", "upper");
    EXPECT_EQ(dos_resolve_path("SUB/FILE.TXT"), "Sub/File.Txt");
    EXPECT_EQ(dos_resolve_path("EXACT.TXT"), "EXACT.TXT");  // the exact name first
    EXPECT_EQ(dos_resolve_path("exact.txt"), "exact.txt");
    // No such file: the directory part is still corrected and the last name kept as asked, so the
    // path can be used to create the file.
    EXPECT_EQ(dos_resolve_path("sub/none.txt"), "Sub/none.txt");
    FILE* f = file_open("sub/file.txt", "rb");
    ASSERT_NE(f, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(file_read(bytes, 1, sizeof bytes, f), 1u);
    EXPECT_STREQ(bytes, "x");
    EXPECT_EQ(file_close(f), 0);
}

TEST_F(resources, movie_open_walks_the_path_and_keeps_the_file)
{
    ::mkdir("movies", 0755);
    write_file("movies/INTRO.FLC", "movie data");
    std::strcpy(resource_state.data_path, "MOVIES");
    search_path_set();
    // The flags are the DOS values, not those of the host. The directory is found through the data
    // path, again without regard to case.
    const int fd = movie_open("intro.flc", DOS_O_RDONLY | DOS_O_BINARY);
    ASSERT_NE(fd, -1);
    char buffer[16] = {};
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 10);
    ::close(fd);
    EXPECT_EQ(read_file_bytes("movies/INTRO.FLC").size(), 10u);  // not truncated
    EXPECT_EQ(movie_open("NONE.FLC", DOS_O_BINARY), -1);
}

TEST_F(resources, archive_sounds_are_registered)
{
    make_archive(
        "LEVEL.WPR",
        {{"STEP.WAV", text_bytes("RIFF")}, {"ROOM.RAT", text_bytes("r")}, {"tune.xmi", text_bytes("FORM")}});
    resource_state.level_archive = wpr_open("LEVEL.WPR");
    wpr_preload_sounds(resource_state.level_archive, stand_in_sound_register);
    const auto& sounds = stand_in_core_calls.sounds;
    // Only the WAV and the XMI are registered, in directory order; ROOM.RAT is passed over. The
    // names are upper-case and complete, unlike the entries' names, which end in "_".
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].file_name, "STEP.WAV");
    EXPECT_EQ(sounds[1].file_name, "TUNE.XMI");
    EXPECT_EQ(sounds[0].position.x, 1e37f);
    EXPECT_EQ(sounds[0].flags, 1);
    EXPECT_EQ(sounds[0].volume, 1.0f);
    EXPECT_EQ(sounds[0].falloff_radius, 0.5f);
    wpr_preload_sounds(nullptr, stand_in_sound_register);
}

TEST_F(resources, gzip_stream_at_an_offset)
{
    write_file("PACK.BIN", "0123456789");
    // Opening for writing at offset 10 keeps the 10 bytes before it, where a plain "wb" would
    // empty the file. Reading needs the same offset, as nothing in the file marks where the stream
    // starts.
    gzFile gz = gzopen_at("PACK.BIN", "wb", 10);
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, "hello", 5);
    gzclose(gz);
    const bytes whole = read_file_bytes("PACK.BIN");
    EXPECT_EQ(std::string(whole.begin(), whole.begin() + 10), "0123456789");
    gz = gzopen_at("pack.bin", "rb", 10);
    ASSERT_NE(gz, nullptr);
    char buffer[8] = {};
    // Asks for 8 bytes and gets the 5 there are; the zeroed buffer supplies the NUL for the
    // comparison below.
    EXPECT_EQ(gzread(gz, buffer, sizeof buffer), 5);
    gzclose(gz);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(gzopen_at("NONE.BIN", "rb", 0), nullptr);
}

}  // namespace
