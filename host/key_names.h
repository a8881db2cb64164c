// Names of PC keys and their set-1 make codes; codes of keys sent with
// the E0 prefix carry PC_KEY_EXTENDED.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr unsigned PC_KEY_EXTENDED = 0x100;

struct host_key_name {
    std::string_view name;
    unsigned code;  // make code, | PC_KEY_EXTENDED for E0 keys
};

// The key of a name ("Esc", "A", "Left", "KpEnter", ...), case ignored;
// -1 when unknown.
int host_key_by_name(std::string_view name);

// The set-1 make and break codes of the key that types an ASCII
// character on a US keyboard, inside Shift's when it takes Shift,
// appended to `codes`: every printable character, Enter (CR or LF), Tab,
// Backspace (BS or DEL) and Esc. False, and nothing appended, for
// another byte.
bool host_type_ascii(unsigned char c, std::vector<std::uint8_t>& codes);
// The make and break codes of a key (E0 before an extended key's),
// inside Shift's when `shift`.
void host_type_key(unsigned key, bool shift, std::vector<std::uint8_t>& codes);
