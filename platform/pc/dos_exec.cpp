// DOS EXEC: the program file found by its DOS name, then run as the
// outside program the machine models for it.
#include "platform/pc/dos_exec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>

#include "host/data_files.h"
#include "platform/pc/machine_state.h"

namespace {

std::string upper_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The regular file a DOS path names, each element found as DOS finds it
// (a relative one also in the installed data beneath the current folder).
bool dos_file_exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(host_read_path(path), error);
}

// The program file's upper-case base name, or nothing when there is no file.
std::optional<std::string> program_name(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        return dos_file_exists(path) ? std::optional(upper_case(name.substr(0, dot))) : std::nullopt;
    for (const char* extension : {".COM", ".EXE"})
        if (dos_file_exists(path + extension))
            return upper_case(name);
    return std::nullopt;
}

// The segment of "MSSW95 MEDIA ADDR: <segment>", 0 when the arguments differ.
std::uint16_t report_segment(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 3 || arguments[0] != "MEDIA" || arguments[1] != "ADDR:")
        return 0;
    const std::string& number = arguments[2];
    if (number.empty() || number.size() > 5 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const unsigned long segment = std::stoul(number);
    return segment <= 0xFFFF ? static_cast<std::uint16_t>(segment) : 0;
}

}  // namespace

int pc_dos_exec(const std::string& path, const std::vector<std::string>& arguments)
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(m.config.port_cost_ns);
    const std::optional<std::string> name = program_name(path);
    if (!name || *name != "MSSW95")
        return -1;
    const std::uint16_t segment = report_segment(arguments);
    return segment ? pc_windows95_sound_report(m, segment) : 1;
}
