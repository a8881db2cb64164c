// A headless run whose program waits for keys that never come: the key
// script has ended (or holds at a wait the program's screen cannot end)
// and the grace after it has passed, or it has held at a wait line for
// ten minutes.
#include <cstdio>

#include "platform/win32/win32_state.h"

void keydev_set_replay_query(bool (*replaying)()) { win32_state().key_wait.replaying = replaying; }

void win32_end_if_keys_never_come()
{
    win32_system& s = win32_state();
    if (const int line = s.host->overdue_wait_line(s.host->now_ns())) {
        std::fprintf(stderr,
                     "Windows: the key script has waited at line %d for ten minutes of machine time, and "
                     "what it waits for has not come\n",
                     line);
        win32_exit(3);
    }
    if (!host_key_wait_in_vain(s.key_wait, *s.host, s.host->now_ns(), keydev_keys_buffered()))
        return;
    std::fprintf(
        stderr,
        "Windows: the key script has ended (or none was given), and the program still waits for keys\n");
    win32_exit(3);
}
