// A game started in a shell test as from its command line: a folder of
// the shipped data, a fresh headless PC on a virtual clock whose every
// frame is a thirtieth of a second, and the game's own start and end.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The settings of a short run: the standard mode, no movies, sound as
// shipped.
constexpr const char* SHORT_RUN_SETTINGS = "R320x200x256 0\r\nM9\r\nS9\r\nFMV=OFF\r\nPATH=\r\nL0\r\n";

struct shipped_game {
    // The shipped files in the game's folder; the loose compressed files
    // the game reads beside its archives (their names end in '_') join
    // them.
    std::vector<std::string> files;
    // The world list written as vurda.gam; empty: the shipped one, which
    // `files` then names.
    std::string worlds;
    // The command line after the program's name.
    std::vector<std::string> args;
    // Keys typed at the PC, as a key script.
    std::string key_script;
};

// Every world archive of the shipped data.
std::vector<std::string> shipped_archives();

// Starts the game in a folder of its own, runs `play`, then ends the level
// and the game as the game's exit does. A fatal end fails the test with
// its message. The PC, the frame clock and the hooks the game installs
// are left as a fresh test finds them.
void shipped_game_run(const shipped_game& game, const std::function<void()>& play);
