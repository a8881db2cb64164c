// The tests' one limit, VURDA_TEST_WAIT, read the same way by its three
// readers: the C++ tests' (tests/support/test_wait.h), the shell
// scripts' (tests/e2e/poll.sh) and the CMake scripts'
// (cmake/test_wait.cmake). A positive whole number of seconds in plain
// digits counts; anything else gives 600.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/test_wait.h"

namespace {

// VURDA_TEST_WAIT set (or unset) for one row, the old value put back.
class test_wait_setting {
public:
    explicit test_wait_setting(const char* value)
    {
        if (const char* old = std::getenv("VURDA_TEST_WAIT"))
            old_ = old;
        if (value)
            ::setenv("VURDA_TEST_WAIT", value, 1);
        else
            ::unsetenv("VURDA_TEST_WAIT");
    }
    ~test_wait_setting()
    {
        if (old_)
            ::setenv("VURDA_TEST_WAIT", old_->c_str(), 1);
        else
            ::unsetenv("VURDA_TEST_WAIT");
    }

private:
    std::optional<std::string> old_;
};

// What the command writes on its standard output.
std::string output_of(const std::string& command)
{
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::array<char, 256> buffer{};
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), got);
    ::pclose(pipe);
    return text;
}

}  // namespace

TEST(TestWait, ThreeReadersReadItOneWay)
{
    {
        std::ofstream script("test_wait_probe.cmake");
        script << "include(\"" TEST_WAIT_CMAKE "\")\nmessage(STATUS \"${TEST_WAIT}\")\n";
    }
    const struct {
        const char* value;  // null: unset
        const char* seconds;
    } rows[] = {
        {nullptr, "600"},
        {"", "600"},
        {"0", "600"},
        {"abc", "600"},
        {"5", "5"},
        {"-3", "600"},
        {"12x", "600"},
        {"05", "600"},
        {" 7", "600"},
        {"1234567890", "600"},
        {"999999999", "999999999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value ? std::string("'") + row.value + "'" : std::string("unset"));
        test_wait_setting setting(row.value);
        EXPECT_EQ(std::to_string(test_wait_seconds()), row.seconds);
        EXPECT_EQ(output_of("sh -c '. \"" POLL_SH "\"; printf %s \"$test_wait\"'"), row.seconds);
        EXPECT_EQ(output_of("\"" CMAKE_COMMAND "\" -P test_wait_probe.cmake"),
                  std::string("-- ") + row.seconds + "\n");
    }
}
