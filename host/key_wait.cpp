// Whether a program waiting for keys waits in vain, a playback's end
// taken into account.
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
