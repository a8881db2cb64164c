// The text of a message box broken into lines that fit on the screen.
#pragma once

#include <cstddef>
#include <string>

#include "base/wrapped_text.h"

// A box is as wide as its longest line: each line of the text is broken
// at its spaces into lines of at most HOST_BOX_LINE_LENGTH characters
// where it can be (a word longer than that keeps a line of its own). The
// text screen's width: a text written for it, as the exit text is, keeps
// its lines.
constexpr std::size_t HOST_BOX_LINE_LENGTH = 80;
inline std::string host_box_lines(const std::string& text) { return wrapped_text(text, HOST_BOX_LINE_LENGTH); }
