// The emulator's Sound Blaster driver: 8-bit DSP output through the 8237
// DMA controller, double-buffered in conventional memory. The DSP
// interrupts at the end of each half and the handler refills the half
// just played through the fill routine given at start. The card's
// settings come from the BLASTER environment variable.
#pragma once

#include <cstdint>

namespace emu {

using sb_fill_fn = void (*)(uint8_t* buffer, int n);

enum sb_mode : uint8_t { SB_AUTO_INIT = 0, SB_SINGLE_CYCLE = 1 };

struct sound_blaster_state {
    int half_length = 200;
    uint8_t ready = 0;
    uint16_t port = 0x220;
    uint16_t irq = 7;
    uint16_t dma = 1;
    uint8_t mode = SB_AUTO_INIT;
    uint32_t rate = 0;
    uint32_t buffer = 0;  // linear address of the two halves
    uint16_t buffer_selector = 0;
    void (*saved_vector)() = nullptr;
    uint8_t interrupt_count = 0;
    sb_fill_fn fill = nullptr;
};
extern sound_blaster_state sb_state;

constexpr uint8_t SB_PAGE_PORTS[4] = {0x87, 0x83, 0x81, 0x82};

// Port, IRQ and DMA from a BLASTER value; false unless all three are
// valid. sb_parse_blaster reads the environment's.
bool sb_parse_blaster_text(const char* text);
bool sb_parse_blaster();

// The interrupt vector of the card's IRQ.
int sb_vector(int irq);

bool sb_open(uint32_t rate, int half_length);
void sb_start(sb_mode mode, sb_fill_fn fill);
void sb_irq();
void sb_close();
void sb_set_master_volume(int left, int right);

}  // namespace emu
