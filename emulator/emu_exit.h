// The emulator's one way out on failure: emu_fatal throws to emu_main,
// which shuts the PC side down, prints the reason and ends the program
// with a non-zero status. (The game's exit path belongs to the game's
// shell and is not part of this program.)
#pragma once

#include <string>

namespace emu {

struct emu_exit {
    int code;
    std::string message;
};

[[noreturn]] void emu_fatal(const std::string& message);

}  // namespace emu
