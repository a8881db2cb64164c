// The player list and the players' progress files.
#include "shell/player_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_order.h"
#include "base/text_lines.h"
#include "core/exit.h"
#include "core/resource.h"
#include "host/file_replace.h"
#include "platform/common/common_state.h"
#include "shell/level.h"
#include "shell/startup.h"
#include "shell/unfinished_saves.h"
#include "shell/view_size.h"

// Keeps the player list and the current player's progress record, moving both between disk, the
// shared profile and the world select menu. Loading the list takes the marked player as current
// and loads that player's file, which either builds the world select or prepares a start at world
// 0. The record is a fixed-size block with little-endian numbers, and a file of another size is
// set aside and replaced by a fresh one. Key bindings are live in the platform's table: a load
// copies them there and a save collects them from there. profile.current has to be set before a
// player file is loaded or saved, because the file name is made from it.
profile_state profile;

namespace {

int world_offset(int world, int field) { return PLR_WORLD_BLOCK + PLR_WORLD_STRIDE * world + field; }

// A player file of the wrong size is moved aside to "NAME____.bad", where
// the player's progress can still be mended, before a fresh one replaces it.
void keep_damaged_player_file(const std::string& written_name)
{
    const std::string name = dos_local_path(written_name.c_str());
    // The name has to end in PLAYER_FILE_EXTENSION, since that many characters are cut off
    // unchecked before the other extension is added.
    const std::string kept =
        name.substr(0, name.size() - std::strlen(PLAYER_FILE_EXTENSION)) + PLAYER_DAMAGED_EXTENSION;
    if (std::rename(name.c_str(), kept.c_str()) == 0)
        std::printf("player file damaged: %s, kept as %s\n", name.c_str(), kept.c_str());
    else
        std::printf("player file damaged: %s, not kept: %s\n", name.c_str(), std::strerror(errno));
}

// Text beyond 127 characters is cut off. The format may itself be built at run time, so its
// placeholders must match the values passed.
std::string formatted(const char* format, auto... values)
{
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

std::array<uint8_t, PLAYER_FILE_SIZE> player_record_bytes(const player_record& rec)
{
    // Starting from the bytes last read carries whatever no field below covers unchanged through a
    // load and a save.
    std::array<uint8_t, PLAYER_FILE_SIZE> out = rec.bytes;
    uint8_t* p = out.data();
    put_le32(p + PLR_WORLDS_REACHED, uint32_t(rec.worlds_reached));
    for (int i = 0; i < MAX_WORLDS; ++i) {
        const player_world_record& w = rec.world[size_t(i)];
        put_le32(p + world_offset(i, PLR_BEST_SCORE), uint32_t(w.best_score));
        put_le32(p + world_offset(i, PLR_BEST_TIME), uint32_t(w.best_time));
        p[world_offset(i, PLR_COMPLETION)] = w.completion;
        put_le32(p + world_offset(i, PLR_BONUS_RESULT), uint32_t(w.bonus_result));
    }
    for (int k = 0; k < KEY_ACTIONS; ++k)
        put_le32(p + PLR_KEY_BINDINGS + 4 * k, uint32_t(rec.key_bindings[size_t(k)]));
    put_le32(p + PLR_VIEW_STEPS, uint32_t(rec.view_steps));
    return out;
}

// Decodes into a local record and assigns it only at the end, so a refused file leaves *rec as it
// was. The raw bytes are kept too, for player_record_bytes to build on.
bool player_record_read(player_record* rec, const uint8_t* data, size_t size)
{
    if (size != PLAYER_FILE_SIZE)
        return false;
    player_record r;
    std::memcpy(r.bytes.data(), data, PLAYER_FILE_SIZE);
    // The counts are held to what the game holds: the worlds of a list, the
    // steps of a view.
    r.worlds_reached = std::clamp(int(le32(data + PLR_WORLDS_REACHED)), 0, MAX_WORLDS);
    for (int i = 0; i < MAX_WORLDS; ++i) {
        player_world_record& w = r.world[size_t(i)];
        w.best_score = int(le32(data + world_offset(i, PLR_BEST_SCORE)));
        w.best_time = int(le32(data + world_offset(i, PLR_BEST_TIME)));
        w.completion = data[world_offset(i, PLR_COMPLETION)];
        w.bonus_result = int(le32(data + world_offset(i, PLR_BONUS_RESULT)));
    }
    for (int k = 0; k < KEY_ACTIONS; ++k)
        r.key_bindings[size_t(k)] = int(le32(data + PLR_KEY_BINDINGS + 4 * k));
    r.view_steps = std::clamp(int(le32(data + PLR_VIEW_STEPS)), -VIEW_STEPS_MAX, VIEW_STEPS_MAX);
    *rec = r;
    return true;
}

std::string player_file_name(const std::string& name)
{
    // Pads to eight characters and cuts at eight, and the padding blanks then become underscores:
    // "BOB" gives "BOB_____" before the extension.
    std::string base = formatted("%-8.8s", name.c_str());
    for (char& c : base)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return base + PLAYER_FILE_EXTENSION;
}

std::string player_name_trimmed(const std::string& line)
{
    std::string name = line;
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The mark and the blanks around it go in one loop, in whatever order they stand: " bob *"
    // comes out as "BOB". A line of blanks and marks alone ends up empty, which the caller takes
    // as no name.
    while (!name.empty() && (name.back() == ' ' || name.back() == '*' || name.back() == '\r'))
        name.pop_back();
    const size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

bool player_names_match(const std::string& a, const std::string& b)
{
    return a.substr(0, PLAYER_NAME_LENGTH) == b.substr(0, PLAYER_NAME_LENGTH);
}

// Returns the marked name, or an empty string when no line that was kept has a mark; with several
// marks the last one wins.
std::string player_list_parse(const std::string& text, std::vector<std::string>* players)
{
    players->clear();
    std::string marked;
    size_t at = 0;
    std::string line;
    // Lines end in CR LF (as the game writes them), LF or CR.
    while (text_next_line(text, at, line)) {
        // Tested before the cut at a NUL, so only a truly empty line ends the list; a line emptied
        // by that cut is just skipped.
        if (line.empty())
            break;
        // A NUL byte ends the line's text, as in vurda.cfg: what follows it
        // up to the line end, a mark included, is dropped, and a line that
        // holds nothing before it names no one.
        if (const size_t nul = line.find('\0'); nul != std::string::npos)
            line.resize(nul);
        // The mark is looked for before the line is cut to PLAYER_LIST_LINE_LENGTH, so one
        // standing behind an overlong name still counts.
        const bool current = !line.empty() && line.back() == '*';
        const std::string name = player_name_trimmed(line.substr(0, PLAYER_LIST_LINE_LENGTH));
        // A name past MAX_PLAYERS is dropped together with its mark, so the name returned is
        // always in the list.
        if (name.empty() || int(players->size()) >= MAX_PLAYERS)
            continue;
        players->push_back(name);
        if (current)
            marked = name;
    }
    return marked;
}

void player_list_load()
{
    FILE* f = dos_fopen(PLAYER_LIST_NAME, "rb");
    if (!f)
        graceful_exit(PLAYER_LIST_NAME);
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    std::fclose(f);
    const std::string marked = player_list_parse(text, &profile.players);
    // Without a mark the current player and record stay as they are, and no player file is read.
    if (!marked.empty()) {
        profile.current = marked.substr(0, PLAYER_NAME_LENGTH);
        player_file_load(nullptr);
    }
}

void player_list_save()
{
    std::vector<std::string>& names = profile.players;
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Sorts the profile's own list, so the order in memory changes as well. Equal names are
        // not swapped; swapping them would keep the loop running for ever.
        for (size_t i = 1; i < names.size(); ++i)
            if (names[i - 1] > names[i]) {
                std::swap(names[i - 1], names[i]);
                swapped = true;
            }
    }
    std::string text;
    for (const std::string& name : names) {
        text += name;
        if (!profile.current.empty() && player_names_match(name, profile.current))
            text += '*';
        // A text file as DOS writes one: CR LF line ends.
        text += "\r\n";
    }
    // The list and the files replace the files their names stand for,
    // found without regard to case, whole (host/file_replace.h).
    if (!host_save_file(PLAYER_LIST_NAME, UNFINISHED_SAVE_SUFFIX, text))
        std::printf("player list not saved: %s\n", PLAYER_LIST_NAME);
}

int bonus_points(int percent)
{
    // A file's result outside 0..100 counts as the nearest real one.
    percent = std::clamp(percent, 0, 100);
    // The full result is a jump, not the end of the slope: 99 gives 9900 points, 100 gives 100000.
    return percent == 100 ? 100000 : 100 * percent;
}

void player_record_fresh()
{
    profile.record = player_record{};
    for (int k = 0; k < KEY_ACTIONS; ++k) {
        // The platform's table must get the defaults too, because player_file_save copies that
        // table over the record's bindings.
        platform_common.key_bindings[k] = default_key_bindings[menu_language()][k];
        profile.record.key_bindings[size_t(k)] = platform_common.key_bindings[k];
    }
}

void world_select_free() { profile.world_select = menu_block{}; }

// The menu items point into the strings of profile.labels, texts1 and texts2, so those strings
// must not change while the menu is in use. Building again rewrites them and the menu together.
void world_select_build()
{
    world_select_free();
    profile.totals = {};
    const player_record& rec = profile.record;
    // The block has one line more than there are worlds, for BACK.
    const int n = std::min(std::clamp(rec.worlds_reached, 0, MAX_WORLDS) + 1, world_count());
    menu_block& menu = profile.world_select;
    // Sums of what a file holds can pass the int range; they stop at it.
    int64_t points = 0, time = 0;
    for (int i = 0; i < n; ++i) {
        // Totals take in every listed world, including those whose text lines stay empty.
        const player_world_record& w = rec.world[size_t(i)];
        time += w.best_time;
        points += int64_t(w.best_score) + bonus_points(w.bonus_result);
        profile.totals.levels += 1;
        const world_entry* e = world_at(i);
        std::string title = e ? e->title : "";
        for (char& c : title)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        profile.labels[size_t(i)] = formatted("%-32.32s", title.c_str());
        profile.texts1[size_t(i)].clear();
        profile.texts2[size_t(i)].clear();
        if (w.best_score) {
            // Formats in two steps: the first puts in the words and turns each doubled percent
            // sign into a single one, the second puts in the numbers. The words must therefore
            // hold no percent sign. A best_time of 3725 shows as 1:02:05.
            const std::string format =
                formatted("%s %%d   %s %%d:%%2.2d:%%2.2d", "HIGH SCORE", menu_text("BEST TIME", "BESTZEIT"));
            profile.texts1[size_t(i)] = formatted(format.c_str(), w.best_score, w.best_time / 3600,
                                                  w.best_time / 60 % 60, w.best_time % 60);
        }
        if (w.completion) {
            // Four percent signs become two after the first step and one after the second: a
            // result of 60 reads "BONUS ROUND 60% - 6000 POINTS" in English.
            const char* shape = w.bonus_result == 100 ? "%s %%d%%%% - ***%%d %%s***" : "%s %%d%%%% - %%d %%s";
            const std::string format = formatted(shape, menu_text("BONUS ROUND", "BONUSRUNDE"));
            profile.texts2[size_t(i)] = formatted(
                format.c_str(), w.bonus_result, bonus_points(w.bonus_result), menu_text("POINTS", "PUNKTE"));
        }
        menu_item& item = menu.item[i];
        item.kind = w.completion ? MENU_WORLD_DONE : MENU_WORLD;
        item.label = profile.labels[size_t(i)].c_str();
        item.handler = menu_close;
        item.text1 = profile.texts1[size_t(i)].c_str();
        item.text2 = profile.texts2[size_t(i)].c_str();
    }
    profile.totals.points = int(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
    profile.totals.time = int(std::clamp<int64_t>(time, INT32_MIN, INT32_MAX));
    menu_item& back = menu.item[n];
    back.kind = MENU_WORLD;
    // The label is borrowed from the options menu's item 3 in the current language, so reordering
    // that menu changes the text here.
    back.label = menu_block_of(options_menu_table(), menu_language())->item[3].label;
    back.handler = menu_close;
    back.text1 = "";
    back.text2 = "";
    menu.count = n + 1;
}

// Fills *rec only when play is to start at world 0, that is for a fresh record or one with no
// world reached. Otherwise *rec is left alone and the world select is built; an empty world select
// is thus the sign of a direct start.
void player_file_load(start_record* rec)
{
    world_select_free();
    start_record ignored{};
    if (!rec)
        rec = &ignored;
    const std::string name = player_file_name(profile.current);
    // The one spare byte exposes a file that is too long: it reads as PLAYER_FILE_SIZE + 1 bytes
    // and is refused, where an exact buffer would accept its beginning.
    std::vector<uint8_t> data(PLAYER_FILE_SIZE + 1);
    size_t got = 0;
    FILE* f = dos_fopen(name.c_str(), "rb");
    // A file that is there but does not open is no missing one either.
    const bool present = f || errno != ENOENT;
    if (f) {
        got = std::fread(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    if (!player_record_read(&profile.record, data.data(), got)) {
        // Has to come before the save below, which writes a file of the same name.
        if (present)
            keep_damaged_player_file(name);
        player_record_fresh();
        player_file_save();
        world_start_record(rec, 0);
        return;
    }
    for (int k = 0; k < KEY_ACTIONS; ++k)
        platform_common.key_bindings[k] = profile.record.key_bindings[size_t(k)];
    if (profile.record.worlds_reached == 0) {
        world_start_record(rec, 0);
        return;
    }
    world_select_build();
}

void player_file_save()
{
    // Without a current player there is no file to write, so a fresh record then stays in memory
    // only.
    if (profile.current.empty())
        return;
    for (int k = 0; k < KEY_ACTIONS; ++k)
        profile.record.key_bindings[size_t(k)] = platform_common.key_bindings[k];
    const std::string name = player_file_name(profile.current);
    const std::array<uint8_t, PLAYER_FILE_SIZE> bytes = player_record_bytes(profile.record);
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!host_save_file(name, UNFINISHED_SAVE_SUFFIX, contents))
        std::printf("player file not saved: %s\n", name.c_str());
}
