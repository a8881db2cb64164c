// The emulator's host-file device H:: the input is cut into a request
// (unit, open mode and control block, one byte each), the file name the
// guest gives (device part included, as the OS passes it) and bytes. The
// unit folders lie in a folder of the scratch directory that holds a file
// game.dat of those bytes and the emulator's own os.obj. The file is
// opened through the trapped entry, read to its end, written, asked for its
// status and closed. A name the device accepts never leaves its folder,
// and nothing appears outside the unit folders.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "emulator/cpu/cpu.h"
#include "emulator/memory_map.h"
#include "emulator/os/host_device.h"
#include "fuzz/support/fuzz_support.h"

using namespace emu;
namespace fs = std::filesystem;

namespace {

constexpr int NAME_BUFFER = 0x0600;
constexpr int MOST_BYTES = 4096;
constexpr uint8_t MACHINE_EOL = 0x9B;

std::set<std::string> scratch_entries()
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

void units_fresh(std::string_view bytes)
{
    std::error_code error;
    fs::remove_all("hdev", error);
    fs::create_directories("hdev/sub");
    fuzz_write_file("hdev/game.dat", bytes);
    fuzz_write_file("hdev/os.obj", "own");
    hdev_reset();
    hdev_set_dir(0, "hdev");
    hdev_set_dir(1, "hdev/sub");
    hdev_set_dir(2, "   ");
}

// A trapped entry called as by JSR: a return address on the stack.
uint8_t call(void (*entry)())
{
    cpu_regs.S = 0xFD;
    memory.mem[0x01FE] = 0x02, memory.mem[0x01FF] = 0x20;
    entry();
    return cpu_regs.Y;
}

// hdev_path's answer stays a plain name in the unit's folder.
void check_path(int unit, const std::string& name, bool writing)
{
    const std::optional<std::string> path = hdev_path(unit, name, writing);
    if (!path)
        return;
    const std::string folder = hdev_dir(unit) + "/";
    if (path->compare(0, folder.size(), folder) != 0)
        std::abort();
    const std::string file = path->substr(folder.size());
    if (file.empty() || file[0] == '.' || file.find_first_of("/\\") != std::string::npos)
        std::abort();
    if (writing && file == "os.obj")
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    static const std::set<std::string> before = [] {
        units_fresh("");
        return scratch_entries();
    }();
    const auto parts = fuzz_split(data, size, 3);
    const std::string_view request = parts[0];
    const std::string_view name = parts[1].substr(0, 200);
    const std::string_view bytes = parts[2].substr(0, MOST_BYTES);
    units_fresh(bytes);

    const int unit = request.size() > 0 ? uint8_t(request[0]) % 10 : 0;
    const uint8_t mode = request.size() > 1 ? uint8_t(request[1]) : 4;
    memory.mem[0x2E] = request.size() > 2 ? uint8_t(request[2]) : 0;
    memory.mem[0x21] = uint8_t(unit);
    memory.mem[0x2A] = mode;
    for (size_t i = 0; i < name.size(); ++i)
        memory.mem[NAME_BUFFER + i] = uint8_t(name[i]);
    memory.mem[NAME_BUFFER + name.size()] = MACHINE_EOL;
    memory.mem[0x24] = uint8_t(NAME_BUFFER), memory.mem[0x25] = uint8_t(NAME_BUFFER >> 8);

    for (const bool writing : {false, true}) {
        check_path(unit, std::string(name), writing);
        if (const size_t colon = name.find(':'); colon != std::string_view::npos)
            check_path(unit, std::string(name.substr(colon + 1)), writing);
    }
    if (call(hdev_open) == 1) {
        for (int i = 0; i < MOST_BYTES && call(hdev_get) == 1; ++i) {
        }
        for (const char c : bytes) {
            cpu_regs.A = uint8_t(c);
            if (call(hdev_put) != 1)
                break;
        }
        call(hdev_status);
    }
    call(hdev_close);
    hdev_reset();
    if (fs::exists("hdev/os.obj") && fs::file_size("hdev/os.obj") != 3)
        std::abort();
    if (scratch_entries() != before)
        std::abort();
    return 0;
}
