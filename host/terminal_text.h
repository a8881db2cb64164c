// The 80x25 text screen drawn in the terminal with ANSI sequences (or a
// note while the terminal is smaller), and the terminal's keys turned into
// set-1 scan codes (used by the SDL back end while the card is in text
// mode).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "host/host.h"
#include "host/terminal_size.h"

// The UTF-8 form of a code page 437 byte outside printable ASCII: the
// glyphs of 00h-1Fh (arrows, card suits; 00h is blank), 7Fh and 80h-FFh.
const char* cp437_utf8(std::uint8_t c);
// Appends a screen byte as UTF-8: printable ASCII as it is, the rest
// through cp437_utf8.
void cp437_append_utf8(std::string& out, std::uint8_t c);

// Whether the program has a terminal of its own to draw in: its
// controlling terminal (/dev/tty) can be opened.
bool host_terminal_available();

// Gives the terminal back now if the text screen holds it, from wherever
// the program stands: for an end that runs no exit handlers. Safe in a
// signal handler.
void host_terminal_give_back_now();

// The terminal while the text screen is drawn in it: raw keys, the
// screen on the terminal's alternate screen, and what the program writes
// on standard error (when that is a terminal too) held until the
// terminal is given back, after its own screen is back. A hang-up
// (SIGHUP) asks the program to quit; a fatal signal gives the terminal
// back before the program ends. While the terminal is smaller than the
// screen, a one-line note says what it needs instead (see
// host_terminal_size_note), kept up to date as the terminal is resized;
// the screen shows once it fits.
class host_terminal {
public:
    // The program's terminal, or the one at `device` (tests).
    explicit host_terminal(const char* device = "/dev/tty");
    ~host_terminal();
    host_terminal(const host_terminal&) = delete;
    host_terminal& operator=(const host_terminal&) = delete;

    void draw(const host_text_screen& screen);
    // After the terminal was resized (SIGWINCH): the whole screen drawn
    // again, or the note, for the new size. Called often; does nothing
    // until a resize.
    void follow_resize();
    // Reads waiting terminal input and queues make and break codes. Keys
    // typed while the note shows are not meant for the hidden screen:
    // they are dropped, and Esc ends the program as Ctrl-C does.
    void read_keys(std::deque<std::uint8_t>& codes);
    // Ctrl-C was typed (the raw terminal hands it over as a byte instead
    // of a signal), or the terminal hung up: the program ends as a signal
    // would end it.
    bool interrupted() const;
    // Gives the terminal back as it was before the first draw: its own
    // screen with what it showed, its cursor and modes; then what was
    // written on standard error meanwhile (leaving text mode).
    void release();

private:
    enum class showing { nothing, screen, note };
    // The screen, or the note, for the terminal's size now; a screen
    // already shown at this size is drawn again only when it changed.
    void show(bool screen_changed);

    int fd_ = -1;
    bool taken_ = false;  // the terminal is this object's (raw, alternate screen)
    bool interrupted_ = false;
    showing showing_ = showing::nothing;
    host_terminal_size size_;  // the terminal's size when last drawn on
    host_text_screen screen_;  // the program's screen
};
