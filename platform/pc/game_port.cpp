// The game port at 201h: a write fires the four one-shots; each axis bit
// then reads 1 for 24.2 us + 11 ns per ohm of the stick's 0..100 kOhm
// position, measured in machine time. Button bits read 0 while held.
// Without a joystick nothing ends the one-shots: the axis bits stay 1.
#include "platform/pc/machine_state.h"

namespace {

std::uint64_t axis_duration_ns(int axis)
{
    std::uint64_t ohms = static_cast<std::uint64_t>(axis + 32768) * 100'000u / 65535u;
    return 24'200u + 11u * ohms;
}

}  // namespace

void pc_game_port_write(pc_machine& m)
{
    m.game_port.triggered = true;
    m.game_port.trigger_ns = m.time_ns;
}

std::uint8_t pc_game_port_read(pc_machine& m)
{
    host_joystick stick =
        m.game_port.joystick_override ? m.game_port.joystick : m.host->joystick(m.host_base_ns + m.time_ns);
    if (!stick.present)
        return 0xFF;
    std::uint8_t value = 0xF0 | 0x0C;  // second stick absent: its axes never end
    std::uint64_t elapsed = m.time_ns - m.game_port.trigger_ns;
    if (m.game_port.triggered && elapsed < axis_duration_ns(stick.x))
        value |= 0x01;
    if (m.game_port.triggered && elapsed < axis_duration_ns(stick.y))
        value |= 0x02;
    for (unsigned b = 0; b < 4; ++b)
        if (stick.buttons & (1u << b))
            value &= static_cast<std::uint8_t>(~(0x10u << b));
    return value;
}
