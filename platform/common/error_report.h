// Error reports of the platform layers. The place names the reporting
// operation ("UpdateKeyboard", "RecordInit", ...).
#pragma once

// Shows "place: message" (DOS: in text mode on the screen and in the log)
// and ends the program through ExitProgram with code 1.
[[noreturn]] void FatalErrorMessageBox(const char* place, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same report without ending the program (Windows message box; the
// DOS program never calls it).
void ErrorMessageBox(const char* place, const char* format, ...) __attribute__((format(printf, 2, 3)));

constexpr int ERROR_REPORT_SIZE = 1024;
