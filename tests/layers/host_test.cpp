// The headless host on its own: key scripts and the audio stream.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/host.h"
#include "host/key_script.h"
#include "host/terminal_text.h"
#include "host/text_render.h"
#include "tests/support/test_files.h"

namespace {

constexpr std::uint64_t MS = 1'000'000;

}  // namespace

TEST(key_script, lines_become_scan_code_bytes_at_their_times)
{
    std::vector<host_script_event> events;
    std::string error;
    ASSERT_TRUE(host_parse_key_script("# start\n10 tap esc\n+5 down RCtrl  # right ctrl\n"
                                      "15 up 0xe01d\n20 bytes e0 2a\n30 joy -5 7 3\n",
                                      events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    struct {
        std::uint64_t ms;
        std::vector<std::uint8_t> bytes;
    } expected[] = {{10, {0x01, 0x81}}, {15, {0xE0, 0x1D}}, {15, {0xE0, 0x9D}}, {20, {0xE0, 0x2A}}, {30, {}}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].time_ns, expected[i].ms * 1'000'000u) << i;
        EXPECT_EQ(events[i].bytes, expected[i].bytes) << i;
    }
    EXPECT_TRUE(events[4].is_joystick);
    EXPECT_EQ(events[4].joystick.x, -5);
    EXPECT_EQ(events[4].joystick.buttons, 3u);
}

TEST(key_script, a_mark_is_written_when_due_and_keys_behind_it_still_come)
{
    host_headless_options options;
    options.key_script = "10 mark ready\n10 tap A\n";
    options.virtual_clock = true;
    auto host = host_create_headless(options);
    ASSERT_TRUE(host);
    std::uint8_t code = 0;
    ::testing::internal::CaptureStderr();
    const bool early = host->next_scancode(5'000'000, code);
    const std::string before = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    const bool due = host->next_scancode(10'000'000, code);
    const std::string after = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(early);
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "headless host: mark ready\n");
    EXPECT_TRUE(due);
    EXPECT_EQ(code, 0x1E);
}

// While a sound file is written, a mark says where its moment falls in
// the file: after the sessions before, at the file's rate.
TEST(key_script, a_mark_names_its_frame_of_the_sound_file)
{
    host_headless_options options;
    options.key_script = "wait level\n250 mark level\n";
    options.virtual_clock = true;
    options.audio_wav_path = "mark.wav";
    auto host = host_create_headless(options);
    ASSERT_TRUE(host);
    auto silence = [](void*, std::int16_t* samples, int frames) { std::fill_n(samples, frames * 2, 0); };
    ASSERT_TRUE(host->audio_open(8000, 2, silence, nullptr));
    host->advance_ns(1000 * MS);
    host->audio_close();
    ASSERT_TRUE(host->audio_open(4000, 2, silence, nullptr));
    host->level_shown();
    std::uint8_t code = 0;
    EXPECT_FALSE(host->next_scancode(1000 * MS, code));
    host->advance_ns(250 * MS);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host->next_scancode(1250 * MS, code));
    // 8000 frames of the first second, then 250 ms at the file's 8000 Hz.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "headless host: mark level at sound frame 10000\n");
    host->audio_close();
    std::remove("mark.wav");
}

TEST(key_script, the_latest_time_is_kept_exactly)
{
    std::vector<host_script_event> events;
    std::string error;
    ASSERT_TRUE(host_parse_key_script("18446744073700 tap A\n+9 tap B\n", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].time_ns, 18446744073709'000'000u);
}

