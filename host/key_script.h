// Key scripts of the headless host: scripted scan codes and joystick
// moves, each at a time in milliseconds of host time.
//
//   # a comment runs to the end of the line
//   100 down Left        key pressed at 100 ms (make code, E0 prefix for extended keys)
//   +50 up Left          50 ms after the previous line: released (break code)
//   400 tap Enter        pressed and released at 400 ms
//   500 down 0x1d        a key given by its make code (0xe01d: with the E0 prefix)
//   600 bytes e0 2a 0x4b raw scan-code bytes, in hex
//   700 joy -32768 0 1   joystick x, y (-32768..32767) and button bits
//   800 mark ready       writes "headless host: mark ready" to stderr when
//                        due: a test that signals the program waits for it
//   wait level           waits until the program shows a level's first
//                        frame (host_backend::level_shown) after the lines
//                        before it were given; the times of the lines after
//                        it count from that frame
//   wait menu            the same for a menu or a question shown ready for
//                        keys (host_backend::menu_shown); the other kind
//                        shown instead leaves the wait in vain, as the
//                        script's end does (host_backend::input_deadline_ns)
//                        a wait held for HOST_SCRIPT_WAIT_LIMIT_NS of host
//                        time ends the run (host_backend::overdue_wait_line)
//
// Times may not go backwards, and run to about 584 years (nanoseconds in
// 64 bits). Key names are those of key_names.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

// What a wait line waits for.
enum class host_script_wait { none, level, menu };

struct host_script_event {
    // Since the start, or since the frame that ended the last wait before it.
    std::uint64_t time_ns = 0;
    host_script_wait waits_for = host_script_wait::none;  // a wait line: no input of its own
    bool is_joystick = false;
    std::vector<std::uint8_t> bytes;  // scan-code bytes, when not a joystick move
    host_joystick joystick;
    std::string mark;  // a mark's word, when not empty
    int line = 0;      // the script's line it comes from (from 1)
};

// Parses a script; on a fault returns false with "line N: what" in error.
bool host_parse_key_script(std::string_view text, std::vector<host_script_event>& events, std::string& error);
