// The extender's services: real-mode interrupts (answered by the
// machine's BIOS), conventional-memory blocks, physical-address
// mapping, and the linear address space behind pc_linear_ptr.
#include "platform/pc/dpmi.h"

#include <algorithm>

#include "platform/pc/machine_state.h"

// The services all act on the one machine that pc_machine_get returns. An interrupt first costs
// the machine the time of a port access, then goes to the handler for its number, which answers in
// the caller's registers. Allocation and freeing share the list of conventional-memory blocks.
// Mapping a physical range records it in the list that pc_linear_ptr searches, so a frame buffer
// address has a host pointer only after it was mapped.
bool pc_dpmi_real_mode_interrupt(int number, pc_real_mode_regs& regs)
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(m.config.port_cost_ns);
    switch (number) {
    case 0x10: pc_bios_video(m, regs); return true;
    case 0x16: pc_bios_keyboard_service(m, regs); return true;
    case 0x1A:  // time of day: the BIOS tick count
        if (((regs.eax >> 8) & 0xFF) == 0) {
            // The tick count is split with its high word in CX: 00012345h gives CX = 0001h and DX
            // = 2345h. The upper register halves are kept.
            regs.ecx = (regs.ecx & 0xFFFF0000u) | pc_peek16(m, 0x46E);
            regs.edx = (regs.edx & 0xFFFF0000u) | pc_peek16(m, 0x46C);
            regs.eax &= 0xFFFFFF00u;
        }
        return true;
    case 0x2F: pc_dos_multiplex(m, regs); return true;
    default: return false;
    }
}

bool pc_dpmi_allocate_dos_memory(std::uint32_t paragraphs, std::uint16_t& segment, std::uint16_t& selector)
{
    pc_machine& m = pc_machine_get();
    if (paragraphs == 0 || paragraphs > PC_DOS_END_SEGMENT - PC_DOS_FIRST_SEGMENT)
        return false;
    // First fit between the blocks, which are kept in address order.
    std::uint32_t candidate = PC_DOS_FIRST_SEGMENT;
    // `candidate` is the first paragraph after the blocks passed so far. With blocks at offsets 0
    // (10h long) and 30h, a request for 20h paragraphs fits exactly at 10h.
    auto place = m.dos_blocks.begin();
    for (; place != m.dos_blocks.end(); ++place) {
        if (candidate + paragraphs <= place->segment)
            break;
        candidate = place->segment + place->paragraphs;
    }
    // After the last block only the end of DOS memory limits the request.
    if (candidate + paragraphs > PC_DOS_END_SEGMENT)
        return false;
    // Inserting before the block that ended the search keeps the address order that the next
    // search relies on.
    m.dos_blocks.insert(place,
                        {static_cast<std::uint16_t>(candidate), static_cast<std::uint16_t>(paragraphs)});
    std::fill_n(m.low.begin() + candidate * 16, paragraphs * 16, std::uint8_t{0});
    segment = selector = static_cast<std::uint16_t>(candidate);
    return true;
}

// Only the number handed out by the allocation matches; a segment inside a block frees nothing.
bool pc_dpmi_free_dos_memory(std::uint16_t selector)
{
    pc_machine& m = pc_machine_get();
    auto block = std::find_if(m.dos_blocks.begin(), m.dos_blocks.end(),
                              [&](const pc_dos_block& b) { return b.segment == selector; });
    if (block == m.dos_blocks.end())
        return false;
    m.dos_blocks.erase(block);
    return true;
}

bool pc_dpmi_map_physical(std::uint32_t physical, std::uint32_t size, std::uint32_t& linear)
{
    pc_machine& m = pc_machine_get();
    if (size == 0)
        return false;
    // Low memory needs no entry, as pc_linear_ptr resolves it directly. The sum is 64-bit so that
    // a large size cannot wrap round and pass.
    if (static_cast<std::uint64_t>(physical) + size <= PC_LOW_MEMORY_BYTES) {
        linear = physical;
        return true;
    }
    // The linear frame buffer appears at the same linear address.
    const std::uint32_t base = m.vga.config.lfb_physical;
    const std::uint64_t end = static_cast<std::uint64_t>(base) + m.vga.memory.size();
    if (base == 0 || physical < base || physical >= end)
        return false;
    // A request for 4000h bytes that starts 1000h before the end of video memory maps 1000h.
    std::uint32_t mapped = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, end - physical));
    // A program maps the frame buffer again at each mode set: one entry per range.
    bool known = std::any_of(m.mappings.begin(), m.mappings.end(), [&](const pc_mapping& map) {
        return map.linear == physical && map.size == mapped;
    });
    // The entry holds a raw pointer into video memory, so it is good only while that storage stays
    // in place.
    if (!known)
        m.mappings.push_back({physical, mapped, m.vga.memory.data() + (physical - base)});
    linear = physical;
    return true;
}

// The whole range must lie in low memory or within a single mapping; one that spans two adjoining
// mappings gives null.
std::uint8_t* pc_linear_ptr(std::uint32_t linear, std::uint32_t size)
{
    pc_machine& m = pc_machine_get();
    const std::uint64_t end = static_cast<std::uint64_t>(linear) + size;
    if (end <= PC_LOW_MEMORY_BYTES)
        return m.low.data() + linear;
    for (const pc_mapping& map : m.mappings)
        if (linear >= map.linear && end <= static_cast<std::uint64_t>(map.linear) + map.size)
            return map.host + (linear - map.linear);
    return nullptr;
}
