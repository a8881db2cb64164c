// Player profiles: the player list "player.lst" (one name per line, the
// current player's line marked with '*') and each player's progress file
// "NAME____.plr" (worlds opened, best results per world, key bindings and
// view size), with the world-select menu and grand totals built from the
// current player's record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/actions.h"
#include "shell/menus.h"
#include "shell/world_list.h"

struct start_record;

constexpr int MAX_PLAYERS = 256;
// Characters of a player name that count (file name, comparisons).
constexpr int PLAYER_NAME_LENGTH = 8;
// Characters of a player.lst line that are read; the rest is ignored.
constexpr int PLAYER_LIST_LINE_LENGTH = 19;
constexpr int PLAYER_FILE_SIZE = 1934;
inline constexpr const char* PLAYER_LIST_NAME = "player.lst";
inline constexpr const char* PLAYER_FILE_EXTENSION = ".plr";
// A player file that does not read is kept under this ending.
inline constexpr const char* PLAYER_DAMAGED_EXTENSION = ".bad";

// Byte offsets of the .plr file (little-endian ints).
constexpr int PLR_WORLDS_REACHED = 0;
constexpr int PLR_WORLD_BLOCK = 52;
constexpr int PLR_WORLD_STRIDE = 81;
constexpr int PLR_BEST_SCORE = 0;  // within a world's block
constexpr int PLR_BEST_TIME = 4;
constexpr int PLR_COMPLETION = 24;
constexpr int PLR_BONUS_RESULT = 29;
constexpr int PLR_KEY_BINDINGS = 1624;
constexpr int PLR_VIEW_STEPS = 1680;

// Completion marks of a world.
constexpr uint8_t WORLD_TREASURES_FOUND = 1;  // opens the bonus round
constexpr uint8_t WORLD_BONUS_FOUND = 2;

struct player_world_record {
    int best_score = 0;
    int best_time = 0;  // whole seconds, 0: none
    uint8_t completion = 0;
    int bonus_result = 0;  // percent
};

struct player_record {
    int worlds_reached = 0;
    std::array<player_world_record, MAX_WORLDS> world{};
    std::array<int, KEY_ACTIONS> key_bindings{};
    int view_steps = 0;
    // The file as read: the bytes no field covers are written back as they
    // came (zero in a new file).
    std::array<uint8_t, PLAYER_FILE_SIZE> bytes{};
};

// The file's bytes from the record, and the record from a file's bytes
// (false when the size is not PLAYER_FILE_SIZE).
std::array<uint8_t, PLAYER_FILE_SIZE> player_record_bytes(const player_record& rec);
bool player_record_read(player_record* rec, const uint8_t* data, size_t size);

// "%-8.8s.plr" of the name, every character but letters and digits as '_'.
std::string player_file_name(const std::string& name);

// ---- Profile state -----------------------------------------------------------

struct grand_totals {
    int points = 0;
    int levels = 0;
    int time = 0;  // seconds
};

struct profile_state {
    std::vector<std::string> players;  // at most MAX_PLAYERS, list order
    std::string current;               // at most 8 characters; "" none
    player_record record;
    grand_totals totals;
    // The world-select table (worlds and BACK TO MAIN MENU) and its texts.
    menu_block world_select;
    std::array<std::string, MAX_MENU_ITEMS> labels;
    std::array<std::string, MAX_MENU_ITEMS> texts1;
    std::array<std::string, MAX_MENU_ITEMS> texts2;
};
extern profile_state profile;

// The name as the list keeps it: upper case, leading blanks and trailing
// blanks, '*' and carriage returns removed. A name never ends in a
// character its own line end would take away, so the list reads back from
// a save unchanged.
std::string player_name_trimmed(const std::string& line);
// Same player: the first 8 characters agree.
bool player_names_match(const std::string& a, const std::string& b);

// Reads player.lst (fatal "player.lst" when missing): the names up to the
// first empty line, each line's text ending at a NUL byte; the marked one
// becomes current and its file is read.
void player_list_load();
// The list from text (what player_list_load reads); the marked name, or
// "" when none is marked.
std::string player_list_parse(const std::string& text, std::vector<std::string>* players);
// Sorts the names and writes player.lst, the current one marked with '*'.
void player_list_save();

// Reads the current player's file into the record (a missing or unreadable
// file makes and writes a fresh one; one of the wrong size is first kept as
// "NAME____.bad", which the log tells), takes its key bindings and builds
// the world-select table and the grand totals; rec becomes world 0 when
// the player has opened no world.
void player_file_load(start_record* rec);
// Writes the record with the live key bindings to the current player's
// file (through a new file renamed over the old; a failure is logged).
void player_file_save();
// A fresh record with the language's default keys, in the record and live.
void player_record_fresh();
// Builds the world-select table and the grand totals from the record.
void world_select_build();
// Frees the world-select table.
void world_select_free();
// Bonus points of a bonus-round result in percent.
int bonus_points(int percent);
