// The host-file device H: through its trapped entries: open, get, put,
// close, status, directory listings, and names that must not leave the
// device's folder.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/os/host_device.h"
#include "emulator/pc/pc_side.h"
#include "host/data_files.h"
#include "tests/emulator/emu_test_support.h"
#include "tests/support/child_run.h"
#include "tests/support/test_files.h"

using namespace emu;

namespace {

constexpr int OPEN = 0xEF4C, GET = 0xEFD6, PUT = 0xF010, STATUS = 0xF028, CLOSE = 0xF02B;
constexpr int NAME_BUFFER = 0x0600;

// Calls a trapped entry with JSR, A holding `a`; returns the status in Y.
uint8_t call(int entry, uint8_t a = 0)
{
    memory.mem[entry] = 0xFF;
    const uint8_t program[] = {0xA9, a, 0x20, uint8_t(entry), uint8_t(entry >> 8), 0xEA};
    std::copy(std::begin(program), std::end(program), memory.mem + 0x2000);
    emu_test::cpu_run_from(0x2000, 0x2005);
    EXPECT_EQ(cpu_regs.PC, 0x2005);
    EXPECT_EQ(cpu_regs.N & 0x80, cpu_regs.Y & 0x80);
    return cpu_regs.Y;
}

void request(int iocb, int unit, const char* name, uint8_t mode)
{
    memory.mem[0x2E] = uint8_t(iocb * 16);
    memory.mem[0x21] = uint8_t(unit);
    memory.mem[0x2A] = mode;
    std::memcpy(memory.mem + NAME_BUFFER, name, std::strlen(name));
    memory.mem[NAME_BUFFER + std::strlen(name)] = 0x9B;
    memory.mem[0x24] = uint8_t(NAME_BUFFER);
    memory.mem[0x25] = uint8_t(NAME_BUFFER >> 8);
}

uint8_t open(int iocb, const char* name, uint8_t mode, int unit = 0)
{
    request(iocb, unit, name, mode);
    return call(OPEN);
}

// Every byte until the end of the file (status 136).
std::vector<uint8_t> get_all(int iocb)
{
    memory.mem[0x2E] = uint8_t(iocb * 16);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 10000; ++i) {
        const uint8_t status = call(GET);
        if (status != 1) {
            EXPECT_EQ(status, 136);
            break;
        }
        bytes.push_back(cpu_regs.A);
    }
    return bytes;
}

class HostDevice : public testing::Test {
protected:
    void SetUp() override
    {
        emu_test::machine_fresh();
        std::filesystem::create_directories(HDEV_FOLDER);
    }
    void TearDown() override { hdev_reset(); }
};

}  // namespace

TEST_F(HostDevice, ReadsAFileByteForByteInBinary)
{
    write_file("host/game.dat", std::string("A\n\x9b"
                                            "Z",
                                            4));
    EXPECT_EQ(open(1, "H:GAME.DAT", 4), 1);
    EXPECT_EQ(get_all(1), (std::vector<uint8_t>{'A', 0x0A, 0x9B, 'Z'}));
    // Past the end the status stays 136 with N set.
    EXPECT_EQ(call(GET), 136);
    EXPECT_EQ(call(CLOSE), 1);
    EXPECT_EQ(call(GET), 163);
}

TEST_F(HostDevice, WritesAFileThroughPut)
{
    EXPECT_EQ(open(2, "H1:NOTES.TXT", 8), 1);
    for (uint8_t c : {uint8_t('H'), uint8_t('I'), uint8_t(0x9B)})
        EXPECT_EQ(call(PUT, c), 1);
    EXPECT_EQ(call(CLOSE), 1);
    // Unit 1 has no folder of its own: it writes into the device's folder.
    EXPECT_EQ(read_file("host/notes.txt"), "HI\x9b");
}

