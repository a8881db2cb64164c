// The Windows program's movie files: found along the search path by the
// data-file opener and read through the handle it gives.
#include "platform/common/movie_file.h"
#include "platform/win/data_file.h"
#include "platform/win32/files.h"

namespace {

// Seconds a cut-scene waits after its movie.
constexpr float CUTSCENE_PAUSE = 0.25f;

}  // namespace

movie_file movie_file_open(const char* name)
{
    const win32_handle handle =
        open_data_handle(name, FILE_ACCESS_READ, FILE_SHARE_READ, nullptr, FILE_OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, WIN32_INVALID_HANDLE);
    return {handle, win32_handle_descriptor(handle)};
}

void movie_file_close(const movie_file& file)
{
    if (file.handle != WIN32_INVALID_HANDLE)
        win32_close_handle(file.handle);
}

movie_platform_rules movie_platform()
{
    return {.sound_driver_only_when_on = true, .windowed_area = true, .cutscene_pause = CUTSCENE_PAUSE};
}
