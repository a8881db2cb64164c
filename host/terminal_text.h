// The 80x25 text screen drawn in the terminal with ANSI sequences, and
// the terminal's keys turned into set-1 scan codes (used by the SDL back
// end while the card is in text mode).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "host/host.h"

// The UTF-8 form of a code page 437 byte outside printable ASCII: the
// glyphs of 00h-1Fh (arrows, card suits; 00h is blank), 7Fh and 80h-FFh.
const char* cp437_utf8(std::uint8_t c);
// Appends a screen byte as UTF-8: printable ASCII as it is, the rest
// through cp437_utf8.
void cp437_append_utf8(std::string& out, std::uint8_t c);

class host_terminal {
public:
    host_terminal();
    ~host_terminal();
    host_terminal(const host_terminal&) = delete;
    host_terminal& operator=(const host_terminal&) = delete;

    void draw(const host_text_screen& screen);
    // Reads waiting terminal input and queues make and break codes.
    void read_keys(std::deque<std::uint8_t>& codes);
    // Ctrl-C was typed: the raw terminal hands it over as a byte instead
    // of a signal, and the program ends as a signal would end it.
    bool interrupted() const { return interrupted_; }
    // Puts the terminal back to normal (leaving text mode).
    void release();

private:
    int fd_ = -1;
    bool raw_ = false;
    bool drawn_ = false;
    bool interrupted_ = false;
    host_text_screen shown_;
    unsigned char saved_termios_[64] = {};
};
