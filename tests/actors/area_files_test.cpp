// Path-finding area files: the header and map written byte for byte, read
// back, and the damaged, outdated or stale files the reader meets.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "actors/pathfind/mapman.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "world/rooms/room.h"

namespace {

// Checks the area files from both sides: small_area builds an area in memory whose written form
// must equal small_header and a four-byte map, and write_damaged puts the same files on disk with
// one text changed, for the reader to refuse. The area, the header text and the map bytes describe
// the same thing, so a change to one needs the others changed too. This helper replaces the first
// occurrence only and fails the test when the text isn't there, so a damage case can't pass on an
// undamaged header.
std::string replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A one-plane, one-room area of a 3 x 2 map.
mapman_area* small_area(const char* name, room* r)
{
    // Value-initialised, so the fields not set below, such as skip[1] and room_lo_cell, are the
    // zeros small_header shows. The caller frees the area with mapman_area_free.
    auto* a = new mapman_area{};
    std::strcpy(a->name, name);
    a->ground_dist = 0.5f;
    a->skip[0] = 0.15f;
    a->skip[2] = 0.15f;
    a->num_planes = 1;
    a->wall_dist[0] = 0.5f;
    a->hole_dilation[0] = 4;
    a->org_point = {1, 0.5f, -2};
    a->lo_point[0] = {0.7f, 0, -2.15f};
    a->hi_point[0] = {1.3f, 10, -1.85f};
    a->org_cell[0] = 1;
    a->org_cell[1] = 0;
    a->lo_cell[0][0] = 0;
    a->lo_cell[0][1] = 0;
    // The high cell is inclusive: columns 0 to 2 and rows 0 to 1 make the 3 x 2 map allocated
    // below.
    a->hi_cell[0][0] = 2;
    a->hi_cell[0][1] = 1;
    a->num_rooms = 1;
    a->rooms[0] = r;
    a->room_lo_point[0][0] = a->lo_point[0];
    a->room_hi_point[0][0] = a->hi_point[0];
    a->room_hi_cell[0][0][0] = 2;
    a->room_hi_cell[0][0][1] = 1;
    a->map = alloc_pmap(3, 2);
    // Two cells share a byte, the first in the low nibble: 1 and 7 give 0x71, 3 alone gives 0x03.
    // In the second row the two unset cells give 0x00 and the 5 gives 0x05.
    pmap_set_cell(a->map, 0, 0, 1);
    pmap_set_cell(a->map, 1, 0, 7);
    pmap_set_cell(a->map, 2, 0, 3);
    pmap_set_cell(a->map, 2, 1, 5);
    return a;
}

const char* const small_header = "version: 5\r\n"
                                 "area_name: SMALL\r\n"
                                 "ground_dist: 0.500000\r\n"
                                 "skip: 0.150000 0.000000 0.150000\r\n"
                                 "num_planes: 1\r\n"
                                 "plane: 0\r\n"
                                 "wall_dist: 0.500000\r\n"
                                 "hole_dilation: 4\r\n"
                                 "org_point: 1.000000 0.500000 -2.000000\r\n"
                                 "plane: 0\r\n"
                                 "lo_point: 0.700000 0.000000 -2.150000\r\n"
                                 "hi_point: 1.300000 10.000000 -1.850000\r\n"
                                 "org_cell: 1 0\r\n"
                                 "plane: 0\r\n"
                                 "lo_cell: 0 0\r\n"
                                 "hi_cell: 2 1\r\n"
                                 "num_rooms: 1\r\n"
                                 "room_list: ROOMA\r\n"
                                 "plane: 0\r\n"
                                 "room_lo_point: 0.700000 0.000000 -2.150000\r\n"
                                 "room_hi_point: 1.300000 10.000000 -1.850000\r\n"
                                 "room_lo_cell: 0 0\r\n"
                                 "room_hi_cell: 2 1\r\n"
                                 "map_size: 3 2\r\n"
                                 "eof\r\n";

class area_files : public actors_test {
protected:
    void TearDown() override
    {
        // The areas point to rooms, so they go before the base class frees the room list.
        mapman_free_areas();
        actors_test::TearDown();
    }

