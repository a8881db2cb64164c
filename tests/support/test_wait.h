// The one limit of the tests' waits for what will come (a line from a
// child process, a child's end): VURDA_TEST_WAIT seconds. It only tells
// a hang from a slow run, far past what anything takes on a busy machine.
// The rule, the same in the test scripts (tests/e2e/poll.sh,
// cmake/test_wait.cmake): a whole number of seconds from 1 to 999999999
// in plain digits, without a sign or a leading zero; anything else (unset,
// empty, 0, -3, 12x, abc) gives 600.
#pragma once

#include <cstdlib>
#include <string_view>

inline unsigned test_wait_seconds()
{
    const char* value = std::getenv("VURDA_TEST_WAIT");
    const std::string_view text = value ? value : "";
    if (text.empty() || text.size() > 9 || text[0] == '0')
        return 600u;
    unsigned seconds = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 600u;
        seconds = seconds * 10 + unsigned(c - '0');
    }
    return seconds;
}
