// The two interrupt controllers: ports 20h/21h (master) and A0h/A1h
// (slave, cascaded on the master's IRQ 2). Fully nested priorities:
// IRQ 0, 1, then 8-15 (through IRQ 2), then 3-7.
#include <bit>

#include "platform/pc/machine_state.h"

namespace {

constexpr int CASCADE = 2;

pc_pic_chip& chip_of(pc_machine& m, std::uint16_t port) { return port >= 0xA0 ? m.pic.slave : m.pic.master; }

// Highest-priority (lowest-numbered) line in `bits`, or 8 when none.
int first_line(std::uint8_t bits) { return bits ? std::countr_zero(bits) : 8; }

}  // namespace

int pc_pic_acknowledge(pc_machine& m)
{
    pc_pic_chip& master = m.pic.master;
    pc_pic_chip& slave = m.pic.slave;
    const std::uint8_t slave_pending = slave.request & static_cast<std::uint8_t>(~slave.mask);
    std::uint8_t master_pending = master.request & static_cast<std::uint8_t>(~(1u << CASCADE));
    if (slave_pending)
        master_pending |= 1u << CASCADE;
    master_pending &= static_cast<std::uint8_t>(~master.mask);
    const int line = first_line(master_pending);
    if (line >= first_line(master.in_service))
        return -1;  // none, or one of equal or higher priority runs
    if (line != CASCADE) {
        master.request &= static_cast<std::uint8_t>(~(1u << line));
        master.in_service |= static_cast<std::uint8_t>(1u << line);
        return 0x08 + line;
    }
    const int slave_line = first_line(slave_pending);
    if (slave_line >= first_line(slave.in_service))
        return -1;
    slave.request &= static_cast<std::uint8_t>(~(1u << slave_line));
    slave.in_service |= static_cast<std::uint8_t>(1u << slave_line);
    master.in_service |= 1u << CASCADE;
    return 0x70 + slave_line;
}

std::uint8_t pc_pic_read(pc_machine& m, std::uint16_t port)
{
    pc_pic_chip& chip = chip_of(m, port);
    if (port & 1)
        return chip.mask;
    return chip.read_in_service ? chip.in_service : chip.request;
}

void pc_pic_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    pc_pic_chip& chip = chip_of(m, port);
    if (port & 1) {
        chip.mask = value;
        return;
    }
    if (value & 0x10)
        return;                    // ICW1: the BIOS set-up stays as it is
    if ((value & 0x18) == 0x08) {  // OCW3
        if (value & 0x02)
            chip.read_in_service = (value & 0x01) != 0;
        return;
    }
    switch (value & 0xE0) {  // OCW2
    case 0x20:               // non-specific EOI: the highest-priority interrupt in service ends
        if (chip.in_service)
            chip.in_service &= static_cast<std::uint8_t>(~(1u << std::countr_zero(chip.in_service)));
        break;
    case 0x60:  // specific EOI
        chip.in_service &= static_cast<std::uint8_t>(~(1u << (value & 7)));
        break;
    default: break;
    }
}
