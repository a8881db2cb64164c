// The Sound Blaster (8-bit DSP and mixer) and the 8237 DMA controller.
//
// The DSP answers at its base port: +4/+5 mixer index and data, +6
// reset (write 1, then 0: the DSP then reads AAh), +0Ah read data,
// +0Ch command and data (bit 7 busy: never), +0Eh read status (bit 7:
// data waiting; reading it acknowledges the DSP's interrupt). Commands:
// 10h direct sample, 14h single-cycle and 1Ch auto-initialised 8-bit
// DMA output, 40h time constant, 41h output rate, 48h block size, D0h
// halt, D4h continue, D1h/D3h speaker on/off, DAh leave auto-init
// output, E0h identify, E1h version (3.02), F2h raise the interrupt.
// Samples leave at the DSP's rate in machine time, read from low memory
// through the DMA channel (ports 00h-0Fh, page registers 87h, 83h, 81h,
// 82h); the DSP interrupts at the end of each block. What it plays goes
// to the host's audio stream.
//
// Programs find the card through the BLASTER variable of their
// environment, e.g. BLASTER=A220 I5 D1 for the default card.
#pragma once

#include <cstdint>
#include <vector>

struct pc_sound_config {
    bool present = true;
    std::uint16_t port = 0x220;
    int irq = 5;
    int dma = 1;  // 8-bit channel 0..3
};

// Test hook: the 8-bit samples the DSP played since the last call (the
// last 65,536 at most).
std::vector<std::uint8_t> pc_sound_take_played();
