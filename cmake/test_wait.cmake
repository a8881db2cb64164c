# The one limit of the waits of the scripts that ctest runs with -P:
# TEST_WAIT, the seconds a script waits at most for one run of a program
# (or anything else that will come), VURDA_TEST_WAIT from the
# environment, 600 when unset (as tests/e2e/poll.sh and
# tests/support/test_wait.h read it). It only tells a hang from a slow
# run, far past what a run takes on a busy machine: a script waits for
# what it needs, never for a time. CTest's TIMEOUT bounds a whole test.
set(TEST_WAIT 600)
if(DEFINED ENV{VURDA_TEST_WAIT})
  set(TEST_WAIT $ENV{VURDA_TEST_WAIT})
endif()
