// The interrupt controller's ports: 20h (EOI, OCW3, IRR/ISR reads) and
// 21h (mask).
#include <bit>

#include "platform/pc/machine_state.h"

std::uint8_t pc_pic_read(pc_machine& m, std::uint16_t port)
{
    if (port == 0x21) return m.pic.mask;
    return m.pic.read_in_service ? m.pic.in_service : m.pic.request;
}

void pc_pic_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    if (port == 0x21) {
        m.pic.mask = value;
        return;
    }
    if (value & 0x10) return;  // ICW1: the BIOS set-up stays as it is
    if ((value & 0x18) == 0x08) {  // OCW3
        if (value & 0x02) m.pic.read_in_service = (value & 0x01) != 0;
        return;
    }
    switch (value & 0xE0) {  // OCW2
    case 0x20:  // non-specific EOI: the highest-priority interrupt in service ends
        if (m.pic.in_service)
            m.pic.in_service &= static_cast<std::uint8_t>(~(1u << std::countr_zero(m.pic.in_service)));
        break;
    case 0x60:  // specific EOI
        m.pic.in_service &= static_cast<std::uint8_t>(~(1u << (value & 7)));
        break;
    default:
        break;
    }
}
