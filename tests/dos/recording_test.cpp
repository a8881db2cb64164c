// Input recordings: a run written and played back gives the same key
// states and frame times; every fault of the file ends in its report.
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "platform/common/common_state.h"
#include "platform/common/exit_landing.h"
#include "platform/common/game_links.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "tests/dos/dos_machine.h"
#include "tests/support/stand_in/dos_deps/dos_deps.h"
#include "tools/writers/recording_writer.h"

namespace {

using key_table = std::array<uint8_t, KEY_CODES>;

key_table snapshot()
{
    key_table table;
    std::memcpy(table.data(), platform_common.key_state_table, KEY_CODES);
    return table;
}

struct frame_input {
    std::vector<uint8_t> bytes;
    float frame_time;
};

const frame_input FRAMES[] = {
    {{}, 0.016f},
    {{0x1E}, 0.020f},
    {{0xE0, 0x4B, 0x9E}, 0.033f},
    {{0xE0, 0xCB}, 0.2f},
};

class RecordingTest : public DosMachine {
protected:
    void SetUp() override
    {
        DosMachine::SetUp();
        timer_init();
        InitKeyboard();
    }
    temp_directory directory;

    // Records FRAMES as the frame step does; returns each frame's states.
    std::vector<key_table> record(const char* name)
    {
        std::vector<key_table> states;
        RecordInit(name);
        for (const frame_input& frame : FRAMES) {
            RecordPlaybackSetFrame(RecordPlaybackGetFrame() + 1);
            RecordStartFrame(RecordPlaybackGetFrame());
            if (!frame.bytes.empty())
                type_bytes(frame.bytes);
            UpdateKeyboard();
            states.push_back(snapshot());
            RecordEndFrame(RecordPlaybackGetFrame(), frame.frame_time);
        }
        RecordPlaybackDeinit();
        return states;
    }
};

TEST_F(RecordingTest, PlaybackReproducesKeyStatesAndFrameTimes)
{
    const std::vector<key_table> recorded = record("demo.rec");
    EXPECT_EQ(platform_common.record_mode, RECORD_NONE);

    PlaybackInit("demo.rec");
    EXPECT_EQ(platform_common.record_mode, RECORD_PLAYBACK);
    type_bytes({0x10});  // live keys other than Esc and Space do nothing
    for (size_t i = 0; i < std::size(FRAMES); ++i) {
        RecordPlaybackSetFrame(RecordPlaybackGetFrame() + 1);
        PlaybackStartFrame(RecordPlaybackGetFrame());
        UpdateKeyboard();
        EXPECT_EQ(snapshot(), recorded[i]) << "frame " << i + 1;
        float frame_time = 0;
        PlaybackEndFrame(RecordPlaybackGetFrame(), &frame_time);
        EXPECT_EQ(frame_time, FRAMES[i].frame_time);
    }
    EXPECT_PLATFORM_FATAL(PlaybackStartFrame(5),
                          "PlaybackStartFrame: Sync error near file pos 116\nfile demo.rec byte 116");
}

TEST_F(RecordingTest, FileLayout)
{
    record("layout.rec");
    const std::string file = read_file("layout.rec");
    // Magic, then a quiet frame: "SF" 1, "UK" 0, "EF" 1 0.016 (22 bytes).
    ASSERT_GE(file.size(), 26u);
    EXPECT_EQ(file.substr(0, 4), "VR12");
    EXPECT_EQ(file.substr(4, 6), std::string("SF\x01\0\0\0", 6));
    EXPECT_EQ(file.substr(10, 6), std::string("UK\0\0\0\0", 6));
    EXPECT_EQ(file.substr(16, 6), std::string("EF\x01\0\0\0", 6));
    float time;
    std::memcpy(&time, file.data() + 22, 4);
    EXPECT_EQ(time, 0.016f);
    // Frame 2: one event {pressed 1, code 0x1E, seconds}.
    EXPECT_EQ(file.substr(26, 6), std::string("SF\x02\0\0\0", 6));
    EXPECT_EQ(file.substr(32, 8), std::string("UK\x01\0\0\0\x01\x1E", 8));
    // 4 + 4 frames of 22 bytes + 4 events of 6 bytes.
    EXPECT_EQ(file.size(), 4u + 4 * 22 + 4 * 6);
}

struct fault_case {
    const char* name;
    std::string bytes;
    std::function<void()> action;
    std::string report;
};

TEST_F(RecordingTest, FaultsEndWithTheirReport)
{
    auto start = [] { PlaybackStartFrame(1); };
    auto keys = [] {
        PlaybackStartFrame(1);
        UpdateKeyboard();
    };
    auto end = [] {
        PlaybackStartFrame(1);
        UpdateKeyboard();
        float t;
        PlaybackEndFrame(1, &t);
    };
    const std::string sf1("SF\x01\0\0\0", 6);
    const std::string uk0("UK\0\0\0\0", 6);
    const fault_case cases[] = {
        // A header no recording begins with names the file as a whole.
        {"magic", "VR11", [] {},
         "PlaybackInit: Invalid/unsupported record file: 'fault.rec'\nfile fault.rec"},
        {"short magic", "VR", [] {},
         "PlaybackInit: Invalid/unsupported record file: 'fault.rec'\nfile fault.rec"},
        {"no bytes", "", [] {}, "PlaybackInit: Invalid/unsupported record file: 'fault.rec'\nfile fault.rec"},
        {"empty", "VR12", start, "PlaybackStartFrame: Sync error near file pos 4\nfile fault.rec byte 4"},
        {"wrong frame", "VR12" + std::string("SF\x07\0\0\0", 6), start,
         "PlaybackStartFrame: Frame sync error near file pos 10, wanted frame 1 got frame 7\n"
         "file fault.rec byte 10"},
        {"tag", "VR12" + std::string("EF\x01\0\0\0", 6), start,
         "PlaybackStartFrame: Sync error near file pos 10\nfile fault.rec byte 10"},
        {"no key batch", "VR12" + sf1, keys,
         "UpdateKeyboard: Unable to read from record file!\nfile fault.rec byte 10"},
        {"key batch tag", "VR12" + sf1 + std::string("SF\0\0\0\0", 6), keys,
         "UpdateKeyboard: Out of sync around file pos 16\nfile fault.rec byte 16"},
        {"events cut short", "VR12" + sf1 + std::string("UK\xFF\xFF\xFF\xFF\x01\x1E", 8), keys,
         "UpdateKeyboard: Unable to read from record file!\nfile fault.rec byte 18"},
        {"frame end cut short", "VR12" + sf1 + uk0 + "EF", end,
         "PlaybackEndFrame: Unable to read from record file!\nfile fault.rec byte 18"},
        {"frame end frame", "VR12" + sf1 + uk0 + std::string("EF\x02\0\0\0\0\0\0\0", 10), end,
         "PlaybackEndFrame: Frame sync error near file pos 26, wanted frame 1 got frame 2\n"
         "file fault.rec byte 26"},
        {"frame end tag", "VR12" + sf1 + uk0 + std::string("SF\x01\0\0\0\0\0\0\0", 10), end,
         "PlaybackEndFrame: Sync error near file pos 26\nfile fault.rec byte 26"},
        // Frame times the game cannot have written: not a number, negative, too long.
        {"frame time nan", "VR12" + sf1 + uk0 + std::string("EF\x01\0\0\0\0\0\xC0\x7F", 10), end,
         "PlaybackEndFrame: Unable to read from record file!\nfile fault.rec byte 26"},
        {"frame time -1e30", "VR12" + sf1 + uk0 + std::string("EF\x01\0\0\0\xCA\xF2\x49\xF1", 10), end,
         "PlaybackEndFrame: Unable to read from record file!\nfile fault.rec byte 26"},
        {"frame time 0.21", "VR12" + sf1 + uk0 + std::string("EF\x01\0\0\0\x3D\x0A\x57\x3E", 10), end,
         "PlaybackEndFrame: Unable to read from record file!\nfile fault.rec byte 26"},
    };
    for (const fault_case& c : cases) {
        write_file("fault.rec", c.bytes);
        EXPECT_EQ(platform_fatal([&] {
                      PlaybackInit("fault.rec");
                      c.action();
                  }),
                  c.report)
            << c.name;
        RecordPlaybackDeinit();
    }
}

// A fault names a recording whole however long its name, which a message
// shows escaped: the words are cut to 255 bytes, never the place.
TEST_F(RecordingTest, FaultsNameALongNamedRecordingWhole)
{
    // Four characters a byte as shown: the place alone runs past the
    // 1024 bytes a report is formatted in.
    static const std::string name = std::string(250, '\x1b') + ".rec";
    const std::string shown = escaped_text(name);
    const fault_case cases[] = {
        {"header", "VR11", [] {},
         "PlaybackInit: " + ("Invalid/unsupported record file: '" + shown + "'").substr(0, FATAL_TEXT_LIMIT) +
             "\nfile " + shown},
        {"frame start", "VR12", [] { PlaybackStartFrame(1); },
         "PlaybackStartFrame: Sync error near file pos 4\nfile " + shown + " byte 4"},
    };
    for (const fault_case& c : cases) {
        write_file(name.c_str(), c.bytes);
        EXPECT_EQ(platform_fatal([&] {
                      PlaybackInit(name.c_str());
                      c.action();
                  }),
                  c.report)
            << c.name;
        RecordPlaybackDeinit();
    }
}

// A quit request cuts the recording back to the start of the frame under
// way: what stays is what a playback reads through before it asks for
// the next frame's start, a menu's key batches before a frame included.
TEST_F(RecordingTest, QuitRequestEndsOnTheLastWholeFrame)
{
    auto frame = [](bool whole) {
        RecordPlaybackSetFrame(RecordPlaybackGetFrame() + 1);
        RecordStartFrame(RecordPlaybackGetFrame());
        UpdateKeyboard();
        if (whole)
            RecordEndFrame(RecordPlaybackGetFrame(), 0.02f);
    };
    auto menu = [] {  // two key batches
        UpdateKeyboard();
        UpdateKeyboard();
    };
    const struct {
        const char* name;
        std::function<void()> run;
        size_t kept;
    } cases[] = {
        {"before the first frame", menu, 4},
        {"inside frame 2",
         [&] {
             frame(true);
             frame(false);
         },
         4 + 22},
        {"in a menu after frame 2",
         [&] {
             frame(true);
             frame(true);
             menu();
         },
         4 + 22},
        {"inside the frame after a menu",
         [&] {
             frame(true);
             menu();
             frame(false);
         },
         4 + 22 + 12},
    };
    for (const auto& c : cases) {
        RecordInit("cut.rec");
        c.run();
        record_end_on_whole_frame();
        EXPECT_EQ(platform_common.record_mode, RECORD_NONE) << c.name;
        EXPECT_EQ(record_file(), nullptr) << c.name;
        EXPECT_EQ(read_file("cut.rec").size(), c.kept) << c.name;
        RecordPlaybackSetFrame(0);
    }
    // A playback is left alone.
    record("whole.rec");
    PlaybackInit("whole.rec");
    record_end_on_whole_frame();
    EXPECT_EQ(platform_common.record_mode, RECORD_PLAYBACK);
    RecordPlaybackDeinit();
    EXPECT_EQ(read_file("whole.rec").size(), 4u + 4 * 22 + 4 * 6);
}

// A recording's last bytes leave the buffer only at its close: a full
// disk there (the device /dev/full as the file) is a failed write as any
// other, whichever end closes it.
TEST_F(RecordingTest, LastBytesThatCannotBeWrittenAreAFailedWrite)
{
    const struct {
        const char* name;
        void (*end)();
        const char* report;
    } cases[] = {
        {"level end", RecordPlaybackDeinit, "RecordPlaybackDeinit: Unable to write to record file!"},
        {"program end", record_close_at_exit, "record_close_at_exit: Unable to write to record file!"},
    };
    for (const auto& c : cases) {
        RecordInit("/dev/full");
        RecordPlaybackSetFrame(1);
        RecordStartFrame(1);
        UpdateKeyboard();
        RecordEndFrame(1, 0.02f);
        EXPECT_EQ(platform_fatal(c.end), c.report) << c.name;
        EXPECT_EQ(record_file(), nullptr) << c.name;
        EXPECT_EQ(platform_common.record_mode, RECORD_NONE) << c.name;
    }
}

// The cut at a quit request says at once that the file's last bytes were
// lost, without ending the program (a lost display's exit calls it); the
// quit's shut-down then ends with status 1 and no exit text.
TEST_F(RecordingTest, QuitRequestCutThatCannotBeWrittenFailsTheEnd)
{
    RecordInit("/dev/full");
    RecordPlaybackSetFrame(1);
    RecordStartFrame(1);
    UpdateKeyboard();
    exit_status.exit_screen_flag = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(record_end_on_whole_frame());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "record_end_on_whole_frame: Unable to write to record file!\n");
    EXPECT_EQ(record_file(), nullptr);
    EXPECT_EQ(platform_common.record_mode, RECORD_NONE);
    int code = 0;
    try {
        record_close_at_exit();
    } catch (const platform_exit_landing& landing) {
        code = landing.code;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(exit_status.exit_screen_flag, 0);
    record_close_at_exit();  // once
}

// The cut at a fatal end says as well that the file's last bytes were
// lost, but the end stays the fatal one's: its own message and status,
// which the program's end does not replace.
TEST_F(RecordingTest, FatalEndCutThatCannotBeWrittenLeavesTheFatalEnd)
{
    RecordInit("/dev/full");
    RecordPlaybackSetFrame(1);
    RecordStartFrame(1);
    UpdateKeyboard();
    ::testing::internal::CaptureStderr();
    record_end_unless_quit();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "record_end_on_whole_frame: Unable to write to record file!\n");
    EXPECT_EQ(record_file(), nullptr);
    EXPECT_EQ(platform_common.record_mode, RECORD_NONE);
    EXPECT_NO_THROW(record_close_at_exit());
}

