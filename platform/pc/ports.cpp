// Port input and output: each access is a poll point that costs bus
// time, then goes to the device that owns the port.
#include "platform/pc/ports.h"

#include "platform/pc/machine_state.h"

namespace {

// The devices that answer port accesses.
enum class port_device { none, pic, pit, keyboard, game_port, dma, sound, vga };

// One table serves both directions, so inp and outp cannot disagree about a port's owner. The
// order settles overlaps: the fixed ports win over the sound card's configured range, and that
// range wins over the VGA block.
port_device port_owner(const pc_machine& m, std::uint16_t port)
{
    switch (port) {
    case 0x20:
    case 0x21:
    case 0xA0:
    case 0xA1: return port_device::pic;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43: return port_device::pit;
    case 0x60:
    case 0x61:
    case 0x64: return port_device::keyboard;
    case 0x201: return port_device::game_port;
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
    case 0x87: return port_device::dma;
    default:
        // The sound card's base port is configured, so it cannot be a case label. With base 220h,
        // port 22Ch matches no case and is claimed here.
        if (pc_sound_port(m, port))
            return port_device::sound;
        if (port >= 0x3C0 && port <= 0x3DF)
            return port_device::vga;
        return port_device::none;
    }
}

}  // namespace

std::uint8_t inp(std::uint16_t port)
{
    pc_machine& m = pc_machine_get();
    // The tick comes before the device read, so the value returned belongs to the time after the
    // access was paid for.
    pc_machine_tick(m.config.port_cost_ns);
    switch (port_owner(m, port)) {
    case port_device::pic: return pc_pic_read(m, port);
    case port_device::pit: return pc_pit_read(m, port);
    case port_device::keyboard: return pc_keyboard_read(m, port);
    case port_device::game_port: return pc_game_port_read(m);
    case port_device::dma: return pc_dma_read(m, port);
    case port_device::sound: return pc_sound_read(m, port);
    case port_device::vga: return pc_vga_read(m, port);
    case port_device::none: break;
    }
    // A port without an owner reads with all bits set.
    return 0xFF;
}

void outp(std::uint16_t port, std::uint8_t value)
{
    pc_machine& m = pc_machine_get();
    // Devices take the time after this tick as the time of the write: a sound command that starts
    // DMA output, for one, records m.time_ns as its start.
    pc_machine_tick(m.config.port_cost_ns);
    switch (port_owner(m, port)) {
    case port_device::pic:
        pc_pic_write(m, port, value);
        // An acknowledge may let a waiting interrupt through at once.
        pc_machine_service();
        break;
    case port_device::pit: pc_pit_write(m, port, value); break;
    case port_device::keyboard: pc_keyboard_write(m, port, value); break;
    case port_device::game_port: pc_game_port_write(m); break;
    case port_device::dma: pc_dma_write(m, port, value); break;
    case port_device::sound: pc_sound_write(m, port, value); break;
    case port_device::vga: pc_vga_write(m, port, value); break;
    case port_device::none: break;
    }
}