TEST(key_script, faults_name_their_line)
{
    using namespace std::string_view_literals;
    struct {
        std::string_view script;
        const char* error;
    } cases[] = {
        {"10 tap Nokey\n", "line 1: bad key 'Nokey'"},
        {"10 tap A\n5 tap B\n", "line 2: time goes backwards"},
        {"10 tap A\r5 tap B\r", "line 2: time goes backwards"},
        {"10 tap A\r\n\r\nx tap B\r\n", "line 3: bad time 'x'"},
        {"x tap A\n", "line 1: bad time 'x'"},
        {"10 press A\n", "line 1: unknown action 'press'"},
        {"10 bytes 1ff\n", "line 1: bad byte '1ff'"},
        {"10 joy 40000 0 0\n", "line 1: bad joystick values"},
        {"10 tap A B\n", "line 1: extra word 'B'"},
        {"10 mark\n", "line 1: a mark wants a word"},
        {"10 mark a b\n", "line 1: extra word 'b'"},
        {"10 down 0x80\n", "line 1: bad key '0x80'"},
        // Times whose sum or nanoseconds would overflow.
        {"10 tap A\n+9223372036854775807 tap A\n", "line 2: time out of range '+9223372036854775807'"},
        {"18446744073710 tap B\n", "line 1: time out of range '18446744073710'"},
        {"18446744073709 tap B\n+1 tap B\n", "line 2: time out of range '+1'"},
        {"wait\n", "line 1: unknown wait ''"},
        {"wait movie\n", "line 1: unknown wait 'movie'"},
        {"wait level now\n", "line 1: extra word 'now'"},
        {"wait menu 2\n", "line 1: extra word '2'"},
        // A damaged line's bytes are quoted escaped, a NUL included.
        {"10 tap \x1b[2J\n", "line 1: bad key '\\x1b[2J'"},
        {"10 tap A\0B\n"sv, "line 1: bad key 'A\\x00B'"},
        {"10 t\x7f\xffp A\n", "line 1: unknown action 't\\x7f\\xffp'"},
        {"wait le\x01vel\n", "line 1: unknown wait 'le\\x01vel'"},
        {"10 bytes 0\b1\n", "line 1: bad byte '0\\x081'"},
    };
    for (const auto& c : cases) {
        std::vector<host_script_event> events;
        std::string error;
        EXPECT_FALSE(host_parse_key_script(c.script, events, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(key_script, lines_end_in_cr_lf_lf_or_cr)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string e = end;
        std::vector<host_script_event> events;
        std::string error;
        ASSERT_TRUE(host_parse_key_script(
            "# start" + e + "10 tap Esc  # a key" + e + "wait level" + e + "+5 down A" + e, events, error))
            << error;
        ASSERT_EQ(events.size(), 3u) << e.size();
        EXPECT_EQ(events[0].bytes, (std::vector<std::uint8_t>{0x01, 0x81}));
        EXPECT_EQ(events[1].waits_for, host_script_wait::level);
        EXPECT_EQ(events[2].time_ns, 5'000'000u);
    }
}

TEST(key_script, times_after_a_wait_count_from_its_level)
{
    std::vector<host_script_event> events;
    std::string error;
    ASSERT_TRUE(host_parse_key_script("900 tap A\nwait level\n100 tap B\n+50 tap C\nwait menu\n20 tap D\n",
                                      events, error))
        << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].waits_for, host_script_wait::none);
    EXPECT_EQ(events[1].waits_for, host_script_wait::level);
    EXPECT_TRUE(events[1].bytes.empty());
    EXPECT_EQ(events[2].time_ns, 100'000'000u);  // not refused as going backwards from 900
    EXPECT_EQ(events[3].time_ns, 150'000'000u);
    EXPECT_EQ(events[4].waits_for, host_script_wait::menu);
    EXPECT_EQ(events[5].time_ns, 20'000'000u);
}

namespace {

// Reads every scan-code byte due at `now`.
std::vector<std::uint8_t> bytes_due(host_backend& host, std::uint64_t now)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t code = 0; host.next_scancode(now, code);)
        bytes.push_back(code);
    return bytes;
}

// A headless host on the virtual clock reading the script, 1 s of grace.
auto scripted_host(const char* script)
{
    host_headless_options options;
    options.virtual_clock = true;
    options.keys_grace_ns = 1000 * MS;
    options.key_script = script;
    return host_create_headless(options);
}

}  // namespace