    // SMALL.hdr with one text replaced by another, and its map.
    void write_damaged(const std::string& from, const std::string& to)
    {
        write_file("SMALL.hdr", replace(small_header, from, to));
        // The explicit length is needed because the third byte is NUL, where a plain C string
        // would end.
        write_file("SMALL.map", std::string("\x71\x03\x00\x05", 4));
    }
};

TEST_F(area_files, the_header_and_map_are_written_byte_for_byte_and_read_back)
{
    mapman_area* a = small_area("SMALL", room_);
    write_area(a);
    EXPECT_EQ(read_file("SMALL.hdr"), small_header);
    // Odd width 3: two bytes a row, the last high nibble unused.
    EXPECT_EQ(read_file("SMALL.map"), std::string("\x71\x03\x00\x05", 4));

    mapman_area* b = mapman_read_area("SMALL");
    ASSERT_NE(b, nullptr);
    // The file holds only the room's name; the reader has to find the loaded room again by it.
    EXPECT_EQ(b->rooms[0], room_);
    EXPECT_EQ(b->map->width, 3);
    EXPECT_EQ(b->map->height, 2);
    EXPECT_EQ(pmap_get_cell(b->map, 1, 0), 7);
    EXPECT_EQ(pmap_get_cell(b->map, 2, 1), 5);
    EXPECT_FLOAT_EQ(b->org_point.z, -2.0f);
    EXPECT_EQ(b->hi_cell[0][0], 2);
    // Written again, the files are the same.
    std::filesystem::remove("SMALL.hdr");
    // With the header removed first, the comparison below can only pass on a file written from the
    // area that was read, which shows that nothing was lost on the way.
    write_area(b);
    EXPECT_EQ(read_file("SMALL.hdr"), small_header);
    // Both areas belong to the test: the one built by hand and the one the reader returned.
    mapman_area_free(a);
    mapman_area_free(b);
}

TEST_F(area_files, a_header_with_line_feeds_alone_reads_too)
{
    std::string text = small_header;
    // Each pass erases one CR and leaves its LF, so the search runs out when no pair is left.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    write_file("SMALL.hdr", text);
    write_file("SMALL.map", std::string("\x71\x03\x00\x05", 4));
    mapman_area* b = mapman_read_area("SMALL");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pmap_get_cell(b->map, 0, 0), 1);
    mapman_area_free(b);
}

TEST_F(area_files, missing_or_outdated_headers_give_no_area)
{
    // No header, an older version and a first line without a version all give null instead of a
    // fatal error, unlike the damage in the next test.
    EXPECT_EQ(mapman_read_area("NONE"), nullptr);
    write_damaged("version: 5", "version: 4");
    EXPECT_EQ(mapman_read_area("SMALL"), nullptr);
    write_damaged("version: 5", "");
    EXPECT_EQ(mapman_read_area("SMALL"), nullptr);
}

TEST_F(area_files, damaged_headers_and_maps_are_fatal)
{
    struct damage {
        std::string from;
        // A std::string because one case carries a NUL byte, which a C string could not hold.
        std::string to;
        // The full expected text. For the 5000-letter name the quoted part is cut to 255
        // characters before the file and line are added, so the place survives. In the last case a
        // 3 x 3 map needs 3 rows of 2 bytes, 6 in all, while the map file holds 4.
        std::string message;
    };
    // Each names the header and the line read last, or the map file.
    const damage cases[] = {
        {"area_name: SMALL", "area_name: OTHER", "a_n:(OTHER) (SMALL)\nfile SMALL.hdr line 2"},
        {"ground_dist: 0.500000", "ground_dist: x", "mra: can't read ground_dist\nfile SMALL.hdr line 3"},
        {"skip: 0.150000 0.000000 0.150000", "skip: 0.15 0", "mra: can't read skip\nfile SMALL.hdr line 4"},
        {"skip: 0.150000 0.000000 0.150000", "skip: 0 0 0.15", "mra: can't read skip\nfile SMALL.hdr line 4"},
        {"num_planes: 1", "num_planes: 8", "mra: can't read num_planes\nfile SMALL.hdr line 5"},
        {"num_planes: 1", "num_planes: 0", "mra: can't read num_planes\nfile SMALL.hdr line 5"},
        {"wall_dist: 0.500000", "wall_dist:", "mra: can't read wall_dist\nfile SMALL.hdr line 7"},
        {"hole_dilation: 4", "hole_dilation: 99999999999", "mra: can't read hole dilation\nfile SMALL.hdr line 8"},
        {"org_point: 1.000000 0.500000 -2.000000", "org_point: 1 2",
         "mra: can't read org_point\nfile SMALL.hdr line 9"},
        {"lo_point: 0.700000 0.000000 -2.150000", "hi_point: 0 0 0",
         "mra: Can't read lo_point\nfile SMALL.hdr line 11"},
        {"org_cell: 1 0", "org_cell 1 0", "mra: Can't read org_cell\nfile SMALL.hdr line 13"},
        {"plane: 0\r\nlo_cell", "plane: 1\r\nlo_cell", "mra: plane out of sync\nfile SMALL.hdr line 14"},
        {"hi_cell: 2 1", "hi_cell: 2", "mra: Can't read hi_cell\nfile SMALL.hdr line 16"},
        {"num_rooms: 1", "num_rooms: 9", "mra: Can't read num_rooms\nfile SMALL.hdr line 17"},
        {"room_list: ROOMA", "room_list: ROOMAROOMA", "mra: Can't read room_list\nfile SMALL.hdr line 18"},
        {"room_list: ROOMA", "room_list: GONE", "mra: Can't find room 'GONE'\nfile SMALL.hdr line 18"},
        {"room_list: ROOMA", "room_list: G\x1b[2JONE",
         "mra: Can't find room 'G\\x1b[2JONE'\nfile SMALL.hdr line 18"},
        {"room_lo_cell: 0 0", "room_lo_cell: 0 z", "mra: can't read room_lo_cell\nfile SMALL.hdr line 22"},
        {"room_hi_point: 1.300000 10.000000 -1.850000", "",
         "mra: can't read room_hi_point\nfile SMALL.hdr line 21"},
        {"map_size: 3 2", "map_size: 3", "mra: can't read map_size\nfile SMALL.hdr line 24"},
        {"map_size: 3 2", "map_size: -3 2", "mra: can't read map_size\nfile SMALL.hdr line 24"},
        {"map_size: 3 2", "map_size: 40000 2", "mra: can't read map_size\nfile SMALL.hdr line 24"},
        {"map_size: 3 2", "map_size: 20000 20000", "mra: can't read map_size\nfile SMALL.hdr line 24"},
        {"map_size: 3 2\r\neof\r\n", "", "mra: can't read map_size\nfile SMALL.hdr line 23"},
        // A value is read as text up to a NUL: the line is refused whole.
        {"ground_dist: 0.500000", "ground_dist: 0.5" + std::string(1, '\0') + "x",
         "ERROR: a NUL byte in the line \"ground_dist: 0.5\\x00x\"\nfile SMALL.hdr line 3"},
        // A long quote is cut, never the place after it.
        {"area_name: SMALL", "area_name: " + std::string(5000, 'S'),
         ("a_n:(" + std::string(5000, 'S') + ") (SMALL)").substr(0, 255) + "\nfile SMALL.hdr line 2"},
        // A map block larger than the map file holds.
        {"map_size: 3 2", "map_size: 3 3", "mra: Can't read map data\nfile SMALL.map"},
    };
    for (const damage& d : cases) {
        // Names the failing case in the test output; the new text is cut to 40 characters because
        // one of them is thousands long.
        SCOPED_TRACE(d.from + " -> " + d.to.substr(0, 40));
        write_damaged(d.from, d.to);
        EXPECT_FATAL(mapman_read_area("SMALL"), d.message);
    }
    // An empty text is found at position 0 and replaced by nothing, so this writes the undamaged
    // pair. With the map then removed, the missing map is the only thing left to fail.
    write_damaged("", "");
    std::filesystem::remove("SMALL.map");
    EXPECT_FATAL(mapman_read_area("SMALL"), "mra: Can't open file 'SMALL.map'!");
}

