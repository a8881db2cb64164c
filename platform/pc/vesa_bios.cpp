// The VESA BIOS extensions, functions 4F00h to 4F09h, over the card's
// configured mode list. Success returns AX = 004Fh; a failed call
// 014Fh, a call invalid in the current mode 034Fh; without a VESA BIOS
// AX comes back unchanged.
#include <algorithm>
#include <cstring>

#include "platform/pc/machine_state.h"

namespace {

// Answers VESA calls by reading and changing the registers of a real-mode call and the state of
// the emulated card. pc_bios_vesa picks a handler by AL and passes it a vesa_call, which wraps the
// machine and the registers; larger results go to the caller's buffer at ES:DI. Each handler
// checks its input before it changes the card, and reports through result. Changes to the mode,
// window and picture go through the pc_vga functions, while line length, display start and DAC
// entries are set directly in the shared pc_vga.
constexpr std::uint32_t VBE_OK = 0x004F, VBE_FAILED = 0x014F, VBE_INVALID_NOW = 0x034F;

struct vesa_call {
    pc_machine& m;
    pc_real_mode_regs& regs;

    std::uint8_t bl() const { return static_cast<std::uint8_t>(regs.ebx); }
    std::uint8_t bh() const { return static_cast<std::uint8_t>(regs.ebx >> 8); }
    std::uint16_t cx() const { return static_cast<std::uint16_t>(regs.ecx); }
    std::uint16_t dx() const { return static_cast<std::uint16_t>(regs.edx); }
    // Only AX is replaced; the upper half of EAX keeps the caller's value, as set16 does for the
    // other registers.
    void result(std::uint32_t ax) { regs.eax = (regs.eax & 0xFFFF0000u) | ax; }
    void set16(std::uint32_t& r, std::uint16_t v) { r = (r & 0xFFFF0000u) | v; }

    // ES:DI buffer of `size` bytes in low memory, or null.
    std::uint8_t* buffer(std::uint32_t size)
    {
        // Real-mode addressing: ES = 2000h with DI = 0100h gives 20100h. The upper half of EDI is
        // ignored.
        std::uint32_t address = regs.es * 16u + (regs.edi & 0xFFFF);
        // The whole buffer has to fit, not just its first byte.
        return address + size <= PC_LOW_MEMORY_BYTES ? m.low.data() + address : nullptr;
    }
};

// Bytes are stored one by one, low byte first, so neither the host's byte order nor the alignment
// of p matters: 1234h becomes 34h, 12h.
void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, static_cast<std::uint16_t>(v));
    put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

const pc_vesa_mode* find_mode(const pc_vga& vga, int number)
{
    for (const pc_vesa_mode& mode : vga.config.modes)
        if (mode.number == number)
            return &mode;
    return nullptr;
}

// 15-bit and 16-bit modes both take two bytes per pixel.
int bytes_per_pixel(const pc_vesa_mode& mode) { return mode.bits == 8 ? 1 : 2; }

void controller_info(vesa_call& call)
{
    // 512 bytes must be available even for a caller that gets only the 256-byte form.
    std::uint8_t* block = call.buffer(512);
    if (!block)
        return call.result(VBE_FAILED);
    const pc_vga& vga = call.m.vga;
    // The caller asks for the longer block by placing "VBE2" in it, so this has to be read before
    // the block is cleared.
    bool vbe2 = std::memcmp(block, "VBE2", 4) == 0 && vga.config.vbe_version >= 0x200;
    std::memset(block, 0, vbe2 ? 512 : 256);
    std::memcpy(block, "VESA", 4);
    put16(block + 4, vga.config.vbe_version);
    put32(block + 6, pc_bios_oem_name_far());
    put32(block + 10, vga.config.dac_switchable ? 1u : 0u);
    put32(block + 14, pc_bios_mode_list_far());
    // Memory is reported in units of 64 KB: 4 MB gives 64.
    put16(block + 18, static_cast<std::uint16_t>(std::min<std::uint32_t>(vga.memory.size() >> 16, 0xFFFF)));
    if (vbe2) {
        put16(block + 20, 0x0100);
        put32(block + 22, pc_bios_oem_name_far());
        put32(block + 26, pc_bios_oem_name_far());
        put32(block + 30, pc_bios_oem_name_far());
    }
    call.result(VBE_OK);
}

