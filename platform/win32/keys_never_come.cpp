// A headless run whose program waits for keys that never come: the key
// script has ended (or holds at a wait the program's screen cannot end)
// and the grace after it has passed.
#include <cstdio>

#include "platform/win32/win32_state.h"

namespace {

bool keys_buffered(const win32_system& s)
{
    for (const auto& input : s.inputs)
        for (const auto& device : input->devices)
            if (!device->buffer.empty())
                return true;
    return false;
}

}  // namespace

void keydev_set_replay_query(bool (*replaying)()) { win32_state().keys_replaying = replaying; }

void win32_end_if_keys_never_come()
{
    win32_system& s = win32_state();
    host_backend& host = *s.host;
    const uint64_t now = host.now_ns();
    const bool replaying = s.keys_replaying && s.keys_replaying();
    if (s.was_replaying && !replaying)
        s.replay_end_ns = now;
    s.was_replaying = replaying;
    if (replaying || keys_buffered(s) || !host.no_key_will_come(now))
        return;
    // After a playback, the grace counts again from its end.
    if (s.replay_end_ns != 0 && now - s.replay_end_ns < host.keys_grace_ns())
        return;
    std::fprintf(
        stderr,
        "Windows: the key script has ended (or none was given), and the program still waits for keys\n");
    win32_exit(3);
}
