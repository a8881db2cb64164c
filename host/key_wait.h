// A program that waits for keys from the host, and whether it waits in
// vain. While the program runs on without the user (it plays its keys
// back from a recording, or goes on to or from one by itself) it waits
// for none, and after that the grace counts again from its end. A
// program may wait by polling (asking again and again whether a key has
// come, doing other work between).
#pragma once

#include <cstdint>

class host_backend;

struct host_key_wait {
    // Asks the program whether it runs on without the user (null: it
    // never does).
    bool (*replaying)() = nullptr;
    bool was_replaying = false;       // at the last look
    std::uint64_t replay_end_ns = 0;  // host time the last playback ended (0: none has)
    // The polls that found no key, one after another with no key between
    // and none more than the grace after the one before: when the first
    // and the last were (UINT64_MAX: no poll has found none since the
    // last key).
    std::uint64_t empty_polls_since_ns = UINT64_MAX;
    std::uint64_t last_empty_poll_ns = UINT64_MAX;
};

// Whether a program that waits for keys at host time now_ns waits in
// vain: it plays none back, none is queued for it (keys_queued), no key
// will come from the host, and the grace since the last playback has
// passed. Notes when a playback stops.
bool host_key_wait_in_vain(host_key_wait& wait, const host_backend& host, std::uint64_t now_ns,
                           bool keys_queued);

// A program polled for a key at host time now_ns and found one or not
// (key_found). Whether it waits for a key by polling: its polls have
// found none for the host's grace (a single poll that finds none, as a
// program dropping the keys typed ahead makes, is no wait). Such a wait
// is in vain, as a blocking read is, when no key will come.
bool host_key_polls_wait(host_key_wait& wait, const host_backend& host, std::uint64_t now_ns, bool key_found);

// The program took a key by a blocking read: its polls start again.
void host_key_taken(host_key_wait& wait);
