// Port input and output, as the processor's IN and OUT instructions.
// Every access is a poll point: the machine first catches up with time
// (timer, keyboard, retrace), delivering due interrupts to their
// handlers, then performs the access. Each access costs the machine a
// little time (about one ISA bus cycle), so loops that wait on a port
// always make progress, also on a virtual clock.
//
// Ports the machine answers:
//   20h/21h, A0h/A1h interrupt controllers, master and slave (EOI, OCW3 reads, mask)
//   40h-43h          interval timer (channel 0 rate, counter latch and read)
//   60h, 61h, 64h    keyboard controller (data, port B, status)
//   201h             game port (write: fire the one-shots; read: axes and buttons)
//   3C4h/3C5h        VGA sequencer index/data (registers kept, not interpreted)
//   3C6h             DAC pixel mask
//   3C7h/3C8h/3C9h   DAC read index (write) / state (read), write index, data
//   3CCh/3C2h        misc output read / write
//   3D4h/3D5h        CRTC index/data (registers kept, not interpreted)
//   3DAh             input status 1 (bit 0 display disabled, bit 3 vertical retrace)
// Other ports read 0xFF and ignore writes.
#pragma once

#include <cstdint>

std::uint8_t inp(std::uint16_t port);
void outp(std::uint16_t port, std::uint8_t value);
