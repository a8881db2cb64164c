// The Sound Blaster driver over the PC's DSP, DMA controller and
// interrupt controllers.
#include "emulator/sound/sound_blaster.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"

namespace emu {

sound_blaster_state sb_state;

namespace {

constexpr int DSP_MIXER_INDEX = 0x4, DSP_MIXER_DATA = 0x5, DSP_RESET = 0x6, DSP_READ = 0xA, DSP_WRITE = 0xC,
              DSP_STATUS = 0xE;
constexpr uint8_t MIXER_MASTER = 0x22;
constexpr uint64_t START_TIMEOUT_NS = 500'000'000;

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

void dsp_write(uint8_t value)
{
    const uint16_t port = uint16_t(sb_state.port + DSP_WRITE);
    while (inp(port) & 0x80) {
    }
    outp(port, value);
}

uint8_t dsp_read()
{
    for (int i = 0; i < 10000; ++i)
        if (inp(uint16_t(sb_state.port + DSP_STATUS)) & 0x80)
            return inp(uint16_t(sb_state.port + DSP_READ));
    return 0;
}

void dsp_write_word(uint8_t command, int value)
{
    dsp_write(command);
    dsp_write(uint8_t(value));
    dsp_write(uint8_t(value >> 8));
}

void dsp_halt()
{
    dsp_write(0xD0);
    dsp_write(0xDA);
    dsp_write(0xD0);
}

// Reset, speaker on and the time constant of the rate.
bool dsp_reset_and_init()
{
    sound_blaster_state& sb = sb_state;
    outp(uint16_t(sb.port + DSP_RESET), 1);
    for (int i = 0; i < 4; ++i)
        inp(uint16_t(sb.port + DSP_RESET));
    outp(uint16_t(sb.port + DSP_RESET), 0);
    bool answered = false;
    for (int i = 0; i < 1000 && !answered; ++i)
        answered = inp(uint16_t(sb.port + DSP_READ)) == 0xAA;
    if (!answered)
        return false;
    dsp_write(0xD1);
    dsp_read();
    dsp_write(0x40);
    dsp_write(uint8_t(256 - 1000000 / sb.rate));
    sb.ready = 1;
    return true;
}

uint16_t mask_port() { return sb_state.irq < 8 ? 0x21 : 0xA1; }

void irq_mask(bool masked)
{
    const uint8_t bit = uint8_t(1u << (sb_state.irq & 7));
    const uint8_t mask = inp(mask_port());
    outp(mask_port(), masked ? uint8_t(mask | bit) : uint8_t(mask & ~bit));
}

void vector_restore()
{
    pc_set_vector(sb_vector(sb_state.irq), sb_state.saved_vector);
    sb_state.saved_vector = nullptr;
}

uint8_t* buffer_ptr(int offset)
{
    return pc_linear_ptr(sb_state.buffer + uint32_t(offset), uint32_t(sb_state.half_length));
}

void dma_program()
{
    const sound_blaster_state& sb = sb_state;
    const uint8_t ch = uint8_t(sb.dma);
    const int count = 2 * sb.half_length - 1;
    outp(0x0A, uint8_t(ch | 4));
    outp(0x0C, 0);
    outp(0x0B, uint8_t(ch | 0x58));
    outp(uint16_t(2 * ch), uint8_t(sb.buffer));
    outp(uint16_t(2 * ch), uint8_t(sb.buffer >> 8));
    outp(SB_PAGE_PORTS[ch], uint8_t(sb.buffer >> 16));
    outp(uint16_t(2 * ch + 1), uint8_t(count));
    outp(uint16_t(2 * ch + 1), uint8_t(count >> 8));
    outp(0x0A, ch);
}

}  // namespace

int sb_vector(int irq) { return irq < 8 ? irq + 8 : irq + 0x68; }

bool sb_parse_blaster_text(const char* text)
{
    if (!text)
        return false;
    std::string s(text);
    for (char& c : s)
        c = char(std::toupper(uint8_t(c)));
    auto at = [&](size_t i) { return i < s.size() ? s[i] : '\0'; };

    const size_t a = s.find('A'), i = s.find('I'), d = s.find('D');
    if (a == std::string::npos || i == std::string::npos || d == std::string::npos)
        return false;

    const int port = 256 * hex_digit(at(a + 1)) + 16 * hex_digit(at(a + 2)) + hex_digit(at(a + 3));
    int irq;
    if (at(i + 1) == '1' && at(i + 2) >= '0' && at(i + 2) <= '5')
        irq = 10 + (at(i + 2) - '0');
    else if (std::isdigit(uint8_t(at(i + 1))))
        irq = at(i + 1) - '0';
    else
        return false;
    if (irq == 2)
        irq = 9;
    if (!std::isdigit(uint8_t(at(d + 1))))
        return false;
    const int dma = at(d + 1) - '0';

    const bool port_ok = port == 0x210 || port == 0x220 || port == 0x230 || port == 0x240 || port == 0x250 ||
                         port == 0x260 || port == 0x280 || port == 0x2A0 || port == 0x2C0 || port == 0x2E0;
    const bool irq_ok = irq == 3 || irq == 4 || irq == 5 || irq == 7 || irq == 9 || irq == 10 || irq == 11 ||
                        irq == 12 || irq == 15;
    const bool dma_ok = dma == 0 || dma == 1 || dma == 3;
    if (!port_ok || !irq_ok || !dma_ok)
        return false;
    sb_state.port = uint16_t(port);
    sb_state.irq = uint16_t(irq);
    sb_state.dma = uint16_t(dma);
    return true;
}

bool sb_parse_blaster() { return sb_parse_blaster_text(std::getenv("BLASTER")); }

bool sb_open(uint32_t rate, int half_length)
{
    sound_blaster_state& sb = sb_state;
    if (half_length != 0)
        sb.half_length = half_length;
    sb.rate = rate;
    sb.ready = 0;
    if (rate == 0 || !sb_parse_blaster() || !dsp_reset_and_init())
        return false;

    pc_disable_interrupts();
    sb.saved_vector = pc_get_vector(sb_vector(sb.irq));
    pc_set_vector(sb_vector(sb.irq), sb_irq);
    irq_mask(false);
    pc_enable_interrupts();

    uint16_t segment = 0;
    if (!pc_dpmi_allocate_dos_memory(uint32_t(sb.half_length / 8 + 1), segment, sb.buffer_selector)) {
        dsp_write(0xD3);
        dsp_halt();
        sb.ready = 0;
        irq_mask(true);
        vector_restore();
        return false;
    }
    sb.buffer = uint32_t(segment) * 16;
    return sb.ready != 0;
}

void sb_start(sb_mode mode, sb_fill_fn fill)
{
    sound_blaster_state& sb = sb_state;
    if (!sb.ready)
        return;
    sb.fill = fill;
    sb.mode = mode;
    dsp_halt();
    if (uint8_t* all = pc_linear_ptr(sb.buffer, uint32_t(2 * sb.half_length)))
        fill(all, 2 * sb.half_length);
    dma_program();
    if (mode == SB_SINGLE_CYCLE) {
        dsp_write_word(0x14, sb.half_length - 1);
        return;
    }
    sb.interrupt_count = 0;
    dsp_write_word(0x48, sb.half_length - 1);
    dsp_write(0x1C);
    const uint64_t until = pc_time_ns() + START_TIMEOUT_NS;
    while (sb.interrupt_count < 2 && pc_time_ns() < until)
        pc_idle();
    if (sb.interrupt_count >= 2)
        return;
    // The card does not interrupt in auto-initialised mode: start again
    // one block at a time.
    if (!dsp_reset_and_init())
        return;
    sb_start(SB_SINGLE_CYCLE, fill);
}

void sb_irq()
{
    sound_blaster_state& sb = sb_state;
    if (sb.mode == SB_SINGLE_CYCLE)
        dsp_write_word(0x14, sb.half_length - 1);
    ++sb.interrupt_count;
    inp(uint16_t(sb.port + DSP_STATUS));
    const uint8_t low = inp(uint16_t(2 * sb.dma));
    const uint8_t high = inp(uint16_t(2 * sb.dma));
    const uint32_t played = (uint32_t(low | (high << 8)) - sb.buffer) & 0xFFFF;
    // The DMA reads the first half: the second is the one to refill.
    uint8_t* half = buffer_ptr(played < uint32_t(sb.half_length) ? sb.half_length : 0);
    if (half && sb.fill)
        sb.fill(half, sb.half_length);
    outp(0x20, 0x20);
    if (sb.irq >= 8)
        outp(0xA0, 0x20);
}

void sb_close()
{
    sound_blaster_state& sb = sb_state;
    if (!sb.ready)
        return;
    dsp_write(0xD3);
    dsp_halt();
    sb.ready = 0;
    irq_mask(true);
    vector_restore();
    pc_dpmi_free_dos_memory(sb.buffer_selector);
    sb.buffer = 0;
}

void sb_set_master_volume(int left, int right)
{
    if (!sb_state.ready)
        return;
    outp(uint16_t(sb_state.port + DSP_MIXER_INDEX), MIXER_MASTER);
    outp(uint16_t(sb_state.port + DSP_MIXER_DATA), uint8_t((left & 15) * 16 + (right & 15)));
}

}  // namespace emu