// H: keeps to a folder of its own under the current folder: what lies
// beside it (the game's data, the player's files and settings) cannot be
// reached, and the folder starts with host.txt from the current folder,
// else from the data folder, and keeps the guest's own copy after that.
TEST_F(HostDevice, KeepsToItsOwnFolderSeededWithHostTxt)
{
    std::filesystem::create_directories("own/data");
    current_folder inside("own");
    write_file("data/host.txt", "FROM DATA");
    write_file("main.wpr", "GAME DATA");
    const struct {
        const char* beside;  // host.txt of the current folder (null: none)
        const char* kept;    // host/host.txt before (null: none)
        const char* seeded;
    } cases[] = {
        {nullptr, nullptr, "FROM DATA"},
        {"BESIDE", nullptr, "BESIDE"},
        {"BESIDE", "GUEST'S", "GUEST'S"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(HDEV_FOLDER);
        std::filesystem::remove("host.txt");
        if (c.beside)
            write_file("host.txt", c.beside);
        if (c.kept) {
            std::filesystem::create_directory(HDEV_FOLDER);
            write_file("host/host.txt", c.kept);
        }
        ASSERT_TRUE(hdev_folder_prepare(std::filesystem::absolute("data").string()));
        EXPECT_EQ(open(1, "H:HOST.TXT", 4), 1) << c.seeded;
        const std::vector<uint8_t> text = get_all(1);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.seeded);
    }
    EXPECT_EQ(open(2, "H:MAIN.WPR", 8), 1);
    EXPECT_EQ(call(PUT, 'X'), 1);
    EXPECT_EQ(call(CLOSE), 1);
    EXPECT_EQ(read_file("host/main.wpr"), "X");
    EXPECT_EQ(read_file("main.wpr"), "GAME DATA");
    EXPECT_EQ(read_file("host.txt"), "BESIDE");
}