void mode_info(vesa_call& call)
{
    std::uint8_t* block = call.buffer(256);
    const pc_vga& vga = call.m.vga;
    // The mask drops flag bits such as 4000h, so a number in the form set_mode accepts also works
    // here.
    const pc_vesa_mode* mode = find_mode(vga, call.cx() & 0x1FF);
    if (!block || !mode)
        return call.result(VBE_FAILED);
    std::memset(block, 0, 256);
    const pc_card_config& card = vga.config;
    std::uint32_t bytes_per_line = static_cast<std::uint32_t>(mode->width * bytes_per_pixel(*mode));
    // One full screen: 640 x 480 at 16 bits is 1,280 bytes per line and 614,400 bytes in all.
    std::uint32_t page = bytes_per_line * mode->height;
    bool fits = page <= vga.memory.size();
    bool linear = mode->linear;
    std::uint16_t attributes = 0x0004 | 0x0008 | 0x0010;  // BIOS output, colour, graphics
    // Bit 0 marks the mode as usable, so a listed mode too large for the card's memory is
    // described but not offered.
    if (fits)
        attributes |= 0x0001;
    if (card.optional_info)
        attributes |= 0x0002;
    // This bit has the opposite sense of the others: set means that there is no windowed access.
    if (!mode->windowed)
        attributes |= 0x0040;
    if (linear)
        attributes |= 0x0080;
    put16(block + 0, attributes);
    if (mode->windowed) {
        block[2] = 0x07;  // window A: exists, readable, writable
        put16(block + 4, card.window_granularity_kb);
        put16(block + 6, 64);
        put16(block + 8, 0xA000);
    }
    put16(block + 16, static_cast<std::uint16_t>(bytes_per_line));
    // Without the optional information, everything from offset 18 on stays zero, including the
    // linear address.
    if (!card.optional_info)
        return call.result(VBE_OK);
    put16(block + 18, mode->width);
    put16(block + 20, mode->height);
    block[22] = 8, block[23] = 16, block[24] = 1;
    block[25] = mode->bits;
    block[26] = 1;
    block[27] = mode->bits == 8 ? 4 : 6;
    // The field holds the number of pages less one: 4 MB holds six pages of 614,400 bytes, so 5 is
    // stored. The test of fits keeps a screen larger than memory from giving 0 - 1. A mode's own
    // image_pages, when not negative, overrides the calculation.
    int pages = mode->image_pages >= 0 ? mode->image_pages
                                       : static_cast<int>(fits ? vga.memory.size() / page - 1 : 0);
    block[29] = static_cast<std::uint8_t>(std::min(pages, 255));
    block[30] = 1;
    // Size and position of the red, green, blue and reserved fields: red has 5 bits from bit 10
    // here and from bit 11 in 16-bit modes, where green has 6 bits and nothing is reserved.
    if (mode->bits == 15) {
        block[31] = 5, block[32] = 10, block[33] = 5, block[34] = 5, block[35] = 5, block[36] = 0;
        block[37] = 1, block[38] = 15;
    } else if (mode->bits == 16) {
        block[31] = 5, block[32] = 11, block[33] = 6, block[34] = 5, block[35] = 5, block[36] = 0;
    }
    if (linear)
        put32(block + 40, card.lfb_physical);
    call.result(VBE_OK);
}

void set_mode(vesa_call& call)
{
    // BX holds the mode in its low nine bits, bit 14 for linear access and bit 15 to keep the
    // memory: 4101h sets mode 101h, linear and cleared.
    int number = static_cast<int>(call.regs.ebx & 0x1FF);
    bool linear = (call.regs.ebx & 0x4000) != 0;
    bool clear = (call.regs.ebx & 0x8000) == 0;
    pc_vga& vga = call.m.vga;
    if (number >= 0x100) {
        const pc_vesa_mode* mode = find_mode(vga, number);
        if (mode && mode->refuses_set)
            return call.result(VBE_FAILED);
        // A mode that offers linear access is refused when the card has no address for its frame
        // buffer.
        if (linear && mode && mode->linear && vga.config.lfb_physical == 0)
            return call.result(VBE_FAILED);
    }
    // For modes below 100h a linear request fails before pc_vga_set_mode is called, so the current
    // mode stays. An unlisted number from 100h up is left to that function to judge.
    bool ok = number < 0x100 ? !linear && pc_vga_set_mode(call.m, number, false, clear)
                             : pc_vga_set_mode(call.m, number, linear, clear);
    call.result(ok ? VBE_OK : VBE_FAILED);
}