TEST(headless_keys, a_wait_holds_the_script_until_a_level_is_shown_after_the_keys_before_it)
{
    // Esc at 100 ms, then A 200 ms after the level's first frame.
    auto host = scripted_host("100 tap Esc\nwait level\n200 tap A\n");
    ASSERT_NE(host, nullptr);
    // A level shown before the keys ahead of the wait were read does not count.
    host->level_shown();
    EXPECT_EQ(bytes_due(*host, 100 * MS), (std::vector<std::uint8_t>{0x01, 0x81}));
    EXPECT_EQ(host->next_input_time(), UINT64_MAX);
    EXPECT_EQ(bytes_due(*host, 5000 * MS), std::vector<std::uint8_t>{});
    EXPECT_FALSE(host->input_exhausted());
    EXPECT_EQ(host->input_deadline_ns(), UINT64_MAX);
    // The level comes at 6 s: the wait ends at the next read, A follows 200 ms on.
    host->level_shown();
    EXPECT_EQ(bytes_due(*host, 6000 * MS), std::vector<std::uint8_t>{});
    EXPECT_EQ(host->next_input_time(), 6200 * MS);
    EXPECT_EQ(host->input_deadline_ns(), 7200 * MS);
    EXPECT_EQ(bytes_due(*host, 6199 * MS), std::vector<std::uint8_t>{});
    EXPECT_EQ(bytes_due(*host, 6200 * MS), (std::vector<std::uint8_t>{0x1E, 0x9E}));
    EXPECT_TRUE(host->input_exhausted());
}

// A wait for a menu ends only on a menu shown after the keys before it
// were read: not on a level, nor on a menu shown before; a level wait is
// not ended by a menu either.
TEST(headless_keys, a_menu_wait_ends_on_a_menu_shown_after_the_keys_before_it)
{
    // Esc at 100 ms opens a menu; Y 300 ms after it shows, then the level,
    // then Enter 50 ms after its first frame.
    auto host = scripted_host("100 tap Esc\nwait menu\n300 tap Y\nwait level\n50 tap Enter\n");
    ASSERT_NE(host, nullptr);
    host->menu_shown();
    EXPECT_EQ(bytes_due(*host, 100 * MS), (std::vector<std::uint8_t>{0x01, 0x81}));
    host->level_shown();
    EXPECT_EQ(bytes_due(*host, 4000 * MS), std::vector<std::uint8_t>{});
    EXPECT_EQ(host->next_input_time(), UINT64_MAX);
    host->menu_shown();
    EXPECT_EQ(bytes_due(*host, 5000 * MS), std::vector<std::uint8_t>{});
    EXPECT_EQ(host->next_input_time(), 5300 * MS);
    EXPECT_EQ(bytes_due(*host, 5300 * MS), (std::vector<std::uint8_t>{0x15, 0x95}));
    // The menu shown again does not end the level's wait.
    host->menu_shown();
    EXPECT_EQ(bytes_due(*host, 9000 * MS), std::vector<std::uint8_t>{});
    host->level_shown();
    EXPECT_EQ(bytes_due(*host, 9500 * MS), std::vector<std::uint8_t>{});
    EXPECT_EQ(bytes_due(*host, 9550 * MS), (std::vector<std::uint8_t>{0x1C, 0x9C}));
    EXPECT_TRUE(host->input_exhausted());
}

