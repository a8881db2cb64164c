// The exit text in a message box.
#include <memory>

#include "core/exit.h"
#include "platform/common/exit_text.h"
#include "platform/common/vidman.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win32/desktop.h"
#include "platform/win32/system.h"

namespace {

constexpr size_t TEXT_BUFFER_SIZE = 16384;

// Code page 437 letters and signs 0x80..0xFF in the Windows character set
// (Latin-1); what that set lacks becomes '?'.
constexpr uint8_t OEM_TO_ANSI[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, '?',  '?',
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, '?',  0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '?',  '?',  '?',  '|',  '+',  '+',  '+',  '+',  '+',  '+',  '|',  '+',  '+',  '+',  '+',  '+',
    '+',  '+',  '+',  '+',  '-',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '=',  '+',  '+',
    '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '?',  '?',  '?',  '?',  '?',
    '?',  0xDF, '?',  '?',  '?',  '?',  0xB5, '?',  '?',  '?',  '?',  '?',  '?',  0xF8, '?',  '?',
    '?',  0xB1, '?',  '?',  '?',  '?',  0xF7, '?',  0xB0, 0xB7, 0xB7, '?',  '?',  0xB2, '?',  0xA0,
};

}  // namespace

void show_exit_message()
{
    auto raw = std::make_unique<uint8_t[]>(EXIT_TEXT_SIZE);
    const size_t size = exit_text_read(raw.get());
    // An empty file shows nothing, and so does one too long for the buffer.
    if (size == 0 || size >= EXIT_TEXT_SIZE)
        return;
    auto text = std::make_unique<char[]>(TEXT_BUFFER_SIZE);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = raw[i];
        text[i] = c == 0 ? '\n' : c < 0x80 ? char(c) : char(OEM_TO_ANSI[c - 0x80]);
    }
    text[size] = '\0';

    vidman_shutdown();
    win_show_cursor();
    // The end of the window the user closed (or the signal's stand-in for
    // it) is the quit under way, not a second one.
    if (win_pump_messages() && !win32_host().quit_requested())
        ExitProgram(2);
    if (platform_win.main_window) {
        win32_destroy_window(platform_win.main_window);
        platform_win.main_window = nullptr;
    }
    // The window's end posts the quit message: this pump only empties the queue.
    win_pump_messages();
    win32_message_box(nullptr, text.get(), WINDOW_TITLE, BOX_OK);
}
