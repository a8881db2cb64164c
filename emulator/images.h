// The emulated machine's software: the OS ROM image os.obj, the RAM
// image m.bin, and binary-load files (vurda.bin for the monitor).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace emu {

constexpr const char* OS_IMAGE_FILE = "os.obj";
constexpr const char* RAM_IMAGE_FILE = "m.bin";
constexpr const char* BINARY_LOAD_FILE = "vurda.bin";
constexpr int RAM_IMAGE_SIZE = 49152;
constexpr int OS_CHECK_BYTES = 2048;

// The integrity test of the OS image: 32-bit sum and 8-bit exclusive-or
// of its first 2048 bytes against the constants of the one accepted OS.
bool os_image_check(std::span<const uint8_t> image);

// Reads os.obj (checked) and m.bin. A missing, short or failing image
// ends the emulator through emu_fatal with the reason.
void load_rom_ram_images();

// Loads vurda.bin into memory (no attribute test).
void load_binary_file();

// The binary-load segments of a file's bytes into mem.
void load_binary_segments(std::span<const uint8_t> bytes);

}  // namespace emu