// A wait that the screen shown cannot end (a menu while the script
// waits for a level, or a level while it waits for a menu) holds keys the
// program waits for: it has the script's grace from the first read after
// that screen, as the script's end has. Before it, as while a level
// loads, the wait holds for ever; the screen it waits for still ends it.
TEST(headless_keys, a_wait_for_the_other_kind_of_screen_has_the_grace_of_a_finished_script)
{
    struct {
        const char* script;
        void (host_backend::*shown_instead)();
        void (host_backend::*awaited)();
    } cases[] = {
        {"100 tap Esc\nwait level\n200 tap A\n", &host_backend::menu_shown, &host_backend::level_shown},
        {"100 tap Esc\nwait menu\n200 tap A\n", &host_backend::level_shown, &host_backend::menu_shown},
    };
    for (const auto& c : cases) {
        auto host = scripted_host(c.script);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(bytes_due(*host, 100 * MS), (std::vector<std::uint8_t>{0x01, 0x81})) << c.script;
        EXPECT_TRUE(host->input_held()) << c.script;
        EXPECT_EQ(bytes_due(*host, 9000 * MS), std::vector<std::uint8_t>{}) << c.script;
        EXPECT_EQ(host->input_deadline_ns(), UINT64_MAX) << c.script;
        ((*host).*c.shown_instead)();
        EXPECT_EQ(bytes_due(*host, 10'000 * MS), std::vector<std::uint8_t>{}) << c.script;
        EXPECT_TRUE(host->input_held()) << c.script;
        EXPECT_EQ(host->input_deadline_ns(), 11'000 * MS) << c.script;
        ((*host).*c.shown_instead)();  // shown again: the grace still counts from the first
        EXPECT_EQ(bytes_due(*host, 10'500 * MS), std::vector<std::uint8_t>{}) << c.script;
        EXPECT_EQ(host->input_deadline_ns(), 11'000 * MS) << c.script;
        ((*host).*c.awaited)();
        EXPECT_FALSE(host->input_held()) << c.script;
        EXPECT_EQ(bytes_due(*host, 10'800 * MS), std::vector<std::uint8_t>{}) << c.script;
        EXPECT_EQ(host->next_input_time(), 11'000 * MS) << c.script;
        EXPECT_EQ(host->input_deadline_ns(), 12'000 * MS) << c.script;
        EXPECT_EQ(bytes_due(*host, 11'000 * MS), (std::vector<std::uint8_t>{0x1E, 0x9E})) << c.script;
    }
}

// A wait line holds the script from when the line before it was read:
// the host names the line and the time, so that a wait that has held for
// ten minutes ends the run, whatever the program shows meanwhile. A wait
// whose screen came holds no more.
TEST(headless_keys, a_held_wait_names_its_line_and_is_overdue_after_ten_minutes)
{
    const std::uint64_t limit = HOST_SCRIPT_WAIT_LIMIT_NS;
    EXPECT_EQ(limit, 600'000 * MS);
    auto host = scripted_host("# comment\n100 tap Esc\n\nwait menu\n200 tap A\n");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->held_line(), 0);
    EXPECT_EQ(bytes_due(*host, 150 * MS), (std::vector<std::uint8_t>{0x01, 0x81}));
    EXPECT_EQ(host->held_line(), 4);
    EXPECT_EQ(host->held_since_ns(), 150 * MS);
    host->level_shown();  // the other kind of screen: the wait still holds
    EXPECT_EQ(host->overdue_wait_line(150 * MS + limit - 1), 0);
    EXPECT_EQ(host->overdue_wait_line(150 * MS + limit), 4);
    host->menu_shown();
    EXPECT_EQ(host->overdue_wait_line(150 * MS + limit), 0);
    EXPECT_EQ(host->held_since_ns(), UINT64_MAX);

    // A script that starts with its wait holds from the start.
    auto waiting = scripted_host("wait level\n");
    EXPECT_EQ(waiting->overdue_wait_line(limit), 1);
}

// A joystick move read with a key due at the same time leaves the key for
// the keyboard.
TEST(headless_keys, a_joystick_read_keeps_the_keys_due_with_its_move)
{
    auto host = scripted_host("100 joy 0 0 1\n100 tap A\n");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->joystick(100 * MS).buttons, 1u);
    EXPECT_EQ(bytes_due(*host, 100 * MS), (std::vector<std::uint8_t>{0x1E, 0x9E}));
}

namespace {

int next_sample = 0;

void count_samples(void*, std::int16_t* samples, int frames)
{
    for (int i = 0; i < frames * 2; ++i)
        samples[i] = static_cast<std::int16_t>(next_sample++);
}

// A headless host on the virtual clock that writes its sound to `path`.
std::unique_ptr<host_backend> wav_host(const std::string& path)
{
    host_headless_options options;
    options.virtual_clock = true;
    options.audio_wav_path = path;
    return host_create_headless(options);
}

}  // namespace

TEST(headless_audio, stream_is_pulled_at_its_rate_into_the_wav_file)
{
    auto host = wav_host("stream.wav");
    ASSERT_TRUE(host->audio_open(8000, 2, &count_samples, nullptr));
    host->advance_ns(250'000'000);
    host->pump();
    EXPECT_EQ(next_sample, 2 * 2000);
    host->advance_ns(250'000'000);
    host->audio_close();
    EXPECT_EQ(next_sample, 2 * 4000);

    const std::vector<std::uint8_t> bytes = read_file_bytes("stream.wav");
    // The samples, then a cue chunk with the session's start.
    ASSERT_EQ(bytes.size(), 44u + 4000u * 4u + 36u);
    EXPECT_EQ(bytes[40] | (bytes[41] << 8), 16000);
    EXPECT_EQ(bytes[44 + 2 * 1234] | (bytes[45 + 2 * 1234] << 8), 1234);
}

namespace {

std::int16_t mono_value = 0;

void mono_samples(void*, std::int16_t* samples, int frames)
{
    for (int i = 0; i < frames; ++i)
        samples[i] = mono_value;
}

std::uint32_t le32_at(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}

}  // namespace

// A full disk under the sound file fails the run: the file is not the
// whole sound.
TEST(headless_audio, a_sound_file_the_disk_cannot_take_fails_the_run)
{
    auto host = wav_host("/dev/full");
    ASSERT_TRUE(host->audio_open(8000, 2, &count_samples, nullptr));
    host->advance_ns(250'000'000);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host->finish());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "headless host: could not write '/dev/full'\n");
}

TEST(headless_audio, the_wav_file_keeps_every_session_in_the_first_ones_format)
{
    auto host = wav_host("sessions.wav");
    // 0.25 s at 8000 Hz in stereo, a session that plays nothing, then
    // 0.25 s at 4000 Hz in mono: each of its frames fills two of the
    // file's, in both channels.
    next_sample = 0;
    ASSERT_TRUE(host->audio_open(8000, 2, &count_samples, nullptr));
    host->advance_ns(250'000'000);
    host->audio_close();
    ASSERT_TRUE(host->audio_open(8000, 2, &count_samples, nullptr));
    host->audio_close();
    mono_value = -300;
    ASSERT_TRUE(host->audio_open(4000, 1, &mono_samples, nullptr));
    host->advance_ns(250'000'000);
    ASSERT_TRUE(host->finish());

    const std::vector<std::uint8_t> bytes = read_file_bytes("sessions.wav");
    const std::size_t data_bytes = 4000u * 4u;
    ASSERT_EQ(bytes.size(), 44u + data_bytes + 12u + 2u * 24u);
    EXPECT_EQ(le32_at(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(le32_at(bytes, 24), 8000u);  // the first session's rate and channels
    EXPECT_EQ(bytes[22], 2);
    EXPECT_EQ(le32_at(bytes, 40), data_bytes);
    auto sample = [&](std::size_t frame, int channel) {
        const std::size_t at = 44 + frame * 4 + channel * 2;
        return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
    };
    EXPECT_EQ(sample(1999, 1), 3999);
    EXPECT_EQ(sample(2000, 0), -300);
    EXPECT_EQ(sample(3999, 1), -300);
    // The cue points: where the first and the third session start.
    const std::size_t cue = 44 + data_bytes;
    EXPECT_EQ(std::string(bytes.begin() + cue, bytes.begin() + cue + 4), "cue ");
    EXPECT_EQ(le32_at(bytes, cue + 8), 2u);
    EXPECT_EQ(le32_at(bytes, cue + 12 + 20), 0u);
    EXPECT_EQ(le32_at(bytes, cue + 36 + 20), 2000u);
}

namespace {

void silence(void*, std::int16_t* samples, int frames)
{
    for (int i = 0; i < frames; ++i)
        samples[i] = 0;
}

}  // namespace

TEST(sdl_host, shows_frames_and_opens_audio_on_sdl_dummy_drivers)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto host = host_create_sdl();
    ASSERT_NE(host, nullptr);
    const std::uint8_t pixels[4] = {0, 1, 1, 0};
    std::uint8_t palette[768] = {};
    palette[3] = 255;  // entry 1: red
    host_frame frame;
    frame.pixels = pixels;
    frame.width = 2, frame.height = 2, frame.pitch = 2;
    frame.palette = palette;
    host->present(frame);
    host->pump();
    ASSERT_EQ(host->last_frame().width, 2);
    EXPECT_EQ(host->last_frame().rgb, (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0}));
    std::uint8_t code = 0;
    EXPECT_FALSE(host->next_scancode(host->now_ns(), code));
    EXPECT_TRUE(host->audio_open(22050, 1, &silence, nullptr));
    host->audio_close();
    std::uint64_t before = host->now_ns();
    host->sleep_until(before + 2'000'000);
    EXPECT_GE(host->now_ns(), before + 2'000'000);
}

TEST(terminal_text, control_bytes_show_the_code_pages_glyphs)
{
    // The list arrows, a few other low glyphs, and the high half.
    const struct {
        std::uint8_t byte;
        const char* glyph;
    } cells[] = {{0x18, "↑"}, {0x19, "↓"}, {0x1A, "→"}, {0x1B, "←"}, {0x10, "►"}, {0x01, "☺"},
                 {0x00, " "},  {0x7F, "⌂"}, {0xB0, "░"}, {0xC9, "╔"}, {0x84, "ä"}, {0xFF, " "}};
    for (const auto& cell : cells)
        EXPECT_STREQ(cp437_utf8(cell.byte), cell.glyph) << int(cell.byte);
}

TEST(sdl_host, without_an_audio_device_says_so_once_and_stays_silent)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto host = host_create_sdl();
    ASSERT_NE(host, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host->audio_open(22050, 1, &silence, nullptr));
    EXPECT_FALSE(host->audio_open(22050, 2, &silence, nullptr));
    const std::string said = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(said.rfind("host: no audio device (", 0), 0u) << said;
    EXPECT_NE(said.find("); the run is silent\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// While the text screen is in the terminal (vconfig's), the line that says
// there is no audio device waits until the terminal is given back (here
// when the host closes) rather than being written over the screen. The
// host runs in a child without a terminal, so that the test draws nothing
// in the one it was started from.
TEST(sdl_host, says_there_is_no_audio_device_once_its_text_screen_has_left_the_terminal)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(err, STDERR_FILENO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        auto host = host_create_sdl();
        if (host) {
            host->present_text(host_text_screen{});
            host->audio_open(22050, 1, &silence, nullptr);
            std::fputs("[the text screen]\n", stderr);
        }
        host.reset();
        std::fflush(stderr);
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string said = read_file("stderr.txt");
    EXPECT_EQ(said.rfind("[the text screen]\nhost: no audio device (", 0), 0u) << said;
    EXPECT_NE(said.find("); the run is silent\n"), std::string::npos) << said;
}

namespace {

// What the terminal showed and how a child process ended that drew a
// text screen on a pseudo-terminal (its standard error there too), wrote
// a line on standard error and then did `then`.
struct pty_run {
    std::string bytes;
    int wait_status = 0;
};

pty_run draw_on_a_pty_then(void (*then)(host_terminal&))
{
    pty_run run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return run;
    const std::string slave_name = ::ptsname(master);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
        ::dup2(slave, STDERR_FILENO);
        host_terminal terminal(slave_name.c_str());
        host_text_screen screen;
        screen.cells[0] = 'A';
        terminal.draw(screen);
        std::fputs("a line written meanwhile\n", stderr);
        then(terminal);
        ::_exit(0);
    }
    // The child's terminal output until it has closed the terminal.
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        run.bytes.append(buffer, static_cast<std::size_t>(n));
    ::waitpid(child, &run.wait_status, 0);
    ::close(master);
    return run;
}

}  // namespace

// The text screen is drawn on the terminal's alternate screen. However the
// program ends, the terminal's own screen and cursor come back, and after
// them what was written on standard error while the text screen was up;
// a hang-up asks the program to quit.
TEST(terminal_text, every_end_gives_the_terminal_back_before_the_lines_written_meanwhile)
{
    const std::string enter = "\x1b[?1049h", leave = "\x1b[0m\x1b[?25h\x1b[?1049l";
    const struct {
        const char* end;
        void (*then)(host_terminal&);
        bool exits;  // with status 0; else killed by SIGABRT
    } ends[] = {
        {"the program leaves text mode", [](host_terminal& terminal) { terminal.release(); }, true},
        {"the program ends", [](host_terminal&) { std::exit(0); }, true},
        {"a hang-up asks it to quit",
         [](host_terminal& terminal) {
             std::raise(SIGHUP);
             if (!terminal.interrupted())
                 ::_exit(7);
             terminal.release();
         },
         true},
        {"a fatal signal", [](host_terminal&) { std::abort(); }, false},
    };
    for (const auto& e : ends) {
        const pty_run run = draw_on_a_pty_then(e.then);
        if (e.exits) {
            EXPECT_TRUE(WIFEXITED(run.wait_status) && WEXITSTATUS(run.wait_status) == 0) << e.end;
        } else {
            EXPECT_TRUE(WIFSIGNALED(run.wait_status) && WTERMSIG(run.wait_status) == SIGABRT) << e.end;
        }
        EXPECT_EQ(run.bytes.rfind(enter, 0), 0u) << e.end;
        const std::size_t left = run.bytes.find(leave);
        ASSERT_NE(left, std::string::npos) << e.end;
        EXPECT_EQ(run.bytes.substr(left), leave + "a line written meanwhile\r\n") << e.end;
        EXPECT_NE(run.bytes.find("A"), std::string::npos) << e.end;
    }
}

// The terminal's modes come back as they were, and a second screen after
// the first was given back takes the terminal again.
TEST(terminal_text, the_terminals_modes_come_back_as_they_were)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    auto same_modes = [&]() {
        termios now{};
        tcgetattr(slave, &now);
        return now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
               now.c_lflag == before.c_lflag && now.c_cflag == before.c_cflag &&
               std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) == 0;
    };
    char drained[65536];
    {
        host_terminal terminal(::ptsname(master));
        for (int round = 0; round < 2; ++round) {
            host_text_screen screen;
            terminal.draw(screen);
            EXPECT_FALSE(same_modes()) << round;  // raw while the screen is up
            [[maybe_unused]] auto n = ::read(master, drained, sizeof drained);
            terminal.release();
            EXPECT_TRUE(same_modes()) << round;
            n = ::read(master, drained, sizeof drained);
        }
    }
    ::close(slave);
    ::close(master);
}

// A terminal smaller than the text screen gets a note that says what it
// needs and what it has; keys typed meanwhile are not the hidden screen's,
// but Esc ends the program. Grown large enough, it shows the whole screen
// with the note cleared away; shrunk again, the note with its new size.
// A child draws on a pseudo-terminal and marks each step in its output.
TEST(terminal_text, a_terminal_too_small_says_what_it_needs_until_it_is_resized)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave_name = ::ptsname(master);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
        auto resize = [&](unsigned short columns, unsigned short rows) {
            winsize size{};
            size.ws_col = columns, size.ws_row = rows;
            ::ioctl(slave, TIOCSWINSZ, &size);
            std::raise(SIGWINCH);  // not the child's own terminal: none comes
        };
        auto mark = [&](std::string_view step) {
            [[maybe_unused]] auto n = ::write(slave, step.data(), step.size());
        };
        resize(70, 20);
        host_terminal terminal(slave_name.c_str());
        // Keys typed at the terminal, once they have arrived, as read.
        auto type = [&](std::string_view keys) {
            [[maybe_unused]] auto n = ::write(master, keys.data(), keys.size());
            pollfd arrived{slave, POLLIN, 0};
            ::poll(&arrived, 1, 10'000);
            std::deque<std::uint8_t> codes;
            terminal.read_keys(codes);
            return codes;
        };
        host_text_screen screen;
        screen.cells[0] = '@';
        terminal.draw(screen);
        int faults = 0;
        if (!type("\r").empty() || terminal.interrupted())
            faults |= 1;  // Enter reached the hidden screen
        mark("<grown>");
        resize(100, 30);
        terminal.follow_resize();
        if (type("\r").empty())
            faults |= 2;  // the screen shown does not get its keys
        mark("<shrunk>");
        resize(80, 24);
        terminal.follow_resize();
        if (!type("\x1b").empty() || !terminal.interrupted())
            faults |= 4;  // Esc did not end it
        terminal.release();
        ::_exit(faults);
    }
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    int status = -1;
    ::waitpid(child, &status, 0);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::size_t grown = bytes.find("<grown>"), shrunk = bytes.find("<shrunk>");
    ASSERT_NE(grown, std::string::npos) << bytes;
    ASSERT_NE(shrunk, std::string::npos) << bytes;
    const std::string too_small = bytes.substr(0, grown), large = bytes.substr(grown, shrunk - grown),
                      small_again = bytes.substr(shrunk);
    EXPECT_NE(too_small.find(" needs a terminal of at least 80 x 25; this one is 70 x 20"), std::string::npos)
        << too_small;
    EXPECT_EQ(too_small.find('@'), std::string::npos) << too_small;
    EXPECT_NE(large.find("\x1b[2J"), std::string::npos) << large;
    EXPECT_NE(large.find('@'), std::string::npos) << large;
    EXPECT_EQ(large.find("needs a terminal"), std::string::npos) << large;
    EXPECT_NE(small_again.find("this one is 80 x 24"), std::string::npos) << small_again;
}

// A text screen as the window shows it: each cell's glyph in its
// attribute's colours, the cursor as a bar over the cell's last rows.
TEST(text_render, cells_take_their_attribute_colours_and_the_cursor_a_bar)
{
    host_text_screen screen;
    for (int i = 0; i < HOST_TEXT_COLUMNS * HOST_TEXT_ROWS; ++i)
        screen.cells[static_cast<std::size_t>(i * 2)] = ' ', screen.cells[static_cast<std::size_t>(i * 2 + 1)] = 0x07;
    screen.cells[0] = 0xDB;  // a full block: every pixel is ink
    screen.cells[1] = 0x1E;  // yellow on blue
    screen.cells[2] = '?';
    screen.cells[3] = 0x1E;
    screen.cursor_row = 0, screen.cursor_column = 1;
    host_rgb_image picture;
    host_text_to_rgb(screen, picture);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
        return std::vector<std::uint8_t>{p[0], p[1], p[2]};
    };
    const std::vector<std::uint8_t> yellow{0xFF, 0xFF, 0x55}, blue{0x00, 0x00, 0xAA}, black{0, 0, 0};
    EXPECT_EQ(pixel(4, 8), yellow);   // the block
    EXPECT_EQ(pixel(8, 0), blue);     // the '?' cell's top row is paper
    EXPECT_EQ(pixel(12, 15), yellow);  // the cursor's bar under it
    EXPECT_EQ(pixel(20, 15), black);  // the next cell: grey on black, no cursor
    int ink = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 8; x < 16; ++x)
            ink += pixel(x, y) == yellow;
    EXPECT_GT(ink, 8);  // the question mark is drawn
}

// In the window: text screens stay out of the terminal, their keys come
// from the window, and closing it asks the program to quit.
TEST(sdl_host, text_in_the_window_takes_the_windows_keys)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto host = host_create_sdl();
    ASSERT_NE(host, nullptr);
    host->show_text_in_window(true);
    host_text_screen screen;
    screen.cells[0] = '>';
    host->present_text(screen);
    for (auto [type, scancode] : {std::pair{SDL_KEYDOWN, SDL_SCANCODE_LSHIFT}, {SDL_KEYDOWN, SDL_SCANCODE_SLASH},
                                  {SDL_KEYUP, SDL_SCANCODE_SLASH}, {SDL_KEYUP, SDL_SCANCODE_LSHIFT}}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    host->pump();
    EXPECT_EQ(bytes_due(*host, host->now_ns()), (std::vector<std::uint8_t>{0x2A, 0x35, 0xB5, 0xAA}));
    EXPECT_FALSE(host->quit_requested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    host->pump();
    EXPECT_TRUE(host->quit_requested());
}
