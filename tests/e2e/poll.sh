# poll.sh: the wait the end-to-end shell scripts share, read with
# `. poll.sh`. poll COMMAND [ARGUMENT...] runs COMMAND until it succeeds;
# status 1 when it never did within the tests' one limit, test_wait:
# VURDA_TEST_WAIT seconds, far past what anything a test waits for takes
# on a busy machine, since it only tells a hang from a slow run. A test
# never waits for a time, only for what it needs. The rule, the same in
# cmake/test_wait.cmake and tests/support/test_wait.h: a whole number of
# seconds from 1 to 999999999 in plain digits, without a sign or a
# leading zero (which the shell's arithmetic would read as octal);
# anything else (unset, empty, 0, -3, 12x, abc) gives 600.
#
# Between two tries poll sleeps as long as the try took (0.1 s at least):
# a look at the whole screen can take a tenth of a second of processor or
# more, and on a busy machine the tries must not take the processor from
# the program they wait for.
case ${VURDA_TEST_WAIT-} in
  '' | 0* | *[!0-9]* | ??????????*) test_wait=600 ;;
  *) test_wait=$VURDA_TEST_WAIT ;;
esac
poll() {
  poll_deadline=$(($(date +%s) + test_wait))
  until poll_tried=$(date +%s%N) && "$@"; do
    [ "$(date +%s)" -lt "$poll_deadline" ] || return 1
    poll_took=$((($(date +%s%N) - poll_tried) / 1000000))
    [ "$poll_took" -ge 100 ] || poll_took=100
    sleep "$((poll_took / 1000)).$(printf '%03d' $((poll_took % 1000)))"
  done
}
