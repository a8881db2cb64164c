// The error reports: the log line, the desktop made usable again, the
// copy for the debug channel and a message box.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/exit.h"
#include "platform/common/error_report.h"
#include "platform/common/vidman.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win32/desktop.h"

namespace {

// Everything before the box itself; returns the caption.
const char* prepare_box(const char* place, const char* default_caption, const char* debug_prefix,
                        const char* message)
{
    // An empty place counts like a null one.
    const char* caption = place && *place ? place : default_caption;
    std::printf("%s: %s\n", caption, message);
    // The line is flushed before the later steps, any of which may end the program.
    exit_flush_output();
    vidman_shutdown();
    // The channel gets the message through debug_string, which does not cut it to DEBUG_LINE_SIZE.
    debug_string(debug_prefix);
    debug_string(message);
    debug_string("\n");
    // Set before messages are pumped below, so that code run from there can tell a box is on its
    // way.
    platform_win.error_box_showing = 1;
    win_show_cursor();
    if (platform_win.main_window)
        win32_show_window(platform_win.main_window, win32_show::minimised);
    // A nonzero result ends the program with code 2 before any box appears; a fatal box ends it
    // with code 1.
    if (win_pump_messages())
        ExitProgram(2);
    return caption;
}

[[noreturn]] void fatal_box(const char* place, const char* message)
{
    const char* caption = prepare_box(place, "Fatal Error Message", "FatalErrorMessageBox: ", message);
    win32_message_box(nullptr, message, caption, BOX_OK | BOX_TASK_MODAL | BOX_SET_FOREGROUND);
    ExitProgram(1);
}

}  // namespace

// Text beyond ERROR_REPORT_SIZE - 1 characters is cut.
void FatalErrorMessageBox(const char* place, const char* format, ...)
{
    char message[ERROR_REPORT_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    fatal_box(place, message);
}

void FatalErrorMessageBoxAt(const char* place, const std::string& message, const std::string& where)
{
    // The temporary string outlives the box, since fatal_box never returns.
    fatal_box(place, fatal_text_at(message, where).c_str());
}

// Unlike the fatal reports this one returns to its caller, so it clears the flag that prepare_box
// set. It does not itself undo the video shutdown or the minimising.
void ErrorMessageBox(const char* place, const char* format, ...)
{
    char message[ERROR_REPORT_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    const char* caption = prepare_box(place, "Error Message", "ErrorMessageBox: ", message);
    win32_message_box(nullptr, message, caption, BOX_OK | BOX_TASK_MODAL | BOX_SET_FOREGROUND);
    platform_win.error_box_showing = 0;
}