TEST_F(RecordingTest, OneRecordingAtATime)
{
    EXPECT_PLATFORM_FATAL(PlaybackInit("missing.rec"), "PlaybackInit: Unable to open file 'missing.rec'");
    record("first.rec");
    PlaybackInit("first.rec");
    EXPECT_PLATFORM_FATAL(
        RecordInit("second.rec"),
        "RecordInit: Record/playback already in effect: Call RecordPlaybackDeinit() first!");
    RecordPlaybackDeinit();
    RecordInit("second.rec");
    EXPECT_EQ(platform_common.record_mode, RECORD_RECORDING);
}

// The platform's reset closes a recording left open, so the next run can
// start one.
TEST_F(RecordingTest, ResetClosesAnOpenRecording)
{
    RecordInit("left_open.rec");
    RecordPlaybackSetFrame(7);
    platform_common_reset();
    EXPECT_EQ(record_file(), nullptr);
    EXPECT_EQ(RecordPlaybackGetFrame(), 0);
    RecordInit("next.rec");
    EXPECT_EQ(platform_common.record_mode, RECORD_RECORDING);
    RecordPlaybackDeinit();
}

TEST_F(RecordingTest, EscapeOrSpaceStopsThePlaybackUnlessAMoviePlays)
{
    record("demo.rec");
    struct stop_case {
        std::vector<uint8_t> bytes;
        int movie;
        bool stops;
    };
    const stop_case cases[] = {
        {{0x01}, 0, true},   // Esc
        {{0x39}, 0, true},   // Space
        {{0x01}, 1, false},  // Esc while a movie plays
        {{0x1C}, 0, false},  // Enter
    };
    for (const stop_case& c : cases) {
        dos_game_reset();
        platform_common.playback_requested = 1;
        platform_common.movie_playing = c.movie;
        PlaybackInit("demo.rec");
        PlaybackStartFrame(1);
        type_bytes(c.bytes);
        UpdateKeyboard();
        EXPECT_EQ(platform_common.record_mode, c.stops ? RECORD_NONE : RECORD_PLAYBACK);
        EXPECT_EQ(platform_common.playback_requested, c.stops ? 0 : 1);
        EXPECT_EQ(dos_game.shell_calls, c.stops ? 1 : 0);
        EXPECT_EQ(record_file() == nullptr, c.stops);
        // The stopping key itself does not reach the game.
        EXPECT_EQ(platform_common.key_state_table[c.bytes[0]], 0);
        RecordPlaybackDeinit();
        type_bytes({uint8_t(c.bytes[0] | 0x80)});
        FlushKeyboard();
    }
}

