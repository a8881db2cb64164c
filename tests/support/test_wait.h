// The one limit of the tests' waits for what will come (a line from a
// child process, a child's end): VURDA_TEST_WAIT seconds, 600 when unset,
// as the test scripts read it (tests/e2e/poll.sh, cmake/test_wait.cmake).
// It only tells a hang from a slow run, far past what anything takes on
// a busy machine.
#pragma once

#include <cstdlib>

inline unsigned test_wait_seconds()
{
    const char* value = std::getenv("VURDA_TEST_WAIT");
    const long seconds = value ? std::strtol(value, nullptr, 10) : 0;
    return seconds > 0 ? static_cast<unsigned>(seconds) : 600u;
}
