// Palette upload to the VESA BIOS (4F09h) or the VGA DAC.
#pragma once

#include <cstdint>

// Writes count 3-byte entries to the DAC from the first index after the
// start of a vertical retrace; without burst one entry per blanking
// interval once the display is active.
void vga_set_dac(const uint8_t* entries, int first, int count, int burst);
