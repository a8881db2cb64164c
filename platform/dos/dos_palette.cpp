// The palette through the VESA BIOS while it works, else through the DAC
// ports paced to the blanking intervals; every entry is the game's.
#include "platform/dos/dos_palette.h"

#include "platform/common/colour_tables.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"
#include "platform/dos/vesa.h"
#include "platform/pc/ports.h"

namespace {

constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr uint8_t STATUS_BLANKING = 0x01;
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;
constexpr int PALETTE_BUFFER_BYTES = 1024;

bool blanking() { return (inp(INPUT_STATUS_1) & STATUS_BLANKING) != 0; }

void restore_six_bit_dac()
{
    pc_real_mode_regs regs;
    regs.eax = 0x4F08;
    regs.ebx = 0x0600;  // BL = 0 set, BH = 6 bits
    vbe_bios_call(0x10, regs);
}

bool upload_through_vesa(const uint8_t* palette, uint8_t* buffer)
{
    const int shift = platform_dos.video.dac_shift;
    for (int k = 0; k < PALETTE_ENTRIES; ++k) {
        buffer[4 * k + 0] = uint8_t(palette[3 * k + 2] >> shift);
        buffer[4 * k + 1] = uint8_t(palette[3 * k + 1] >> shift);
        buffer[4 * k + 2] = uint8_t(palette[3 * k + 0] >> shift);
        buffer[4 * k + 3] = 0;
    }
    pc_real_mode_regs regs;
    regs.eax = 0x4F09;
    regs.ebx = 0x80;  // set during vertical retrace
    regs.ecx = PALETTE_ENTRIES;
    regs.edx = 0;
    regs.es = platform_dos.video.palette_buffer.segment;
    regs.edi = 0;
    return vbe_bios_call(0x10, regs) == 0;
}

}  // namespace

void vga_set_dac(const uint8_t* entries, int first, int count, int burst)
{
    if (count <= 0)
        return;
    outp(DAC_WRITE_INDEX, uint8_t(first));
    while (inp(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE) {
    }
    while (!(inp(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE)) {
    }
    if (burst) {
        for (int i = 0; i < 3 * count; ++i)
            outp(DAC_DATA, entries[i]);
        return;
    }
    // While the retrace lasts the entries go at once; once the display is
    // active, one entry per blanking interval.
    bool paced = false;
    for (int k = 0; k < count; ++k) {
        const uint8_t* entry = entries + 3 * k;
        outp(DAC_DATA, entry[0]);
        outp(DAC_DATA, entry[1]);
        if (!paced && !blanking())
            paced = true;
        if (paced) {
            while (!blanking()) {
            }
            outp(DAC_DATA, entry[2]);
            while (blanking()) {
            }
        } else {
            outp(DAC_DATA, entry[2]);
        }
    }
}

void set_hardware_palette(const uint8_t* palette, int)
{
    dos_ensure_palette_buffer();
    uint8_t* buffer = dos_memory_ptr(platform_dos.video.palette_buffer, PALETTE_BUFFER_BYTES);
    if (!buffer)
        return;
    if (platform_dos.video.vesa_palette) {
        if (upload_through_vesa(palette, buffer))
            return;
        // From now on the VGA DAC with 6-bit values; the DAC was switched
        // to 8 bits with the mode, so it goes back to 6 for them to show
        // at their brightness.
        platform_dos.video.vesa_palette = false;
        platform_dos.video.dac_shift = 2;
        restore_six_bit_dac();
    }
    const int shift = platform_dos.video.dac_shift;
    for (int i = 0; i < 3 * PALETTE_ENTRIES; ++i)
        buffer[i] = uint8_t(palette[i] >> shift);
    vga_set_dac(buffer, 0, PALETTE_ENTRIES, 0);
}

vidman_palette_range vidman_reserve_palette_entries(uint8_t*, int, int) { return {0, PALETTE_ENTRIES - 1}; }
