// The interval timer: channel 0 drives IRQ0 at 1,193,181.667 Hz divided
// by its divisor; channels 1 and 2 keep what is written to them. Every
// channel counts down from its divisor once per period (mode 3 is
// modelled with the same straight count-down, which is what a latched
// read sees on average).
#include "platform/pc/machine_state.h"

namespace {

std::uint64_t pit_clocks_since(const pc_machine& m, std::uint64_t base_ns)
{
    std::uint64_t elapsed = m.time_ns > base_ns ? m.time_ns - base_ns : 0;
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(elapsed) * PC_PIT_NUMERATOR /
                                      PC_PIT_DENOMINATOR);
}

std::uint16_t current_count(const pc_machine& m, const pc_pit_channel& c)
{
    std::uint64_t clocks = pit_clocks_since(m, c.base_ns);
    return static_cast<std::uint16_t>(c.divisor - clocks % c.divisor);
}

void load_divisor(pc_machine& m, pc_pit_channel& c, std::uint32_t value, int index)
{
    c.divisor = value == 0 ? 65536 : value;
    c.base_ns = m.time_ns;
    if (index == 0)
        m.pit.ticks_raised = 0;
}

}  // namespace

std::uint64_t pc_pit_next_tick_ns(const pc_machine& m)
{
    const pc_pit_channel& c = m.pit.channels[0];
    unsigned __int128 clocks = static_cast<unsigned __int128>(m.pit.ticks_raised + 1) * c.divisor;
    // First nanosecond at which that many input clocks have passed.
    unsigned __int128 ns = (clocks * PC_PIT_DENOMINATOR + PC_PIT_NUMERATOR - 1) / PC_PIT_NUMERATOR;
    return c.base_ns + static_cast<std::uint64_t>(ns);
}

void pc_pit_update(pc_machine& m)
{
    const pc_pit_channel& c = m.pit.channels[0];
    std::uint64_t periods = pit_clocks_since(m, c.base_ns) / c.divisor;
    if (periods > m.pit.ticks_raised) {
        // Periods that passed while nobody looked collapse into one
        // request, as in the interrupt controller's single request bit.
        m.pit.ticks_raised = periods;
        pc_machine_raise_irq(0);
    }
}

std::uint8_t pc_pit_read(pc_machine& m, std::uint16_t port)
{
    if (port == 0x43)
        return 0xFF;
    pc_pit_channel& c = m.pit.channels[port - 0x40];
    std::uint16_t count = c.latched ? c.latch : current_count(m, c);
    std::uint8_t value = 0;
    switch (c.access) {
    case 1:
        value = static_cast<std::uint8_t>(count);
        c.latched = false;
        break;
    case 2:
        value = static_cast<std::uint8_t>(count >> 8);
        c.latched = false;
        break;
    default:
        value = c.read_high_next ? static_cast<std::uint8_t>(count >> 8) : static_cast<std::uint8_t>(count);
        if (c.read_high_next)
            c.latched = false;
        c.read_high_next = !c.read_high_next;
        break;
    }
    return value;
}

void pc_pit_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    if (port == 0x43) {
        int index = value >> 6;
        if (index == 3)
            return;  // read-back command: not offered
        pc_pit_channel& c = m.pit.channels[static_cast<std::size_t>(index)];
        int access = (value >> 4) & 3;
        if (access == 0) {  // counter latch
            if (!c.latched) {
                c.latch = current_count(m, c);
                c.latched = true;
                c.read_high_next = false;
            }
            return;
        }
        c.access = static_cast<std::uint8_t>(access);
        c.mode = static_cast<std::uint8_t>((value >> 1) & 7);
        c.write_high_next = false;
        c.read_high_next = false;
        c.latched = false;
        return;
    }
    int index = port - 0x40;
    pc_pit_channel& c = m.pit.channels[static_cast<std::size_t>(index)];
    switch (c.access) {
    case 1: load_divisor(m, c, value, index); break;
    case 2: load_divisor(m, c, static_cast<std::uint32_t>(value) << 8, index); break;
    default:
        if (!c.write_high_next) {
            c.pending_low = value;
            c.write_high_next = true;
        } else {
            load_divisor(m, c, c.pending_low | (static_cast<std::uint32_t>(value) << 8), index);
            c.write_high_next = false;
        }
        break;
    }
}
