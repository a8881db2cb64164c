// The command line, the timer over the performance counter, the serial
// debug channel and the data-file opener.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core/memory.h"
#include "core/resource.h"
#include "platform/common/timer.h"
#include "platform/win/data_file.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_entry.h"
#include "platform/win32/counter.h"
#include "platform/win32/system.h"
#include "tests/win/win_fixture.h"

namespace {

// Gives the word count and the words as one string, such as "2:a|b", so a test compares both at
// once. Each word is a separate allocation that the caller must release with mem_free. The
// capacity must not exceed the 32 slots of the array.
std::string split(const char* line, int capacity = MAX_ARGUMENTS)
{
    char* words[32] = {};
    const int n = split_command_line(line, words, capacity);
    std::string joined = std::to_string(n) + ":";
    for (int i = 0; i < n; ++i) {
        joined += std::string(i ? "|" : "") + words[i];
        mem_free(words[i]);
    }
    return joined;
}

TEST(CommandLine, SplitsIntoAtMostSixteenWords)
{
    // Blanks at either end or in a row make no empty words, and a tab separates like a space. Past
    // the capacity the remaining words are dropped: 17 to 20 below.
    EXPECT_EQ(split(""), "0:");
    EXPECT_EQ(split("  -ds   level1 "), "2:-ds|level1");
    EXPECT_EQ(split("a\tb"), "2:a|b");
    EXPECT_EQ(split("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"),
              "16:1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16");
    // A line longer than the working buffer is cut there.
    const std::string long_word(300, 'x');
    EXPECT_EQ(split(long_word.c_str()), "1:" + std::string(255, 'x'));
}

using TimerTest = WinLayer;

TEST_F(TimerTest, CounterTimesAreMonotonicAndExact)
{
    // Starts the counter at 1000 with a step of 0 per read, so time moves only through
    // win32_counter_advance and the results can be compared exactly.
    win32_counter_fake(true, 1000, 0);
    testing::internal::CaptureStdout();
    timer_init();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "timer_freq: 3579545.000000 (0000000000369E99)\n");
    timer_stamp stamp = timer_make_stamp(1000);
    win32_counter_advance(WIN32_COUNTER_RATE * 3);
    // timer_peek leaves the stamp as it is, while timer_elapsed moves it to the present. That is
    // why both give 3 seconds here and the next timer_elapsed gives 0.
    EXPECT_FLOAT_EQ(timer_peek(&stamp), 3.0f);
    EXPECT_FLOAT_EQ(timer_elapsed(&stamp), 3.0f);
    EXPECT_EQ(timer_stamp_value(stamp), 1000 + WIN32_COUNTER_RATE * 3);
    EXPECT_FLOAT_EQ(timer_elapsed(&stamp), 0.0f);
    // The result is dropped: this call only sets the point from which the next delta is measured.
    timer_frame_delta();
    win32_counter_advance(WIN32_COUNTER_RATE / 10);
    // A tenth of 3579545 is cut to 357954 ticks, half a tick short, which is about 0.00000014 s
    // and within the tolerance.
    EXPECT_NEAR(timer_frame_delta(), 0.1f, 1e-6f);
    // A busy wait moves on with the counter.
    win32_counter_fake(true, 0, WIN32_COUNTER_RATE / 100);
    timer_wait(0.25f);
    uint64_t now = 0;
    win32_query_performance_counter(&now);
    EXPECT_GE(now, WIN32_COUNTER_RATE / 4);
}

