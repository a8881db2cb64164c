#include "tests/emulator/emu_test_support.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "emulator/video/frame_buffer.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"

namespace emu_test {

using namespace emu;

void machine_fresh()
{
    emu_state_reset();
    hw_init();
}

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, int> machine_with_program(const std::string& name)
{
    const std::string base = std::string(EMU_TEST_ASM_DIR) + "/" + name;
    std::vector<uint8_t> image = read_file(base + ".bin");
    if (image.size() != 0x10000) throw std::runtime_error("missing test program " + base + ".bin");
    emu_state_reset();
    std::memcpy(os_image.data(), image.data() + 0xD800, 0x2800);
    hw_init();
    std::memcpy(mem, image.data(), 0xD000);

    std::map<std::string, int> labels;
    std::ifstream list(base + ".lbl");
    std::string al, address, label;
    while (list >> al >> address >> label) {
        if (!label.empty() && label[0] == '.') label.erase(0, 1);
        labels[label] = int(std::stoul(address, nullptr, 16));
    }
    return labels;
}

void cpu_run_from(int start, int stop, int budget)
{
    cpu_regs = {};
    cpu_regs.S = 0xFF;
    cpu_regs.PC = start;
    emu_options.break_address = stop;
    cpu_budget = budget;
    cpu_run();
}

uint8_t cpu_status()
{
    return cpu_status_pack(cpu_regs);
}

void pc_headless()
{
    pc_machine_config config = pc_machine_config_from_environment();
    host_headless_options options;
    options.virtual_clock = true;
    config.host = host_create_headless(options);
    pc_machine_init(config);
}

void machine_with_data_images(bool demo_program)
{
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(EMU_DATA_DIR);
    emu_state_reset();
    try {
        load_rom_ram_images();
    } catch (...) {
        std::filesystem::current_path(here);
        throw;
    }
    std::filesystem::current_path(here);
    if (!demo_program) std::memset(mem, 0, RAM_IMAGE_SIZE);
    hw_init();
    cpu_regs.A = cpu_regs.X = cpu_regs.Y = cpu_regs.S = 0xFF;
    cpu_regs.PC = mem_word(0xFFFC);
}

namespace {
const uint8_t* drawn = nullptr;
}

void run_frames(int count)
{
    for (int f = 0; f < count; ++f) {
        while (!emu_scanline_step()) {
        }
        drawn = frame_buffer;
        if (--draw_this_frame == 0) {
            draw_this_frame = emu_options.frame_skip;
            frame_buffers_swap();
        }
        scanline = -1;
        ++frame_count;
    }
}

const uint8_t* last_frame()
{
    return drawn;
}

std::vector<uint8_t> frame_rgb(const uint8_t* frame)
{
    std::vector<uint8_t> rgb(size_t(FRAME_SIZE) * 3);
    for (int i = 0; i < FRAME_SIZE; ++i) {
        uint32_t c = atari_palette[frame[i]];
        rgb[size_t(i) * 3] = uint8_t(c >> 16);
        rgb[size_t(i) * 3 + 1] = uint8_t(c >> 8);
        rgb[size_t(i) * 3 + 2] = uint8_t(c);
    }
    return rgb;
}

namespace {

bool png_read_rgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = int(image.width);
    height = int(image.height);
    return true;
}

} // namespace

std::string golden_compare(const std::string& name, const std::vector<uint8_t>& rgb, int width,
                           int height)
{
    const std::string path = std::string(VURDA_TEST_DATA_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("VURDA_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        host_rgb_image image{width, height, rgb};
        std::filesystem::create_directories(std::string(VURDA_TEST_DATA_DIR) + "/golden");
        return host_write_png(path, image) ? "" : "cannot write " + path;
    }
    std::vector<uint8_t> golden;
    int gw = 0, gh = 0;
    if (!png_read_rgb(path, golden, gw, gh)) return "cannot read golden " + path;
    if (gw != width || gh != height) return "golden " + path + " has another size";
    for (size_t i = 0; i < rgb.size(); ++i)
        if (rgb[i] != golden[i]) {
            std::ostringstream what;
            int pixel = int(i / 3);
            what << name << ": first difference at x " << pixel % width << ", y " << pixel / width;
            return what.str();
        }
    return "";
}

} // namespace emu_test
