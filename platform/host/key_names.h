// Names of PC keys and their set-1 make codes; codes of keys sent with
// the E0 prefix carry PC_KEY_EXTENDED.
#pragma once

#include <cstdint>
#include <string_view>

constexpr unsigned PC_KEY_EXTENDED = 0x100;

struct host_key_name {
    std::string_view name;
    unsigned code;  // make code, | PC_KEY_EXTENDED for E0 keys
};

// The key of a name ("Esc", "A", "Left", "KpEnter", ...), case ignored;
// -1 when unknown.
int host_key_by_name(std::string_view name);
