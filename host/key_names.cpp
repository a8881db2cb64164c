// The table of key names and make codes, and typing a key or an ASCII
// character as scan codes (with Shift where a US keyboard needs it).
#include "host/key_names.h"

#include <array>
#include <cctype>

namespace {

// Turns key names and ASCII bytes into the scan-code bytes a PC keyboard would send. An ASCII byte
// first becomes a key name and a Shift flag, the name is then looked up in the table for its code,
// and the code is written out as bytes at the end of the caller's vector. The name is the only
// link between the character tables and the code table, so a name used in one must be spelled the
// same in the other.
constexpr unsigned E = PC_KEY_EXTENDED;

// The size must equal the number of entries: a larger one would leave entries with an empty name
// and code 0, which a lookup of an empty name would match.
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

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast keeps bytes above 0x7F from reaching tolower as negative values, for which it is
    // undefined.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The keys of a US keyboard that type characters: the key, its
// character and its character with Shift. Letters are handled apart.
struct character_key {
    std::string_view name;
    char plain, shifted;
};
constexpr std::array<character_key, 22> character_keys{{
    {"1", '1', '!'},         {"2", '2', '@'},          {"3", '3', '#'},     {"4", '4', '$'},
    {"5", '5', '%'},         {"6", '6', '^'},          {"7", '7', '&'},     {"8", '8', '*'},
    {"9", '9', '('},         {"0", '0', ')'},          {"Minus", '-', '_'}, {"Equals", '=', '+'},
    {"LBracket", '[', '{'},  {"RBracket", ']', '}'},   {"Semicolon", ';', ':'},
    {"Apostrophe", '\'', '"'}, {"Grave", '`', '~'},    {"Backslash", '\\', '|'},
    {"Comma", ',', '<'},     {"Period", '.', '>'},     {"Slash", '/', '?'}, {"Space", ' ', ' '},
}};

// The key name and Shift of an ASCII byte; an empty name for none.
std::string_view key_of_ascii(unsigned char c, bool& shift)
{
    // Indexed by distance from the first letter: 'c' and 'C' both give 2, and only the capital
    // sets Shift.
    static constexpr std::string_view letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                     "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                     "S", "T", "U", "V", "W", "X", "Y", "Z"};
    shift = false;
    if (c >= 'a' && c <= 'z')
        return letters[c - 'a'];
    if (c >= 'A' && c <= 'Z') {
        shift = true;
        return letters[c - 'A'];
    }
    for (const character_key& key : character_keys) {
        // The plain character is tested first, so a space, which is the same in both columns, is
        // typed without Shift.
        if (c == static_cast<unsigned char>(key.plain))
            return key.name;
        if (c == static_cast<unsigned char>(key.shifted)) {
            shift = true;
            return key.name;
        }
    }
    switch (c) {
    case '\r':
    case '\n': return "Enter";
    case '\t': return "Tab";
    case 0x7F:
    case 0x08: return "Backspace";
    case 0x1B: return "Esc";
    default: return {};
    }
}

}  // namespace

void host_type_key(unsigned key, bool shift, std::vector<std::uint8_t>& codes)
{
    // Bit 7 marks a release and the prefix comes before both codes: letting go of KpEnter (0x11C)
    // gives E0 9C.
    auto put = [&](unsigned k, bool release) {
        if (k & PC_KEY_EXTENDED)
            codes.push_back(0xE0);
        codes.push_back(static_cast<std::uint8_t>((k & 0x7F) | (release ? 0x80 : 0)));
    };
    constexpr unsigned LEFT_SHIFT = 0x2A;
    // Shift goes down before the key and up after it, so the key is read as shifted: 'A' gives 2A
    // 1E 9E AA.
    if (shift)
        put(LEFT_SHIFT, false);
    put(key, false);
    put(key, true);
    if (shift)
        put(LEFT_SHIFT, true);
}

bool host_type_ascii(unsigned char c, std::vector<std::uint8_t>& codes)
{
    bool shift = false;
    const std::string_view name = key_of_ascii(c, shift);
    // A byte no key types has an empty name and stops here, before anything is appended.
    const int key = name.empty() ? -1 : host_key_by_name(name);
    if (key < 0)
        return false;
    host_type_key(static_cast<unsigned>(key), shift, codes);
    return true;
}

int host_key_by_name(std::string_view name)
{
    // The code is returned with its PC_KEY_EXTENDED bit, so "left" gives 0x14B; no code is
    // negative, which leaves -1 free for an unknown name.
    for (const host_key_name& key : key_names)
        if (same_name(key.name, name))
            return static_cast<int>(key.code);
    return -1;
}
