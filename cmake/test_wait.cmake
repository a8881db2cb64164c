# The one limit of the waits of the scripts that ctest runs with -P:
# TEST_WAIT, the seconds a script waits at most for one run of a program
# (or anything else that will come), from VURDA_TEST_WAIT in the
# environment. It only tells a hang from a slow run, far past what a run
# takes on a busy machine: a script waits for what it needs, never for a
# time. CTest's TIMEOUT bounds a whole test. The rule, the same in
# tests/e2e/poll.sh and tests/support/test_wait.h: a whole number of
# seconds from 1 to 999999999 in plain digits, without a sign or a
# leading zero; anything else (unset, empty, 0, -3, 12x, abc) gives 600.
set(TEST_WAIT 600)
string(LENGTH "$ENV{VURDA_TEST_WAIT}" test_wait_digits)
if("$ENV{VURDA_TEST_WAIT}" MATCHES "^[1-9][0-9]*$" AND test_wait_digits LESS_EQUAL 9)
  set(TEST_WAIT $ENV{VURDA_TEST_WAIT})
endif()