TEST_F(RecordingTest, EventsAfterTheStopAreLive)
{
    record("demo.rec");
    platform_common.playback_requested = 1;
    PlaybackInit("demo.rec");
    PlaybackStartFrame(1);
    type_bytes({0x10, 0x01, 0x11});
    UpdateKeyboard();
    EXPECT_EQ(platform_common.record_mode, RECORD_NONE);
    EXPECT_FALSE(KeyIsDown(0x10));
    EXPECT_TRUE(KeyIsDown(0x11));
}

// The demo recordings are written from demo scripts: the same bytes as the
// game's own recorder writes for the same keys (time stamps aside, which
// playback does not read), and every frame plays back.
TEST_F(RecordingTest, DemoScriptWritesWhatTheGameRecords)
{
    constexpr float FRAME_TIME = 1.0f / 30.0f;
    const std::vector<std::vector<uint8_t>> typed = {{}, {0x1E}, {0xE0, 0x4B, 0x9E}, {0xE0, 0xCB}, {}};
    RecordInit("game.rec");
    std::vector<key_table> states;
    for (const std::vector<uint8_t>& bytes : typed) {
        RecordPlaybackSetFrame(RecordPlaybackGetFrame() + 1);
        RecordStartFrame(RecordPlaybackGetFrame());
        if (!bytes.empty())
            type_bytes(bytes);
        UpdateKeyboard();
        states.push_back(snapshot());
        RecordEndFrame(RecordPlaybackGetFrame(), FRAME_TIME);
    }
    RecordPlaybackDeinit();

    const std::vector<uint8_t> written = demo_recording_bytes(
        demo_script_parse("# A, then Left\r\n2 down A\r\n+1 down left\r\n3 up A\r\n+1 up Left\r\nEND 5\r\n"));
    // The same script with its lines ended in LF alone or in CR alone.
    for (const char* end : {"\n", "\r"}) {
        const std::string e = end;
        EXPECT_EQ(
            demo_recording_bytes(demo_script_parse("# A, then Left" + e + "2 down A" + e + "+1 down left" +
                                                   e + "3 up A" + e + "+1 up Left" + e + "END 5" + e)),
            written)
            << e.size();
    }
    std::string game = read_file("game.rec");
    std::string demo(written.begin(), written.end());
    ASSERT_EQ(demo.size(), game.size());
    // Blank the time stamps of the four events: a frame's events follow its
    // "SF" and "UK" header 12 bytes after its start, the stamp 2 bytes into
    // each; frames 2, 3 and 4 start at 26, 54 and 88.
    for (std::string* bytes : {&game, &demo})
        for (size_t at : {26 + 14, 54 + 14, 54 + 20, 88 + 14})
            bytes->replace(at, 4, 4, '\0');
    EXPECT_EQ(demo, game);

    write_file("demo.rec", demo);
    PlaybackInit("demo.rec");
    for (size_t i = 0; i < typed.size(); ++i) {
        RecordPlaybackSetFrame(RecordPlaybackGetFrame() + 1);
        PlaybackStartFrame(RecordPlaybackGetFrame());
        UpdateKeyboard();
        EXPECT_EQ(snapshot(), states[i]) << "frame " << i + 1;
        float frame_time = 0;
        PlaybackEndFrame(RecordPlaybackGetFrame(), &frame_time);
        EXPECT_EQ(frame_time, FRAME_TIME);
    }
    RecordPlaybackDeinit();
}

