// A program that waits for keys from the host, and whether it waits in
// vain. While the program runs on without the user (it plays its keys
// back from a recording, or goes on to or from one by itself) it waits
// for none, and after that the grace counts again from its end.
#pragma once

#include <cstdint>

class host_backend;

struct host_key_wait {
    // Asks the program whether it runs on without the user (null: it
    // never does).
    bool (*replaying)() = nullptr;
    bool was_replaying = false;       // at the last look
    std::uint64_t replay_end_ns = 0;  // host time the last playback ended (0: none has)
};

// Whether a program that waits for keys at host time now_ns waits in
// vain: it plays none back, none is queued for it (keys_queued), no key
// will come from the host, and the grace since the last playback has
// passed. Notes when a playback stops.
bool host_key_wait_in_vain(host_key_wait& wait, const host_backend& host, std::uint64_t now_ns,
                           bool keys_queued);
