/*
 * Puts the emulator's global state into a known condition for a test, runs it and hands back what
 * it produced. Set-up resets the state, fills in images and calls hw_init; the CPU or whole frames
 * are then run on the same globals, so a test starts with one of the set-up functions. Monitor
 * sessions go through a scripted console whose input and transcript live in file-level variables,
 * one session at a time.
 */
#include "tests/emulator/emu_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/monitor.h"
#include "emulator/os/host_device.h"
#include "emulator/pc/pc_side.h"
#include "emulator/video/frame_buffer.h"
#include "host/host.h"
#include "platform/pc/machine.h"
#include "tests/support/golden/golden.h"

namespace emu_test {

using namespace emu;

void machine_fresh()
{
    emu_state_reset();
    hw_init();
}

std::map<std::string, int> machine_with_program(const std::string& name)
{
    const std::string base = std::string(EMU_TEST_ASM_DIR) + "/" + name;
    std::vector<uint8_t> image = read_file_bytes(base + ".bin");
    if (image.size() != 0x10000)
        throw std::runtime_error("missing test program " + base + ".bin");
    emu_state_reset();
    // The order matters: the OS image is filled after the reset and before hw_init, the RAM after
    // hw_init. $D000-$D7FF, where the chip registers lie, is not copied.
    std::memcpy(emu_state.os_image.data(), image.data() + 0xD800, 0x2800);
    hw_init();
    std::memcpy(memory.mem, image.data(), 0xD000);

    std::map<std::string, int> labels;
    std::ifstream list(base + ".lbl");
    std::string al, address, label;
    // Three words a line: a tag, the hex address and the name, whose leading dot is dropped. "al
    // 2000 .loop" gives labels["loop"] = 0x2000; a missing list gives an empty map.
    while (list >> al >> address >> label) {
        if (!label.empty() && label[0] == '.')
            label.erase(0, 1);
        labels[label] = int(std::stoul(address, nullptr, 16));
    }
    return labels;
}

void cpu_run_from(int start, int stop, int budget)
{
    cpu_regs = {};
    cpu_regs.S = 0xFF;
    cpu_regs.PC = start;
    emu_state.emu_options.break_address = stop;
    // Bounds a program that never reaches `stop`; callers that care check the PC afterwards.
    emu_state.cpu_budget = budget;
    cpu_run();
}

uint8_t cpu_status() { return cpu_status_pack(cpu_regs); }

void pc_headless()
{
    pc_machine_config config = pc_machine_config_from_environment();
    host_headless_options options;
    options.virtual_clock = true;
    config.host = host_create_headless(options);
    pc_machine_init(config);
}

void stick(int x, int y, unsigned buttons)
{
    host_joystick j;
    j.present = true;
    j.x = x;
    j.y = y;
    j.buttons = buttons;
    pc_set_joystick(j);
}

namespace {

std::string dialogue_input;
size_t dialogue_position = 0;
std::string dialogue_transcript;

// A line typed at the console shows whole before the monitor reads it.
int dialogue_read()
{
    if (dialogue_position >= dialogue_input.size())
        return -1;
    // At the start of a line, copies it up to and including its newline; a last line without one
    // is copied to the end of the input.
    if (dialogue_position == 0 || dialogue_input[dialogue_position - 1] == '\n') {
        const size_t end = dialogue_input.find('\n', dialogue_position);
        dialogue_transcript += dialogue_input.substr(
            dialogue_position, end == std::string::npos ? end : end + 1 - dialogue_position);
    }
    // The cast keeps bytes from 0x80 up positive, so none is mistaken for the -1 that ends the
    // input.
    return uint8_t(dialogue_input[dialogue_position++]);
}

void dialogue_write(const char* text) { dialogue_transcript += text; }

}  // namespace

void monitor_console_script(const std::string& input)
{
    dialogue_input = input;
    dialogue_position = 0;
    dialogue_transcript.clear();
    mon_set_console({dialogue_read, dialogue_write});
}

const std::string& monitor_transcript() { return dialogue_transcript; }

std::string monitor_dialogue(const std::string& input)
{
    monitor_console_script(input);
    mon_command_loop();
    mon_set_console(mon_pc_console());
    return dialogue_transcript;
}

void machine_with_data_images(bool demo_program, bool disk)
{
    {
        current_folder data(EMU_DATA_DIR);
        emu_state_reset();
        load_rom_ram_images();
    }
    if (disk)
        monitor_dialogue("1 " EMU_DATA_DIR "/d1.atr\nx\n");
    hdev_set_dir(0, EMU_DATA_DIR);
    // Clears the RAM image just loaded but keeps the OS.
    if (!demo_program)
        std::memset(memory.mem, 0, RAM_IMAGE_SIZE);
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
        // Noted before the swap below can change the current buffer. It is a pointer, not a copy,
        // so later frames may draw over it.
        drawn = video.frame_buffer;
        if (joystick.present)
            joy_update();
        // Counts down to the next swap: with a frame_skip of 2, the buffers swap at every second
        // frame.
        if (--emu_state.draw_this_frame == 0) {
            emu_state.draw_this_frame = emu_state.emu_options.frame_skip;
            frame_buffers_swap();
        }
        emu_state.scanline = -1;
        ++emu_state.frame_count;
    }
}

const uint8_t* last_frame() { return drawn; }

std::vector<uint8_t> frame_rgb(const uint8_t* frame)
{
    std::vector<uint8_t> rgb(size_t(FRAME_SIZE) * 3);
    for (int i = 0; i < FRAME_SIZE; ++i) {
        // Palette entries are 0xRRGGBB: 0x123456 becomes the bytes 0x12, 0x34, 0x56.
        uint32_t c = machine_palette[frame[i]];
        rgb[size_t(i) * 3] = uint8_t(c >> 16);
        rgb[size_t(i) * 3 + 1] = uint8_t(c >> 8);
        rgb[size_t(i) * 3 + 2] = uint8_t(c);
    }
    return rgb;
}

std::string golden_compare(const std::string& name, const std::vector<uint8_t>& rgb, int width, int height)
{
    return golden_compare_in(VURDA_TEST_DATA_DIR, name, host_rgb_image{width, height, rgb});
}

}  // namespace emu_test