TEST_F(RecordingTest, DemoScriptFaultsNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 down A\n", "the script has no END line"},
        {"1 down Nokey\nEND 2\n", "line 1: unknown key 'Nokey'"},
        {"5 down A\n3 up A\nEND 6\n", "line 2: frames must not go back"},
        {"5 down A\r3 up A\rEND 6\r", "line 2: frames must not go back"},
        {"0 down A\nEND 6\n", "line 1: bad frame '0'"},
        {"1 hold A\nEND 6\n", "line 1: expected down, up or tap, not 'hold'"},
        {"4 tap A\nEND 4\n", "an event falls after the END frame"},
        {"END 4\n1 down A\n", "line 2: nothing may follow END"},
        {"FRAME_TIME 0.5\nEND 4\n", "line 1: FRAME_TIME needs seconds above 0 and at most 0.2"},
        // Frame numbers that would overflow an int, or a recording of gigabytes.
        {"900000 down A\n+900000 up A\nEND 2000000\n", "line 2: more than 1000000 frames"},
        {"+2147483647 down A\nEND 4\n", "line 1: bad frame '+2147483647'"},
        {"END 2147483647\n", "line 1: more than 1000000 frames"},
        // Cut-scenes: a movie's frames fit a FLIC header's count; a movie
        // file needs the folder to read it in.
        {"1 cutscene\nEND 2\n", "line 1: expected: FRAME down|up|tap KEY or FRAME cutscene MOVIE"},
        {"1 cutscene -1\nEND 2\n", "line 1: a movie has 0 to 65535 frames"},
        {"1 cutscene 65536\nEND 2\n", "line 1: a movie has 0 to 65535 frames"},
        {"1 cutscene LVEND.FLC\nEND 2\n", "line 1: no movie folder to count the frames of 'LVEND.FLC' in"},
    };
    for (const auto& [script, report] : cases) {
        try {
            demo_script_parse(script);
            ADD_FAILURE() << script << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), report) << script;
        }
    }
    // A movie the folder does not hold; cut-scenes of more frames in all
    // than a recording may have.
    const demo_movie_frames no_movies = [](const std::string&) -> int {
        throw std::runtime_error("cannot be read");
    };
    std::string long_script;
    for (int i = 0; i < 16; ++i)
        long_script += "1 cutscene 65535\n";
    const std::pair<std::string, const char*> more_cases[] = {
        {"2 cutscene GONE.FLC\nEND 2\n", "line 1: GONE.FLC: cannot be read"},
        {long_script + "END 2\n", "line 16: more than 1000000 frames of cut-scenes"},
    };
    for (const auto& [script, report] : more_cases) {
        try {
            demo_script_parse(script, no_movies);
            ADD_FAILURE() << script << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), report) << script;
        }
    }
}

}  // namespace
