// Whether a program waiting for keys waits in vain, a playback's end
// taken into account, and whether a program that polls waits.
#include "host/key_wait.h"

#include "host/host.h"

bool host_key_wait_in_vain(host_key_wait& wait, const host_backend& host, std::uint64_t now_ns,
                           bool keys_queued)
{
    const bool replaying = wait.replaying && wait.replaying();
    if (wait.was_replaying && !replaying)
        wait.replay_end_ns = now_ns;
    wait.was_replaying = replaying;
    if (replaying || keys_queued || !host.no_key_will_come(now_ns))
        return false;
    // After a playback, the grace counts again from its end.
    return wait.replay_end_ns == 0 || now_ns - wait.replay_end_ns >= host.keys_grace_ns();
}

bool host_key_polls_wait(host_key_wait& wait, const host_backend& host, std::uint64_t now_ns, bool key_found)
{
    if (key_found) {
        host_key_taken(wait);
        return false;
    }
    const std::uint64_t grace = host.keys_grace_ns();
    // A poll long after the one before starts a new wait: the program did
    // something else in between (the keys it dropped at one screen are no
    // wait for the next).
    if (wait.empty_polls_since_ns == UINT64_MAX || now_ns < wait.last_empty_poll_ns ||
        now_ns - wait.last_empty_poll_ns > grace)
        wait.empty_polls_since_ns = now_ns;
    wait.last_empty_poll_ns = now_ns;
    return now_ns - wait.empty_polls_since_ns >= grace;
}

void host_key_taken(host_key_wait& wait)
{
    wait.empty_polls_since_ns = UINT64_MAX;
    wait.last_empty_poll_ns = UINT64_MAX;
}