void window_control(vesa_call& call)
{
    pc_vga& vga = call.m.vga;
    // The window cannot be moved or queried while the linear frame buffer is in use.
    if (!vga.graphics || vga.linear_enabled)
        return call.result(VBE_INVALID_NOW);
    if (call.bh() == 1) {
        call.set16(call.regs.edx, call.bl() == 0 ? static_cast<std::uint16_t>(vga.window_position) : 0);
        return call.result(VBE_OK);
    }
    if (call.bh() != 0)
        return call.result(VBE_FAILED);
    if (call.bl() == 1)
        return call.result(VBE_OK);  // there is no window B: nothing moves
    if (call.bl() != 0)
        return call.result(VBE_FAILED);
    // DX counts in granularity units: at 4 KB, position 16 starts at byte 65,536. Only the start
    // of the window has to lie inside memory.
    std::uint64_t offset = static_cast<std::uint64_t>(call.dx()) * vga.config.window_granularity_kb * 1024u;
    if (offset >= vga.memory.size())
        return call.result(VBE_FAILED);
    pc_vga_set_window(call.m, call.dx());
    call.result(VBE_OK);
}

void scan_line_length(vesa_call& call)
{
    pc_vga& vga = call.m.vga;
    if (!vga.graphics)
        return call.result(VBE_INVALID_NOW);
    int bytes = vga.bits == 8 ? 1 : 2;
    std::uint32_t wanted = 0;
    // BL 0 sets the length in pixels and 2 in bytes; 1 asks for the current length and 3 for the
    // longest. A wanted length of 0 changes nothing, so the call just reports.
    switch (call.bl()) {
    case 0: wanted = static_cast<std::uint32_t>(call.cx()) * bytes; break;
    case 2: wanted = call.cx(); break;
    case 1:
    case 3: break;
    default: return call.result(VBE_FAILED);
    }
    if (wanted != 0) {
        // Rounds up to a whole pixel: 1,281 bytes become 1,282 at two bytes per pixel. The result
        // must still hold the visible width, and a full screen of such lines must fit in memory.
        wanted = (wanted + bytes - 1) / bytes * bytes;
        if (wanted < static_cast<std::uint32_t>(vga.width * bytes) ||
            static_cast<std::uint64_t>(wanted) * vga.height > vga.memory.size() || wanted > 0xFFFF)
            return call.result(VBE_FAILED);
        // The window is flushed while the old line length still holds.
        pc_vga_flush_window(call.m);
        vga.bytes_per_line = static_cast<int>(wanted);
    }
    // The longest length is the largest whole number of pixels that fits 16 bits: 65,534 bytes at
    // two bytes per pixel.
    std::uint32_t line =
        call.bl() == 3 ? 0xFFFFu / bytes * bytes : static_cast<std::uint32_t>(vga.bytes_per_line);
    call.set16(call.regs.ebx, static_cast<std::uint16_t>(line));
    call.set16(call.regs.ecx, static_cast<std::uint16_t>(line / bytes));
    // DX returns how many such lines memory holds: 1 MB at 1,280 bytes gives 819.
    call.set16(call.regs.edx,
               static_cast<std::uint16_t>(std::min<std::size_t>(vga.memory.size() / line, 0xFFFF)));
    call.result(VBE_OK);
}

// BL bit 7 asks to wait for the vertical retrace: the machine's time
// moves on to it, delivering interrupts on the way.
void wait_for_retrace(pc_machine& m)
{
    std::uint64_t retrace = pc_vga_next_retrace_ns(m);
    pc_advance_time(retrace - m.time_ns);
}

void display_start(vesa_call& call)
{
    pc_vga& vga = call.m.vga;
    if (!vga.graphics)
        return call.result(VBE_INVALID_NOW);
    int bytes = vga.bits == 8 ? 1 : 2;
    if (call.bl() == 1) {
        call.set16(call.regs.ebx, 0);
        call.set16(call.regs.ecx, static_cast<std::uint16_t>(vga.display_start % vga.bytes_per_line / bytes));
        call.set16(call.regs.edx, static_cast<std::uint16_t>(vga.display_start / vga.bytes_per_line));
        return call.result(VBE_OK);
    }
    if (call.bl() != 0x00 && call.bl() != 0x80)
        return call.result(VBE_FAILED);
    std::uint64_t start = static_cast<std::uint64_t>(call.dx()) * vga.bytes_per_line + call.cx() * bytes;
    // The whole screen from the new start must lie in memory, not only its first pixel.
    if (start + static_cast<std::uint64_t>(vga.bytes_per_line) * vga.height > vga.memory.size())
        return call.result(VBE_FAILED);
    // The wait follows the checks, so a refused call costs no retrace, and precedes the change, so
    // the old picture stays until then.
    if (call.bl() == 0x80)
        wait_for_retrace(call.m);
    vga.display_start = static_cast<std::uint32_t>(start);
    pc_vga_present(call.m);
    call.result(VBE_OK);
}

