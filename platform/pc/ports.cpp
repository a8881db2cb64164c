// Port input and output: each access is a poll point that costs bus
// time, then goes to the device that owns the port.
#include "platform/pc/ports.h"

#include "platform/pc/machine_state.h"

std::uint8_t inp(std::uint16_t port)
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(m.config.port_cost_ns);
    switch (port) {
    case 0x20:
    case 0x21:
    case 0xA0:
    case 0xA1: return pc_pic_read(m, port);
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43: return pc_pit_read(m, port);
    case 0x60:
    case 0x61:
    case 0x64: return pc_keyboard_read(m, port);
    case 0x201: return pc_game_port_read(m);
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x81:
    case 0x82:
    case 0x83:
    case 0x87: return pc_dma_read(m, port);
    default:
        if (pc_sound_port(m, port))
            return pc_sound_read(m, port);
        if (port >= 0x3C0 && port <= 0x3DF)
            return pc_vga_read(m, port);
        return 0xFF;
    }
}

void outp(std::uint16_t port, std::uint8_t value)
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(m.config.port_cost_ns);
    switch (port) {
    case 0x20:
    case 0x21:
    case 0xA0:
    case 0xA1: pc_pic_write(m, port, value); break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43: pc_pit_write(m, port, value); break;
    case 0x60:
    case 0x61:
    case 0x64: pc_keyboard_write(m, port, value); break;
    case 0x201: pc_game_port_write(m); break;
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x81:
    case 0x82:
    case 0x83:
    case 0x87: pc_dma_write(m, port, value); break;
    default:
        if (pc_sound_port(m, port))
            pc_sound_write(m, port, value);
        else if (port >= 0x3C0 && port <= 0x3DF)
            pc_vga_write(m, port, value);
        break;
    }
    // An acknowledge may let a waiting interrupt through at once.
    if (port == 0x20 || port == 0x21 || port == 0xA0 || port == 0xA1)
        pc_machine_service();
}

std::uint16_t inpw(std::uint16_t port)
{
    std::uint8_t low = inp(port);
    return static_cast<std::uint16_t>(low | (inp(static_cast<std::uint16_t>(port + 1)) << 8));
}

void outpw(std::uint16_t port, std::uint16_t value)
{
    outp(port, static_cast<std::uint8_t>(value));
    outp(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}