// The first start copies host.txt from the installed data as a file its
// user may write, whatever the installed file's mode. A copy that cannot
// be made (a full disk, a folder its user may not write) is named on
// standard error with its reason and leaves no cut copy behind, so that
// a later start copies it whole.
TEST_F(HostDevice, TheSeedIsCopiedWholeAndWritableOrNamedOnStandardError)
{
    namespace fs = std::filesystem;
    temp_directory scratch;
    // The other user reaches the installed file as anyone may.
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories("installed");
    fs::create_directories("user");
    write_file("installed/host.txt", "HELLO FROM THE PC\n");
    fs::permissions("installed/host.txt",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string installed = fs::absolute("installed").string();
    current_folder inside("user");
    const struct {
        const char* name;
        child_conditions conditions;
        bool read_only_folder;
        const char* reason;
    } cases[] = {
        {"a full disk", {.file_size_limit = 4}, false, "File too large"},
        {"a folder its user may not write", {.other_user = true}, true, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(HDEV_FOLDER);
        fs::create_directory(HDEV_FOLDER);
        if (c.read_only_folder)
            fs::permissions(HDEV_FOLDER, fs::perms::owner_write, fs::perm_options::remove);
        const child_result run = run_in_child(c.conditions, [&installed] {
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
            return hdev_folder_prepare(installed) ? 0 : 1;
        });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output,
                  "H: cannot copy '" + installed + "/host.txt' to 'host/host.txt': " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status("host/host.txt")));
        fs::permissions(HDEV_FOLDER, fs::perms::owner_all, fs::perm_options::add);
    }
    ASSERT_TRUE(hdev_folder_prepare(installed));
    EXPECT_EQ(read_file("host/host.txt"), "HELLO FROM THE PC\n");
    EXPECT_NE(fs::status("host/host.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

namespace {

// Runs a script of H: requests on block 1 and gives their statuses, a
// run of puts with one status shown once: "wNAME" opens H:NAME for
// writing, "pN" puts N bytes 'A', "g" gets, "c" closes.
std::string run_requests(const std::string& script)
{
    std::string statuses;
    std::istringstream steps(script);
    for (std::string step; steps >> step;) {
        const std::string arg = step.substr(1);
        if (step[0] == 'w') {
            statuses += " open " + std::to_string(open(1, ("H:" + arg).c_str(), 8));
        } else if (step[0] == 'p') {
            statuses += " put";
            std::string last;
            for (int i = 0; i < std::stoi(arg); ++i) {
                const std::string status = std::to_string(call(PUT, 'A'));
                if (status != last)
                    statuses += " " + status;
                last = status;
            }
        } else {
            statuses += (step[0] == 'g' ? " get " : " close ") + std::to_string(call(step[0] == 'g' ? GET : CLOSE));
        }
    }
    return statuses.substr(1);
}

}  // namespace

// Bytes that cannot be written (a full disk) are never reported as
// written: the put whose bytes are lost, every put after it and the close
// give status 144, and the slot is free after the close; the file keeps
// what reached the disk. An open that closes a file still being written
// gives 144 when that file lost bytes. A get on a file being written has
// nothing to read and loses nothing. A listing that cannot be made whole
// is not opened.
TEST_F(HostDevice, BytesThatCannotBeWrittenGiveADeviceError)
{
    temp_directory scratch;
    std::filesystem::create_directories(HDEV_FOLDER);
    const struct {
        const char* name;
        long limit;  // bytes a file may grow to, -1: no limit
        const char* script;
        const char* statuses;
        std::vector<std::pair<const char*, long>> sizes;  // -1: no such file
    } cases[] = {
        {"a line, lost at the close", 0, "wA p6 c p1", "open 1 put 1 close 144 put 163", {{"a", 0}}},
        {"bytes lost at a put", 100, "wA p10000 c p1", "open 1 put 1 144 close 144 put 163", {{"a", 100}}},
        {"room for all", -1, "wA p10000 c p1", "open 1 put 1 close 1 put 163", {{"a", 10000}}},
        {"bytes lost at the close an open makes", 4096, "wA p5000 wB c wB p5 c",
         "open 1 put 1 open 144 close 1 open 1 put 1 close 1", {{"a", 4096}, {"b", 5}}},
        {"an open after whole bytes", -1, "wA p5000 wB p5 c", "open 1 put 1 open 1 put 1 close 1",
         {{"a", 5000}, {"b", 5}}},
        {"a get on a file being written", -1, "wA p5 g p5 c", "open 1 put 1 get 136 put 1 close 1", {{"a", 10}}},
        {"a get after bytes lost", 100, "wA p10000 g p1 c", "open 1 put 1 144 get 136 put 144 close 144",
         {{"a", 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(HDEV_FOLDER);
        std::filesystem::create_directories(HDEV_FOLDER);
        const child_result run = run_in_child({.file_size_limit = c.limit}, [&c] {
            std::printf("%s", run_requests(c.script).c_str());
            return 0;
        });
        EXPECT_EQ(run.output, c.statuses);
        for (const auto& [name, size] : c.sizes) {
            std::error_code error;
            const uintmax_t found = std::filesystem::file_size(std::string("host/") + name, error);
            EXPECT_EQ(error ? -1 : long(found), size) << name;
        }
    }
    write_file("host/vantu.txt", "A");
    const child_result listing = run_in_child({.file_size_limit = 0}, [] {
        std::printf("%d", open(3, "H:*.*", 6));
        return 0;
    });
    EXPECT_EQ(listing.output, "163");
    // The file becomes an image (a disk attached) and is closed then,
    // its bytes lost: the guest's own close still says so.
    const child_result attached = run_in_child({.file_size_limit = 0}, [] {
        std::string statuses = std::to_string(open(1, "H:VANTU.TXT", 8));
        statuses += " " + std::to_string(call(PUT, 'A'));
        drive_attach("host/vantu.txt", 0);
        memory.mem[0x2E] = 0x10;
        statuses += " " + std::to_string(call(CLOSE));
        statuses += " " + std::to_string(call(CLOSE));
        std::printf("%s", statuses.c_str());
        return 0;
    });
    EXPECT_EQ(attached.output, "1 1 144 1");
}

// A file opened for writing that then becomes an image (a disk attached
// to a drive, under any case of its name) takes no more bytes through the
// earlier handle.
TEST_F(HostDevice, AHandleOpenedBeforeAnAttachWritesNoMore)
{
    for (const char* attached : {"host/game.dat", "HOST/Game.DAT"}) {
        hdev_reset();
        EXPECT_EQ(open(1, "H:GAME.DAT", 8), 1);
        EXPECT_EQ(call(PUT, 'A'), 1);
        drive_attach(attached, 0);
        memory.mem[0x2E] = 0x10;
        EXPECT_EQ(call(PUT, 'B'), 163) << attached;
        EXPECT_EQ(call(CLOSE), 1);
        EXPECT_EQ(read_file("host/game.dat"), "A") << attached;
        // Another file open for writing at the same time goes on.
        EXPECT_EQ(open(2, "H:OTHER.DAT", 8), 1);
        drive_attach(attached, 1);
        EXPECT_EQ(call(PUT, 'C'), 1);
        EXPECT_EQ(call(CLOSE), 1);
        EXPECT_EQ(read_file("host/other.dat"), "C");
    }
}

// A file a guest's slot is writing, then loaded (a disk attached, a file
// the monitor's L loads), holds the slot's bytes when it is read: the
// slot is closed first.
TEST_F(HostDevice, AnImageIsReadWithTheBytesItsWriterPut)
{
    const std::string sector(128, 'S');
    const struct {
        const char* name;
        void (*load)();
        void (*check)(const std::string& sector);
    } cases[] = {
        {"a disk", [] { drive_attach("host/image.dat", 0); },
         [](const std::string&) { EXPECT_EQ(disk_drives.drive_table[0].sector_count, 2); }},
        {"the monitor's L",
         [] {
             emu_test::pc_headless();
             emu_test::monitor_dialogue("L host/image.dat 5000\nx\n");
         },
         [](const std::string& sector) {
             EXPECT_EQ(std::string(memory.mem + 0x5000, memory.mem + 0x5080), sector);
         }},
    };
    for (const auto& c : cases) {
        hdev_reset();
        disk_drives_reset();
        EXPECT_EQ(open(1, "H:IMAGE.DAT", 8), 1) << c.name;
        for (int i = 0; i < 2 * 128; ++i)
            call(PUT, 'S');
        c.load();
        c.check(sector);
        EXPECT_EQ(read_file("host/image.dat"), sector + sector) << c.name;
        memory.mem[0x2E] = 0x10;
        EXPECT_EQ(call(PUT, 'B'), 163) << c.name;
    }
}

TEST_F(HostDevice, ListsMatchingFilesAsLines)
{
    std::filesystem::create_directories("listing/dir.dat");
    hdev_set_dir(0, "listing");
    for (const char* name : {"b.dat", "a.dat", "c.txt", "game.dat"})
        write_file(std::string("listing/") + name, "x");
    EXPECT_EQ(open(3, "H:*.DAT", 6), 1);
    const std::vector<uint8_t> listing = get_all(3);
    EXPECT_EQ(std::string(listing.begin(), listing.end()), "A.DAT\x9b"
                                                           "B.DAT\x9b"
                                                           "GAME.DAT\x9b");
    EXPECT_EQ(open(3, "H:**", 7), 1);
    EXPECT_EQ(get_all(3).size(), std::string("A.DAT\x9b"
                                             "B.DAT\x9b"
                                             "C.TXT\x9b"
                                             "GAME.DAT\x9b")
                                     .size());
}

TEST_F(HostDevice, PatternMatch)
{
    struct match_case {
        const char *pattern, *name;
        bool match;
    };
    const match_case cases[] = {
        {"*.dat", "GAME.DAT", true},
        {"*.DAT", "game.dat", true},
        {"*.DAT", "GAME.TXT", false},
        {"G?ME.*", "GAME.DAT", true},
        {"GAME.DA?", "GAME.DAT", true},
        {"GAME", "GAME.DAT", false},
        {"**", "ANY.THING", true},
        {"*", "GAME", true},
        {"A*", "BA", false},
    };
    for (const match_case& c : cases)
        EXPECT_EQ(hdev_pattern_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(HostDevice, RequestsWithoutAFileOrBlock)
{
    memory.mem[0x2E] = 0x10;
    EXPECT_EQ(call(GET), 163);
    EXPECT_EQ(call(PUT, 'x'), 163);
    EXPECT_EQ(call(STATUS), 146);
    EXPECT_EQ(open(1, "H:GAME.DAT", 5), 163);
    EXPECT_EQ(open(1, "H:MISSING.DAT", 4), 170);
    write_file("host/game.dat", "x");
    EXPECT_EQ(open(1, "H9:GAME.DAT", 4, 9), 170);
    request(8, 0, "H:GAME.DAT", 4);
    EXPECT_EQ(call(OPEN), 163);
    EXPECT_EQ(call(CLOSE), 163);
}

TEST_F(HostDevice, EveryTrapMarksTheDeviceTable)
{
    memory.mem[0x031D] = 'C';
    call(STATUS);
    EXPECT_EQ(memory.mem[0x031D], 'H');
    memory.mem[0x031D] = 'C';
    call(0xE44C);
    EXPECT_EQ(memory.mem[0x031D], 'H');
}

TEST_F(HostDevice, NamesStayInTheDevicesFolder)
{
    std::filesystem::create_directory("hfolder");
    std::filesystem::create_directory("hfolder/sub");
    write_file("hfolder/os.obj", "OS");
    write_file("hfolder/m.bin", "RAM");
    write_file("hfolder/joy.cfg", "1 2 3 4");
    write_file("outside.txt", "secret");
    write_file("hfolder/.hidden", "h");
    hdev_set_dir(0, "hfolder");

    struct escape_case {
        const char* name;
        uint8_t mode;
        uint8_t status;
    };
    const escape_case cases[] = {
        {"H:..", 4, 170},
        {"H:...", 4, 170},
        {"H:../OUTSIDE.TXT", 4, 170},
        {"H:..OUTSIDE.TXT", 4, 170},
        {"H:/ETC/PASSWD", 4, 170},
        {"H:.HIDDEN", 4, 170},
        {"H:SUB", 4, 170},
        {"H:", 8, 170},
        {"H:*.TXT", 4, 170},
        {"H:OS.OBJ", 8, 170},
        {"H:M.BIN", 8, 170},
        {"H:JOY.CFG", 8, 170},
        {"H:..", 8, 170},
        {"H:.NEW", 8, 170},
        {"H:OS.OBJ", 4, 1},
    };
    for (const escape_case& c : cases) {
        EXPECT_EQ(open(1, c.name, c.mode), c.status) << c.name << " mode " << int(c.mode);
        call(CLOSE);
    }
    EXPECT_EQ(read_file("hfolder/os.obj"), "OS");
    EXPECT_EQ(read_file("hfolder/m.bin"), "RAM");
    EXPECT_EQ(read_file("hfolder/joy.cfg"), "1 2 3 4");
    EXPECT_EQ(read_file("outside.txt"), "secret");
    EXPECT_FALSE(std::filesystem::exists("hfolder/.new"));

    // A blank unit uses the device's folder, never the root.
    hdev_set_dir(4, "        ");
    write_file("hfolder/unit.txt", "U");
    EXPECT_EQ(open(1, "H4:UNIT.TXT", 4, 4), 1);
    EXPECT_EQ(get_all(1), std::vector<uint8_t>{'U'});
    EXPECT_EQ(hdev_path(4, "passwd", false), std::optional<std::string>("hfolder/passwd"));
    EXPECT_EQ(hdev_path(0, "a/b", false), std::nullopt);
    EXPECT_EQ(hdev_path(0, "a\\b", false), std::nullopt);
    // The emulator's own names are refused under any case.
    EXPECT_EQ(hdev_path(0, "OS.OBJ", true), std::nullopt);
    EXPECT_EQ(hdev_path(0, "Joy.Cfg", true), std::nullopt);
}

TEST_F(HostDevice, ImagesTheEmulatorLoadedCannotBeReplaced)
{
    std::filesystem::create_directory("hfolder");
    write_file("hfolder/vurda.bin", "BIN");
    write_file("hfolder/game.atr", std::string(16 + 128 * 4, 'D'));
    write_file("hfolder/loaded.dat", "LOAD");
    write_file("hfolder/other.atr", "OTHER");
    write_file("hfolder/case.atr", "CASE");
    write_file("hfolder/cased.dat", "CASED");
    write_file("hfolder/UPPER.ATR", "UPPER");
    hdev_set_dir(0, "hfolder");
    // Disks attached under other spellings of their paths (other cases
    // included), files the monitor loaded into memory.
    drive_attach("./hfolder/../hfolder/game.atr", 1);
    drive_attach("HFOLDER/Case.ATR", 2);
    drive_attach("hfolder/upper.atr", 3);
    emu_test::pc_headless();
    emu_test::monitor_dialogue("L hfolder/loaded.dat 5000\nL HFolder/CASED.DAT 6000\nx\n");
    EXPECT_EQ(std::string(memory.mem + 0x5000, memory.mem + 0x5004), "LOAD");
    EXPECT_EQ(std::string(memory.mem + 0x6000, memory.mem + 0x6005), "CASED");

    const struct {
        const char* name;
        uint8_t mode;
        uint8_t status;
    } cases[] = {
        {"H:VURDA.BIN", 8, 170},
        {"H:GAME.ATR", 8, 170},
        {"H:LOADED.DAT", 8, 170},
        {"H:CASE.ATR", 8, 170},
        {"H:CASED.DAT", 8, 170},
        {"H:GAME.ATR", 4, 1},
        {"H:OTHER.ATR", 8, 1},
        // A new upper.atr would take the place of UPPER.ATR, which the
        // drive finds by that name.
        {"H:UPPER.ATR", 8, 170},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(open(1, c.name, c.mode), c.status) << c.name << " mode " << int(c.mode);
        call(CLOSE);
    }
    EXPECT_EQ(read_file("hfolder/vurda.bin"), "BIN");
    EXPECT_EQ(read_file("hfolder/game.atr"), std::string(16 + 128 * 4, 'D'));
    EXPECT_EQ(read_file("hfolder/loaded.dat"), "LOAD");
    EXPECT_EQ(read_file("hfolder/case.atr"), "CASE");
    EXPECT_EQ(read_file("hfolder/cased.dat"), "CASED");
    EXPECT_FALSE(file_exists("hfolder/upper.atr"));
    EXPECT_EQ(read_file("hfolder/other.atr"), "");
    // Nothing is protected after a reset but the emulator's own names.
    hdev_reset();
    hdev_set_dir(0, "hfolder");
    EXPECT_NE(hdev_path(0, "game.atr", true), std::nullopt);
    EXPECT_EQ(hdev_path(0, "vurda.bin", true), std::nullopt);
}

// A symbolic link in the device's folder may be read but is never written
// through: not to a file beside the folder, nor to make a file elsewhere.
TEST_F(HostDevice, NeverWritesThroughASymbolicLink)
{
    temp_directory scratch;
    namespace fs = std::filesystem;
    fs::create_directories("run/host");
    fs::create_directory("elsewhere");
    current_folder run("run");
    write_file("vurda.cfg", "SETTINGS");
    write_file("os.obj", "OS");
    fs::create_symlink("../vurda.cfg", "host/cfg");
    fs::create_symlink("../os.obj", "host/image");
    fs::create_symlink("../../elsewhere/new.txt", "host/new.txt");
    fs::create_symlink("..", "host/up");

    const struct {
        const char *guest, *link;
    } links[] = {{"H:CFG", "cfg"}, {"H:IMAGE", "image"}, {"H:NEW.TXT", "new.txt"}, {"H:UP", "up"}};
    for (const auto& l : links) {
        EXPECT_EQ(open(1, l.guest, 8), 170) << l.guest;
        call(PUT, 'X');
        call(CLOSE);
        EXPECT_EQ(hdev_path(0, l.link, true), std::nullopt) << l.link;
    }
    EXPECT_EQ(read_file("vurda.cfg"), "SETTINGS");
    EXPECT_EQ(read_file("os.obj"), "OS");
    EXPECT_FALSE(fs::exists("../elsewhere/new.txt"));
    EXPECT_TRUE(fs::is_symlink("host/cfg"));

    EXPECT_EQ(open(1, "H:CFG", 4), 1);
    const std::vector<uint8_t> text = get_all(1);
    EXPECT_EQ(std::string(text.begin(), text.end()), "SETTINGS");
}

// A file with another name is never written through H:: a hard link in
// the device's folder to a file beside it, to an image the emulator
// loaded from its folder, or to one it loaded from the installed data
// beneath the per-user folder. The emulator's own files are known as the
// files it opened, also when their names lead into the device's folder.
TEST_F(HostDevice, NeverWritesAFileWithAnotherName)
{
    temp_directory scratch;
    namespace fs = std::filesystem;
    fs::create_directories("installed");
    fs::create_directories("user/host");
    fs::copy_file(EMU_DATA_DIR "/os.obj", "installed/os.obj");
    current_folder user("user");
    host_set_data_beneath(fs::absolute("../installed").string());
    fs::copy_file(EMU_DATA_DIR "/m.bin", "m.bin");
    write_file("../outside.txt", "OUTSIDE");
    write_file("host/program.bin", std::string("\xff\xff\x00\x30\x00\x30\x60", 7));
    fs::create_symlink("host/program.bin", "vurda.bin");
    write_file("host/calibration.txt", "1 2 3 4\n");
    fs::create_symlink("host/calibration.txt", "joy.cfg");
    load_rom_ram_images();  // os.obj from beneath, m.bin from here
    load_binary_file();
    joystick_config_read();
    fs::create_hard_link("../outside.txt", "host/hard.txt");
    fs::create_hard_link("m.bin", "host/ram.bin");
    fs::create_hard_link("../installed/os.obj", "host/osln.obj");

    const struct {
        const char *guest, *entry, *file;
    } cases[] = {
        {"H:HARD.TXT", "hard.txt", "../outside.txt"},
        {"H:RAM.BIN", "ram.bin", "m.bin"},
        {"H:OSLN.OBJ", "osln.obj", "../installed/os.obj"},
        {"H:PROGRAM.BIN", "program.bin", "host/program.bin"},
        {"H:CALIBRATION.TXT", "calibration.txt", "host/calibration.txt"},
    };
    for (const auto& c : cases) {
        const std::string before = read_file(c.file);
        EXPECT_EQ(open(1, c.guest, 8), 170) << c.guest;
        call(PUT, 'X');
        call(CLOSE);
        EXPECT_EQ(hdev_path(0, c.entry, true), std::nullopt) << c.entry;
        EXPECT_TRUE(read_file(c.file) == before) << c.guest << " changed " << c.file;
        EXPECT_EQ(open(1, c.guest, 4), 1) << c.guest;  // read, as ever
        call(CLOSE);
    }
    EXPECT_EQ(read_file("../outside.txt"), "OUTSIDE");
    host_set_data_beneath("");
}

// An image the emulator saves anew (the monitor's S writes m.bin, a
// calibration joy.cfg) is a new file: it stays out of the guest's reach
// as the one loaded at the start was, also where a link leads into the
// device's folder, and the link stays.
TEST_F(HostDevice, ImagesSavedAnewStayProtected)
{
    temp_directory scratch;
    namespace fs = std::filesystem;
    fs::create_directories(HDEV_FOLDER);
    fs::copy_file(EMU_DATA_DIR "/os.obj", "os.obj");
    fs::copy_file(EMU_DATA_DIR "/m.bin", "host/ram.bin");
    fs::create_symlink("host/ram.bin", "m.bin");
    write_file("host/calibration.txt", "1 2 3 4\n");
    fs::create_symlink("host/calibration.txt", "joy.cfg");
    emu_test::pc_headless();
    emu_test::machine_fresh();
    load_rom_ram_images();
    joystick_config_read();

    memory.mem[0x0000] = 0x5A;
    EXPECT_EQ(emu_test::monitor_dialogue("S\nx").find("ERROR"), std::string::npos);
    joystick.present = 1;
    io_write(0xD100, 1);
    joy_update();
    io_write(0xD100, 0);
    joy_update();

    const struct {
        const char *guest, *entry, *link;
    } images[] = {{"H:RAM.BIN", "ram.bin", "m.bin"}, {"H:CALIBRATION.TXT", "calibration.txt", "joy.cfg"}};
    for (const auto& image : images) {
        EXPECT_TRUE(fs::is_symlink(image.link)) << image.link;
        const std::string saved = read_file(std::string("host/") + image.entry);
        EXPECT_EQ(open(1, image.guest, 8), 170) << image.guest;
        call(PUT, 'X');
        call(CLOSE);
        EXPECT_EQ(read_file(std::string("host/") + image.entry), saved) << image.guest;
    }
    EXPECT_EQ(read_file_bytes("host/ram.bin")[0], 0x5A);
    EXPECT_NE(read_file("host/calibration.txt"), "1 2 3 4\n");
}

// A save killed before its rename leaves its new file beside the file the
// name stands for; the next start removes it and nothing else.
TEST_F(HostDevice, AKilledSavesNewFileIsRemovedAtTheNextStart)
{
    temp_directory scratch;
    namespace fs = std::filesystem;
    fs::create_directories(HDEV_FOLDER);
    write_file("m.bin", "image");
    write_file("m.bin.new", "cut");
    write_file("host/calibration.txt", "1 2 3 4\n");
    write_file("host/calibration.txt.new", "1 2");
    fs::create_symlink("host/calibration.txt", "joy.cfg");
    write_file("joy.cfg.new", "not the save's");

    hdev_remove_unfinished_save(RAM_IMAGE_FILE);
    hdev_remove_unfinished_save(JOYSTICK_CONFIG_FILE);

    EXPECT_FALSE(fs::exists("m.bin.new"));
    EXPECT_FALSE(fs::exists("host/calibration.txt.new"));
    EXPECT_EQ(read_file("m.bin"), "image");
    EXPECT_EQ(read_file("host/calibration.txt"), "1 2 3 4\n");
    EXPECT_EQ(read_file("joy.cfg.new"), "not the save's");
}

// Names are found without regard to case: a file the player made as
// README.TXT is read and written through H:README.TXT (the name itself
// first when both cases are there), and a new file takes the lower-case
// name. What stands under another case keeps its protection: a link is
// not written through, a folder is not a file.
TEST_F(HostDevice, FindsNamesWithoutRegardToCase)
{
    temp_directory scratch;
    namespace fs = std::filesystem;
    fs::create_directories("host/SUB");
    write_file("outside.txt", "OUTSIDE");
    fs::create_symlink("../outside.txt", "host/LINK.TXT");
    const struct {
        const char* on_disk;  // the file before the open, null: none
        const char* guest;
        uint8_t mode;
        uint8_t status;
        const char* written;  // the file that holds what was put, null: none
    } cases[] = {
        {"README.TXT", "H:README.TXT", 4, 1, nullptr},
        {"Mixed.Dat", "H:mixed.dat", 4, 1, nullptr},
        {"NOTES.TXT", "H:NOTES.TXT", 8, 1, "NOTES.TXT"},
        {"Save.Dat", "H:SAVE.DAT", 8, 1, "Save.Dat"},
        {"both.dat", "H:BOTH.DAT", 8, 1, "both.dat"},
        {nullptr, "H:NEW.TXT", 8, 1, "new.txt"},
        {nullptr, "H:LINK.TXT", 8, 170, nullptr},
        {nullptr, "H:SUB", 4, 170, nullptr},
        {nullptr, "H:SUB", 8, 170, nullptr},
    };
    write_file("host/BOTH.DAT", "UPPER");
    for (const auto& c : cases) {
        if (c.on_disk)
            write_file(std::string("host/") + c.on_disk, "OLD");
        EXPECT_EQ(open(1, c.guest, c.mode), c.status) << c.guest << " mode " << int(c.mode);
        if (c.status == 1 && c.mode == 4) {
            const std::vector<uint8_t> text = get_all(1);
            EXPECT_EQ(std::string(text.begin(), text.end()), "OLD") << c.guest;
        }
        if (c.status == 1 && c.mode == 8) {
            EXPECT_EQ(call(PUT, 'N'), 1) << c.guest;
        }
        call(CLOSE);
        if (c.written) {
            EXPECT_EQ(read_file(std::string("host/") + c.written), "N") << c.guest;
        }
    }
    // One file for each name: no second case was made beside the first.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("host"))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"BOTH.DAT", "LINK.TXT", "Mixed.Dat", "NOTES.TXT", "README.TXT",
                                               "SUB", "Save.Dat", "both.dat", "new.txt"}));
    EXPECT_EQ(read_file("host/BOTH.DAT"), "UPPER");
    EXPECT_EQ(read_file("outside.txt"), "OUTSIDE");
}
