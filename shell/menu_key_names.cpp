// The menus' key-name tables of the four languages: the English names, the
// German ones, and two with arrow words for the arrow keys.
#include <array>

#include "shell/menus.h"

namespace {

using name_table = std::array<const char*, 256>;

name_table base_names()
{
    name_table t{};
    const char* first[] = {
        nullptr,   "ESC",     "1",        "2",       "3",       "4",       "5",        "6",       "7",
        "8",       "9",       "0",        "MINUS",   "EQUAL",   "BACKSP",  "TAB",      "Q",       "W",
        "E",       "R",       "T",        "Y",       "U",       "I",       "O",        "P",       "LEFTBR",
        "RIGHTBR", "ENTER",   "LEFTCTRL", "A",       "S",       "D",       "F",        "G",       "H",
        "J",       "K",       "L",        "SEMI",    "APOS",    "TICK",    "LEFTSHFT", "BACKSL",  "Z",
        "X",       "C",       "V",        "B",       "N",       "M",       "COMMA",    "PERIOD",  "SLASH",
        "RTSHIFT", "PADSTAR", "LEFTALT",  "SPACE",   "CAPSLCK", "F1",      "F2",       "F3",      "F4",
        "F5",      "F6",      "F7",       "F8",      "F9",      "F10",     "NUMLCK",   "SCRLLCK", "KEYPAD7",
        "KEYPAD8", "KEYPAD9", "PADMIN",   "KEYPAD4", "KEYPAD5", "KEYPAD6", "PADPLUS",  "KEYPAD1", "KEYPAD2",
        "KEYPAD3", "KEYPAD0", "PADPER"};
    // The position in the list is the code, so an entry added or removed in the middle shifts the
    // rest: ESC is 1, Z is 44 and the last one, PADPER, is 83.
    for (int i = 0; i < static_cast<int>(std::size(first)); ++i)
        t[i] = first[i];
    t[87] = "F11";
    t[88] = "F12";
    t[156] = "PADENTER";
    t[157] = "RIGHTCTL";
    t[181] = "PADSLSH";
    t[183] = "PRINT";
    t[184] = "RIGHTALT";
    t[199] = "HOME";
    // The font draws the arrow glyphs at these characters.
    t[200] = "^";
    t[203] = "`";
    t[205] = "a";
    t[208] = "_";
    t[201] = "PAGEUP";
    t[207] = "END";
    t[209] = "PAGEDN";
    t[210] = "INSERT";
    t[211] = "DELETE";
    t[219] = "LEFTWIN";
    t[220] = "RIGHTWN";
    t[221] = "KEYMOUSE";
    return t;
}

name_table german_names()
{
    // Names missing from the list of changes stay English, such as F1 or TAB. Codes 21 and 44 swap
    // Y and Z, and "BILD ^" and "BILD _" use the font's arrow glyphs.
    name_table t = base_names();
    const std::pair<int, const char*> changes[] = {
        {12, "SZETT"},  {13, "APOS"},     {21, "Z"},        {26, "]"},       {27, "STERN"},  {29, "L-STRG"},
        {39, "\\"},     {40, "["},        {41, "DACH"},     {42, "L-SHIFT"}, {43, "#"},      {44, "Y"},
        {51, "KOMMA"},  {52, "PUNKT"},    {53, "UNTERSTR"}, {54, "R-SHIFT"}, {55, "PADMUL"}, {56, "L-ALT"},
        {70, "ROLLEN"}, {83, "PADKOMMA"}, {157, "R-STRG"},  {181, "PADDIV"}, {183, "DRUCK"}, {184, "R-ALT"},
        {199, "POS 1"}, {201, "BILD ^"},  {207, "ENDE"},    {209, "BILD _"}, {210, "EINF"},  {211, "ENTF"}};
    for (const auto& [code, name] : changes)
        t[code] = name;
    return t;
}

// Replaces the four arrow glyphs by words. The flag tells the last two languages apart: with it,
// code 12 reads "?" instead of MINUS.
name_table arrow_word_names(bool question_mark)
{
    name_table t = base_names();
    t[200] = "UPARROW";
    t[203] = "LEFTARR";
    t[205] = "RIGHTARR";
    t[208] = "DOWNARR";
    if (question_mark)
        t[12] = "?";
    return t;
}

const std::array<name_table, MENU_LANGUAGES>& key_names()
{
    // The order is that of the language numbers. The tables are built at the first call and kept,
    // so the returned names stay valid.
    static const std::array<name_table, MENU_LANGUAGES> tables = {
        base_names(), german_names(), arrow_word_names(true), arrow_word_names(false)};
    return tables;
}

}  // namespace

const char* key_name(int language, int code)
{
    if (language < 0 || language >= MENU_LANGUAGES)
        language = 0;
    if (code < 0 || code > 255)
        return "???";
    const char* name = key_names()[language][code];
    return name ? name : "???";
}
