// The leak checker's defaults in the sanitizer builds, linked into every
// program and test there (cmake/vurda.cmake): leaks of system libraries
// that the project reaches only through SDL are not reported, so that a
// program run by hand ends with status 0; the project's own leaks still
// are. Options and suppressions given in LSAN_OPTIONS come on top.

// Each line names a library by its file: a leak with any of its frames in
// it is suppressed.
extern "C" const char* __lsan_default_suppressions()
{
    // SDL's session bus connection: libdbus keeps what it allocated for
    // it to the end of the process.
    return "leak:libdbus-1.so\n";
}

// The suppressions used are not listed at the end of every run.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