void dac_width(vesa_call& call)
{
    pc_vga& vga = call.m.vga;
    if (call.bl() == 0) {
        if (!vga.config.dac_switchable)
            return call.result(VBE_FAILED);
        int bits = call.bh() >= 8 ? 8 : 6;
        // Stored colours are rescaled only when the width really changes; repeating a call would
        // otherwise shift them again. Full 6-bit intensity 63 becomes 252, and 252 goes back to
        // 63.
        if (bits != vga.dac_bits)
            for (auto& entry : vga.dac)
                for (auto& v : entry)
                    v = static_cast<std::uint8_t>(bits == 8 ? v << 2 : v >> 2);
        vga.dac_bits = bits;
    } else if (call.bl() != 1) {
        return call.result(VBE_FAILED);
    }
    // BH returns the width in force, which a caller that asked for 8 or 7 bits can check.
    call.regs.ebx = (call.regs.ebx & 0xFFFF00FFu) | (static_cast<std::uint32_t>(vga.dac_bits) << 8);
    call.result(VBE_OK);
}

void palette_data(vesa_call& call)
{
    pc_vga& vga = call.m.vga;
    if (!vga.config.palette_function || vga.config.vbe_version < 0x200)
        return call.result(VBE_FAILED);
    std::uint32_t count = call.cx(), first = call.dx();
    std::uint8_t* table = call.buffer(count * 4);
    // The last entry may be 255: first 250 with count 6 passes, with count 7 fails before any
    // entry is touched.
    if (!table || first + count > 256)
        return call.result(VBE_FAILED);
    // With a 6-bit DAC the top two bits are dropped, so FFh is stored as 3Fh.
    std::uint8_t mask = vga.dac_bits == 8 ? 0xFF : 0x3F;
    switch (call.bl()) {
    case 0x80: wait_for_retrace(call.m); [[fallthrough]];
    case 0x00:
        for (std::uint32_t i = 0; i < count; ++i) {
            // Table entries are blue, green, red and a filler byte, while the DAC holds red first,
            // so the order is reversed both here and when reading.
            vga.dac[first + i][0] = table[i * 4 + 2] & mask;
            vga.dac[first + i][1] = table[i * 4 + 1] & mask;
            vga.dac[first + i][2] = table[i * 4 + 0] & mask;
        }
        break;
    case 0x01:
        for (std::uint32_t i = 0; i < count; ++i) {
            table[i * 4 + 0] = vga.dac[first + i][2];
            table[i * 4 + 1] = vga.dac[first + i][1];
            table[i * 4 + 2] = vga.dac[first + i][0];
            table[i * 4 + 3] = 0;
        }
        break;
    default: return call.result(VBE_FAILED);
    }
    call.result(VBE_OK);
}

}  // namespace

void pc_bios_vesa(pc_machine& m, pc_real_mode_regs& regs)
{
    if (m.vga.config.vbe_version == 0)
        return;  // no VESA BIOS: AX stays as it was
    vesa_call call{m, regs};
    switch (regs.eax & 0xFF) {
    case 0x00: controller_info(call); break;
    case 0x01: mode_info(call); break;
    case 0x02: set_mode(call); break;
    case 0x03:
        // Bit 14 reports linear access in the same place where set_mode takes it.
        call.set16(regs.ebx, static_cast<std::uint16_t>(m.vga.mode | (m.vga.linear_enabled ? 0x4000 : 0)));
        call.result(VBE_OK);
        break;
    case 0x05: window_control(call); break;
    case 0x06: scan_line_length(call); break;
    case 0x07: display_start(call); break;
    case 0x08: dac_width(call); break;
    case 0x09: palette_data(call); break;
    default: call.result(VBE_FAILED); break;  // 4F04h state save: not offered
    }
}
