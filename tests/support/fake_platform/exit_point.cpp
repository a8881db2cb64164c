// The exit point and the error reports.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/exit.h"
#include "platform/common/error_report.h"

// Reached only when no exit hook threw.
void ExitProgram(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

// No debug channel and no message box.
void ExitTrace(const char*) {}
void ExitErrorBox(const char*, const char*) {}

namespace {

std::string report_text(const char* place, const char* format, va_list args)
{
    char text[ERROR_REPORT_SIZE];
    std::vsnprintf(text, sizeof text, format, args);
    return std::string(place) + ": " + text;
}

}  // namespace

// Through the fatal path, so that a test's exit hook sees "place: message".
void FatalErrorMessageBox(const char* place, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = report_text(place, format, args);
    va_end(args);
    graceful_exit(text.c_str());
}

void FatalErrorMessageBoxAt(const char* place, const std::string& message, const std::string& where)
{
    graceful_exit((std::string(place) + ": " + fatal_text_at(message, where)).c_str());
}

void ErrorMessageBox(const char* place, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = report_text(place, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", text.c_str());
}
