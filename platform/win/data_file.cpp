// open_data_handle: a name with its backslashes turned, refused when it
// leaves its directory, tried in each directory of the search path.
#include "platform/win/data_file.h"

#include <string>

#include "core/resource.h"
#include "core/search_path_walk.h"
#include "platform/win32/system.h"

namespace {

// A name stays inside the directory it is looked up in: no root, no
// drive, no ".." element.
bool stays_inside(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find('/', start);
        const std::string element =
            name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (element == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

}  // namespace

win32_handle open_data_handle(const char* name, uint32_t access, uint32_t share, const void* security,
                              uint32_t disposition, uint32_t flags, win32_handle template_file)
{
    std::string file = name ? name : "";
    for (char& c : file)
        if (c == '\\')
            c = '/';
    if (!stays_inside(file)) {
        win32_set_last_error(WIN32_ERROR_BAD_PATH);
        return WIN32_INVALID_HANDLE;
    }
    for (const std::string& directory : search_path_elements(resource_state.search_path)) {
        const std::string path = directory + file;
        const win32_handle handle =
            win32_create_file(path.c_str(), access, share, security, disposition, flags, template_file);
        if (handle != WIN32_INVALID_HANDLE)
            return handle;
    }
    return WIN32_INVALID_HANDLE;
}