TEST_F(area_files, names_that_would_leave_the_folder_are_fatal)
{
    // Backslashes and drive colons are refused on every host, not only where they separate paths.
    EXPECT_FATAL(mapman_read_area("..\\X"), "mapman_read_area: Invalid area name '..\\X'!");
    EXPECT_FATAL(mapman_read_area("C:X"), "mapman_read_area: Invalid area name 'C:X'!");
    mapman_area* a = small_area("SMALL", room_);
    // The rest of the area is valid, so only the name can cause the refusal. The writer checks it
    // as the reader does.
    std::strcpy(a->name, "../X");
    EXPECT_FATAL(write_area(a), "write_area: Invalid area name '../X'!");
    mapman_area_free(a);
}

TEST_F(area_files, rewriting_removes_the_stale_compressed_copies)
{
    // Compressed copies left from an earlier area would no longer match the new files, so writing
    // has to remove both.
    write_file("SMALL.HD_", "stale");
    write_file("SMALL.MA_", "stale");
    mapman_area* a = small_area("SMALL", room_);
    write_area(a);
    EXPECT_FALSE(std::filesystem::exists("SMALL.HD_"));
    EXPECT_FALSE(std::filesystem::exists("SMALL.MA_"));
    mapman_area_free(a);
}

TEST_F(area_files, a_failed_write_leaves_no_partial_files)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // SMALL.map stands for a full disk: every write to it fails.
    std::filesystem::remove("SMALL.map");
    // Writes through the link reach the device, which fails them with a disk-full error. The name
    // has to be free before the link can be made, as an earlier test may have left a real map
    // there.
    std::filesystem::create_symlink("/dev/full", "SMALL.map");
    mapman_area* a = small_area("SMALL", room_);
    testing::internal::CaptureStdout();
    // A failed write is logged and the call returns, unlike the invalid name above, which is
    // fatal; the message is therefore looked for in the captured output.
    write_area(a);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("write_area: Can't write file 'SMALL.map'!"), std::string::npos) << log;
    // The header goes too, though only the map failed: a header without its map would be fatal to
    // the next reader.
    EXPECT_FALSE(std::filesystem::exists("SMALL.hdr"));
    // Asks about the link itself; exists() would follow it to the device.
    EXPECT_FALSE(std::filesystem::is_symlink("SMALL.map"));
    mapman_area_free(a);
}

}  // namespace