TEST_F(TimerTest, TheHostClockDrivesTheCounter)
{
    uint64_t before = 0, after = 0;
    win32_query_performance_counter(&before);
    test_host().advance_ns(2'000'000'000);
    win32_query_performance_counter(&after);
    EXPECT_EQ(after - before, 2 * WIN32_COUNTER_RATE);
    timer_init();
    timer_stamp stamp = timer_make_stamp(after);
    timer_wait(0.5f);  // lets the virtual clock run
    EXPECT_GE(timer_peek(&stamp), 0.5f);
}

TEST_F(TimerTest, ALoopThatOnlyPollsTheCounterSeesItMove)
{
    timer_init();
    const uint64_t start_ns = test_host().now_ns();
    const timer_stamp stamp = timer_make_stamp(timer_read_tsc());
    int polls = 0;
    while (timer_peek(&stamp) < 0.5f)
        ++polls;
    // Each poll in a row counts twice the one before, from 100 ns up to a
    // millisecond: about 14 polls to get there, then one per millisecond.
    EXPECT_GE(polls, 500);
    // The 14 doubling polls add up to 100 * (2^14 - 1) ns, about 1.64 ms. The other 498.4 ms take
    // 499 polls of a millisecond, so about 513 in all, and the overshoot stays below one
    // millisecond.
    EXPECT_LE(polls, 515);
    EXPECT_GE(test_host().now_ns() - start_ns, 500'000'000u);
    EXPECT_LT(test_host().now_ns() - start_ns, 501'000'000u);
    // A read after the clock moved by itself costs nothing.
    uint64_t before = 0, after = 0;
    test_host().advance_ns(1'000'000'000);
    win32_query_performance_counter(&before);
    test_host().advance_ns(1'000'000'000);
    win32_query_performance_counter(&after);
    // Exactly one second of ticks: if the read still cost the millisecond reached in the loop,
    // about 3580 ticks would be added.
    EXPECT_EQ(after - before, WIN32_COUNTER_RATE);
}

TEST_F(TimerTest, NoCounterIsFatal)
{
    win32_counter_missing(true);
    EXPECT_PLATFORM_FATAL(timer_init(), "timer_init: QueryPerformanceFrequency is Unsupported!");
}

class DebugChannelTest : public WinLayer {
protected:
    // As a member, the directory exists before SetUp starts the platform and outlasts TearDown, so
    // the relative name serial.out stays inside it.
    temp_directory directory;
    win_options options() const override
    {
        win_options o;
        o.serial_path = "serial.out";
        o.create_window = false;
        return o;
    }
};

TEST_F(DebugChannelTest, LineFeedsGoOutWithCarriageReturns)
{
    // comm_enable has to come before comm_init, which opens nothing without it. The port is closed
    // before the file is read, because only then is the text sure to be there.
    comm_enable();
    comm_init();
    debug_string("one\ntwo\n");
    debug_printf("%s %i\n", "three", 3);
    comm_close();
    EXPECT_EQ(read_file("serial.out"), "one\n\rtwo\n\rthree 3\n\r");
}

TEST_F(DebugChannelTest, LongTextsAreNotCut)
{
    comm_enable();
    comm_init();
    const std::string text = std::string(600, 'a') + "\n";
    debug_string(text.c_str());
    comm_close();
    EXPECT_EQ(read_file("serial.out"), std::string(600, 'a') + "\n\r");
}

TEST_F(DebugChannelTest, WithoutTheSwitchNothingIsOpened)
{
    comm_init();
    debug_string("nothing\n");
    debug_printf("%d\n", 1);
    struct stat info;
    EXPECT_NE(::stat("serial.out", &info), 0);
}

TEST_F(DebugChannelTest, PortFailuresAreFatalOnce)
{
    comm_enable();
    win32_fail_call("win32_get_comm_state", WIN32_ERROR_INVALID_FUNCTION);
    EXPECT_PLATFORM_FATAL(comm_init(), "comm_init: GetCommState Failed (1)");
    // This time the port opens, as the write failure below needs an open port.
    comm_init();
    // A failing write closes the port before its report, which therefore
    // cannot fail again.
    win32_fail_call("win32_write_file", WIN32_ERROR_WRITE_FAULT, 100);
    EXPECT_PLATFORM_FATAL(debug_string("x\n"), "debug_string: WriteFile Failed (1D)");
    // Many write failures are still armed, so this passes only because the closed port turns the
    // call into nothing.
    debug_string("after\n");
}

// The file behind the port holds what was sent only once its close has
// not failed: a failed close is fatal too.
TEST_F(DebugChannelTest, AFailedCloseIsFatal)
{
    comm_enable();
    comm_init();
    debug_string("last\n");
    win32_fail_call("win32_close_handle", WIN32_ERROR_WRITE_FAULT);
    EXPECT_PLATFORM_FATAL(comm_close(), "comm_close: CloseHandle Failed (1D)");
    comm_close();  // closed once
}

TEST(DebugChannel, NoSerialPortEndsTheStart)
{
    win_options options;
    options.create_window = false;
    start_windows(options);
    ::unsetenv("VURDA_SERIAL");
    // Neither the options nor the environment name a port now, so opening it fails with code 2,
    // file not found. No fixture is at work here, hence the explicit start_windows and
    // stop_windows.
    comm_enable();
    EXPECT_PLATFORM_FATAL(comm_init(), "comm_init: CreateFile Failed (2)");
    stop_windows();
}

class DataFileTest : public WinLayer {
protected:
    temp_directory directory;
    void SetUp() override
    {
        WinLayer::SetUp();
        ::mkdir("first", 0777);
        ::mkdir("second", 0777);
        write_file("second/INTRO.FLC", "movie");
        // This file really exists one level above the searched folders, so a refusal below is due
        // to the name and not to a missing file.
        write_file("outside.flc", "secret");
        std::strcpy(resource_state.search_path, "first;second;");
    }
    void TearDown() override
    {
        // The search path is global state; it is put back so that later tests do not look in these
        // folders.
        search_path_default();
        WinLayer::TearDown();
    }
    static std::string contents(win32_handle handle)
    {
        // Returns before any other system call, so the last error is still the one the opener set;
        // the test of refused names reads it afterwards. A valid handle is closed here and must
        // not be used again.
        if (handle == WIN32_INVALID_HANDLE)
            return "(invalid)";
        char buffer[64];
        uint32_t read = 0;
        win32_read_file(handle, buffer, sizeof buffer, &read);
        win32_close_handle(handle);
        return std::string(buffer, read);
    }
    static win32_handle open(const char* name)
    {
        return open_data_handle(name, FILE_ACCESS_READ, FILE_SHARE_READ, nullptr, FILE_OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, WIN32_INVALID_HANDLE);
    }
};

TEST_F(DataFileTest, FindsTheFileAlongTheSearchPath)
{
    // Only the second folder has the file, so the search must go on after the first one fails.
    EXPECT_EQ(contents(open("INTRO.FLC")), "movie");
    EXPECT_EQ(contents(open("intro.flc")), "movie");  // DOS names: any case
    EXPECT_EQ(contents(open("missing.flc")), "(invalid)");
}

TEST_F(DataFileTest, NamesThatLeaveTheFolderOpenNowhere)
{
    for (const char* name : {"../outside.flc", "..\\outside.flc", "second/../../outside.flc", "/etc/hostname",
                             "C:\\outside.flc", ""}) {
        EXPECT_EQ(contents(open(name)), "(invalid)") << name;
        // The error separates a refused name from a file that was looked for and not found; the
        // empty name counts as refused too.
        EXPECT_EQ(win32_get_last_error(), WIN32_ERROR_BAD_PATH) << name;
    }
}

}  // namespace
