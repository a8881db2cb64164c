// The BIOS as the machine starts: interrupt vectors, the BIOS data area,
// the timer tick handler, and the video BIOS's read-only area (its name
// and the VESA mode list).
#include <cstring>

#include "platform/pc/machine_state.h"
#include "platform/pc/ports.h"

namespace {

constexpr std::uint32_t OEM_NAME_OFFSET = 0x0010;
constexpr std::uint32_t MODE_LIST_OFFSET = 0x0100;
// Mode numbers that fit in the area before the end of the BIOS segment.
constexpr std::size_t MAX_LISTED_MODES = (0x8000 - MODE_LIST_OFFSET) / 2 - 1;

}  // namespace

void pc_bios_timer_handler()
{
    pc_machine& m = pc_machine_get();
    std::uint32_t ticks = m.low[0x46C] | (m.low[0x46D] << 8) | (m.low[0x46E] << 16) |
                          (static_cast<std::uint32_t>(m.low[0x46F]) << 24);
    pc_poke32(m, 0x46C, ticks + 1);
    if (pc_interrupt_handler user = m.vectors[0x1C])
        user();
    outp(0x20, 0x20);
}

void pc_bios_init(pc_machine& m)
{
    m.vectors.fill(nullptr);
    m.vectors[0x08] = &pc_bios_timer_handler;
    m.vectors[0x09] = &pc_bios_keyboard_handler;

    // BIOS data area: keyboard buffer empty, colour adapter at 3D4h.
    pc_poke16(m, 0x41A, 0x1E);
    pc_poke16(m, 0x41C, 0x1E);
    pc_poke16(m, 0x480, 0x1E);
    pc_poke16(m, 0x482, 0x3E);
    pc_poke16(m, 0x463, 0x3D4);
    m.low[0x484] = 24;
    pc_poke16(m, 0x485, 16);

    // The video BIOS's name and mode list.
    static const char name[] = "VURDA VGA BIOS";
    std::memcpy(m.low.data() + PC_VIDEO_BIOS_BASE + OEM_NAME_OFFSET, name, sizeof name);
    std::uint32_t list = PC_VIDEO_BIOS_BASE + MODE_LIST_OFFSET;
    std::size_t count = 0;
    for (const pc_vesa_mode& mode : m.vga.config.modes) {
        if (count == MAX_LISTED_MODES)
            break;
        pc_poke16(m, list + static_cast<std::uint32_t>(count++) * 2, mode.number);
    }
    pc_poke16(m, list + static_cast<std::uint32_t>(count) * 2, 0xFFFF);
}

std::uint32_t pc_bios_oem_name_far()
{
    return (static_cast<std::uint32_t>(PC_VIDEO_BIOS_BASE >> 4) << 16) | OEM_NAME_OFFSET;
}

std::uint32_t pc_bios_mode_list_far()
{
    return (static_cast<std::uint32_t>(PC_VIDEO_BIOS_BASE >> 4) << 16) | MODE_LIST_OFFSET;
}
