/*
 * Turns the name of a PC key into its code by a linear search through a fixed table, comparing
 * without regard to case. The table is constant, so a lookup changes no state and needs no set-up.
 */
#include "platform/host/key_names.h"

#include <array>
#include <cctype>

namespace {

// Short form for the table below. The flag keeps apart keys that share a make code: Enter is 0x1C
// and KpEnter 0x11C, LCtrl 0x1D and RCtrl 0x11D.
constexpr unsigned E = PC_KEY_EXTENDED;

// The size must follow the number of entries: with too few, the rest would be entries with an
// empty name and code 0, which an empty name would match.
constexpr std::array<host_key_name, 86> key_names{{
    {"Esc", 0x01},         {"1", 0x02},
    {"2", 0x03},           {"3", 0x04},
    {"4", 0x05},           {"5", 0x06},
    {"6", 0x07},           {"7", 0x08},
    {"8", 0x09},           {"9", 0x0A},
    {"0", 0x0B},           {"Minus", 0x0C},
    {"Equals", 0x0D},      {"Backspace", 0x0E},
    {"Tab", 0x0F},         {"Q", 0x10},
    {"W", 0x11},           {"E", 0x12},
    {"R", 0x13},           {"T", 0x14},
    {"Y", 0x15},           {"U", 0x16},
    {"I", 0x17},           {"O", 0x18},
    {"P", 0x19},           {"LBracket", 0x1A},
    {"RBracket", 0x1B},    {"Enter", 0x1C},
    {"LCtrl", 0x1D},       {"A", 0x1E},
    {"S", 0x1F},           {"D", 0x20},
    {"F", 0x21},           {"G", 0x22},
    {"H", 0x23},           {"J", 0x24},
    {"K", 0x25},           {"L", 0x26},
    {"Semicolon", 0x27},   {"Apostrophe", 0x28},
    {"Grave", 0x29},       {"LShift", 0x2A},
    {"Backslash", 0x2B},   {"Z", 0x2C},
    {"X", 0x2D},           {"C", 0x2E},
    {"V", 0x2F},           {"B", 0x30},
    {"N", 0x31},           {"M", 0x32},
    {"Comma", 0x33},       {"Period", 0x34},
    {"Slash", 0x35},       {"RShift", 0x36},
    {"KpMultiply", 0x37},  {"LAlt", 0x38},
    {"Space", 0x39},       {"CapsLock", 0x3A},
    {"F1", 0x3B},          {"F2", 0x3C},
    {"F3", 0x3D},          {"F4", 0x3E},
    {"F5", 0x3F},          {"F6", 0x40},
    {"F7", 0x41},          {"F8", 0x42},
    {"F9", 0x43},          {"F10", 0x44},
    {"KpMinus", 0x4A},     {"KpPlus", 0x4E},
    {"F11", 0x57},         {"F12", 0x58},
    {"KpEnter", E | 0x1C}, {"RCtrl", E | 0x1D},
    {"RAlt", E | 0x38},    {"Home", E | 0x47},
    {"Up", E | 0x48},      {"PgUp", E | 0x49},
    {"Left", E | 0x4B},    {"Right", E | 0x4D},
    {"End", E | 0x4F},     {"Down", E | 0x50},
    {"PgDn", E | 0x51},    {"Ins", E | 0x52},
    {"Del", E | 0x53},     {"KpDivide", E | 0x35},
}};

// Lengths must agree, so "Es" does not find "Esc". The casts matter because tolower is undefined
// for negative char values.
bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// "left" gives 0x14B. No code in the table is negative, so -1 cannot be mistaken for a key.
int host_key_by_name(std::string_view name)
{
    for (const host_key_name& key : key_names)
        if (same_name(key.name, name))
            return static_cast<int>(key.code);
    return -1;
}
