// The test harness's exit hook: code that ends in the fatal path (or the
// normal quit) throws trapped_exit instead of leaving the process, so a
// test can assert the exact exit code and message.
#pragma once

#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

struct trapped_exit {
    int code;
    std::string message;
};

// Installs the throwing hook and clears the exit guard for the life of
// the object.
class exit_trap {
public:
    exit_trap();
    ~exit_trap();
    exit_trap(const exit_trap&) = delete;
    exit_trap& operator=(const exit_trap&) = delete;
};

// The real program ends at a fatal error and never frees what the code
// before it held; a test unwinds instead. Blocks allocated by code that
// runs to the exit are therefore not leaks, and the leak checker is told
// to ignore them.
class exit_leaks_ignored {
public:
#if defined(__SANITIZE_ADDRESS__)
    exit_leaks_ignored() { __lsan_disable(); }
    ~exit_leaks_ignored() { __lsan_enable(); }
#else
    exit_leaks_ignored() = default;
#endif
    exit_leaks_ignored(const exit_leaks_ignored&) = delete;
    exit_leaks_ignored& operator=(const exit_leaks_ignored&) = delete;
};

// Runs fn and returns the exit it ended in; fails the test when it
// returned normally.
template <typename Fn> trapped_exit run_to_exit(Fn&& fn)
{
    exit_trap trap;
    [[maybe_unused]] exit_leaks_ignored leaks;
    try {
        fn();
    } catch (const trapped_exit& e) {
        return e;
    }
    ADD_FAILURE() << "expected the program to exit";
    return {-1, ""};
}

// Asserts that the statement ends in the fatal path with this message.
#define EXPECT_FATAL(statement, text)                                                                        \
    do {                                                                                                     \
        trapped_exit exit_ = run_to_exit([&] { statement; });                                                \
        EXPECT_EQ(exit_.code, 1);                                                                            \
        EXPECT_EQ(exit_.message, std::string(text));                                                         \
    } while (0)
