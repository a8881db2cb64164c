// The setup's screen texts, English and German, in code page 437 (the
// text screen's character set). Texts hold form mark-up.
#pragma once

#include <string>

constexpr int SETUP_TEXT_COUNT = 110;

// Text n of setup_language (config.h; 0 English, 1 German, any other
// value shows English) ("" for a number the table does not hold).
const std::string& setup_text(int n);
// Text n of a given language (tests).
const std::string& setup_text_in(int language, int n);
