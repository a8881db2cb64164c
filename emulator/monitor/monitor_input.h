// The monitor's input: characters from its console, read the way its
// commands take their arguments (hexadecimal numbers and blank-separated
// words, blanks and line ends between them skipped).
#pragma once

#include <string>

namespace emu {

// The next character, or -1 at the end of the input.
int mon_getc();
// Gives one character back to the input.
void mon_ungetc(int c);
// True when the last character asked for was the end of the input. The
// end, once given, stays (F3 ends the machine).
bool mon_input_ended();

// A hexadecimal number; false (and nothing taken but blanks) when none
// follows. Digits beyond 32 bits are folded in modulo 2^32.
bool mon_read_hex(unsigned& value);
// A word of non-blank characters; empty at the end of the input.
std::string mon_read_word();
// The rest of the current line, without its end.
std::string mon_read_line();

}  // namespace emu
