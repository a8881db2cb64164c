// POKEY's four channels synthesised event by event: each channel's
// divider counts input-clock ticks to its next event, where the output
// may toggle through the polynomial counters; samples are taken every 84
// ticks (21280 Hz).
//
// The generator is shared with the Sound Blaster's interrupt, which
// fills the output from it. Register writes on the emulation side hold
// the sound lock (interrupts off) for their whole body, so the interrupt
// never sees a half-updated channel.
#include "emulator/pokey_sound.h"

#include "base/crt_random.h"
#include "emulator/sound/sound_lock.h"

namespace emu {

pokey_generator pokey_state;

namespace {

constexpr uint32_t POLY4_SIZE = 15, POLY5_SIZE = 31, POLY9_SIZE = 511, POLY17_SIZE = 131071;

constexpr uint8_t poly4_bits[POLY4_SIZE] = {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0};
constexpr uint8_t poly5_bits[POLY5_SIZE] = {1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0,
                                            0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0};
// The 17-bit poly; the 9-bit poly is its first 511 entries.
uint8_t poly17_bits[POLY17_SIZE];

// AUDC bits.
constexpr uint8_t AUDC_VOLUME_ONLY = 0x10, AUDC_PURE = 0x20, AUDC_POLY4 = 0x40, AUDC_NO_POLY5 = 0x80;
// AUDCTL bits.
constexpr uint8_t AUDCTL_15KHZ = 0x01, AUDCTL_JOIN_34 = 0x08, AUDCTL_JOIN_12 = 0x10, AUDCTL_CH3_FAST = 0x20,
                  AUDCTL_CH1_FAST = 0x40, AUDCTL_POLY9 = 0x80;

uint32_t divider_max_of(const pokey_chip& p, int channel)
{
    const uint32_t base = uint32_t(p.base_divisor);
    const uint32_t f1 = p.channels[0].audf, f2 = p.channels[1].audf;
    const uint32_t f3 = p.channels[2].audf, f4 = p.channels[3].audf;
    switch (channel) {
    case 0: return p.audctl & AUDCTL_CH1_FAST ? f1 + 4 : (f1 + 1) * base;
    case 1:
        if (p.audctl & AUDCTL_JOIN_12)
            return p.audctl & AUDCTL_CH1_FAST ? f1 + 256 * f2 + 7 : (f1 + 256 * f2 + 1) * base;
        return (f2 + 1) * base;
    case 2: return p.audctl & AUDCTL_CH3_FAST ? f3 + 4 : (f3 + 1) * base;
    default:
        if (p.audctl & AUDCTL_JOIN_34)
            return p.audctl & AUDCTL_CH3_FAST ? f3 + 256 * f4 + 7 : (f3 + 256 * f4 + 1) * base;
        return (f4 + 1) * base;
    }
}

void recompute(pokey_chip& p, int channel)
{
    pokey_channel& c = p.channels[channel];
    const uint32_t max = divider_max_of(p, channel);
    if (max != c.divider_max) {
        c.divider_max = max;
        if (c.divider_count > max)
            c.divider_count = max;
    }
    // Volume-only, silent and inaudibly fast channels hold a level and
    // make no events.
    if ((c.audc & AUDC_VOLUME_ONLY) || (c.audc & 0x0F) == 0 ||
        c.divider_max < (pokey_state.sample_step >> 8)) {
        c.output = 1;
        c.divider_max = c.divider_count = POKEY_PARKED;
    }
}

// The channel's output after an event of its divider.
bool toggles(const pokey_chip& p, const pokey_channel& c)
{
    const pokey_generator& g = pokey_state;
    if (!(c.audc & AUDC_NO_POLY5) && !poly5_bits[g.poly5])
        return false;
    if (c.audc & AUDC_PURE)
        return true;
    if (c.audc & AUDC_POLY4)
        return poly4_bits[g.poly4] == !c.output;
    const uint32_t position = p.audctl & AUDCTL_POLY9 ? g.poly9 : g.poly17;
    return poly17_bits[position] == !c.output;
}

}  // namespace

void pokey_snd_init(int input_clock, int output_rate, int chips)
{
    sound_lock lock;
    // Bit 0 of the 15-bit generator's values from its start-up state.
    uint32_t state = 1;
    for (uint8_t& bit : poly17_bits)
        bit = uint8_t(crt_rand_next(state) & 1);
    pokey_generator& g = pokey_state;
    g = {};
    g.chip_count = chips < 1 ? 1 : chips > POKEY_MAX_CHIPS ? POKEY_MAX_CHIPS : chips;
    g.sample_step = uint32_t(uint64_t(input_clock) * 256 / uint32_t(output_rate));
    for (pokey_chip& p : g.chips) {
        p.audctl = 0;
        p.base_divisor = 28;
        for (pokey_channel& c : p.channels) {
            c = {};
            c.divider_max = POKEY_PARKED;
        }
    }
}

void pokey_snd_write(int reg, uint8_t value, int chip, int gain)
{
    if (chip < 0 || chip >= POKEY_MAX_CHIPS || reg < 0 || reg > 8)
        return;
    sound_lock lock;
    pokey_chip& p = pokey_state.chips[chip];
    if (reg == 8) {
        p.audctl = value;
        p.base_divisor = value & AUDCTL_15KHZ ? 114 : 28;
        for (int c = 0; c < POKEY_CHANNELS; ++c)
            recompute(p, c);
        return;
    }
    const int channel = reg / 2;
    pokey_channel& c = p.channels[channel];
    if (reg % 2 == 0) {
        c.audf = value;
    } else {
        c.audc = value;
        c.volume = uint8_t((value & 0x0F) * gain / 16);
    }
    recompute(p, channel);
    // A frequency write to the low half of a joined pair moves the pair.
    if (reg == 0 && (p.audctl & AUDCTL_JOIN_12))
        recompute(p, 1);
    if (reg == 4 && (p.audctl & AUDCTL_JOIN_34))
        recompute(p, 3);
}

void pokey_snd_fill(uint8_t* buffer, int n)
{
    pokey_generator& g = pokey_state;
    int v = 128;
    for (int k = 0; k < g.chip_count; ++k)
        for (const pokey_channel& c : g.chips[k].channels) {
            v -= c.volume / 2;
            if (c.output)
                v += c.volume;
        }

    int written = 0;
    while (written < n) {
        // Runs of samples before the next channel event, taken at once:
        // the level holds and every running divider counts down together.
        uint32_t due = POKEY_PARKED;
        for (int k = 0; k < g.chip_count; ++k)
            for (const pokey_channel& c : g.chips[k].channels)
                if (c.divider_max != POKEY_PARKED && c.divider_count < due)
                    due = c.divider_count;
        const auto level = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        uint32_t elapsed = 0;
        while (written < n) {
            const uint32_t ticks = g.sample_count >> 8;
            if (due - elapsed <= ticks)
                break;
            elapsed += ticks;
            g.sample_count = g.sample_count - (ticks << 8) + g.sample_step;
            buffer[written++] = level;
        }
        if (elapsed) {
            for (int k = 0; k < g.chip_count; ++k)
                for (pokey_channel& c : g.chips[k].channels)
                    if (c.divider_max != POKEY_PARKED)
                        c.divider_count -= elapsed;
            g.pending_ticks += elapsed;
        }
        if (written >= n)
            break;

        // The next event: a channel wins ties against the sample and
        // against lower-numbered channels.
        uint32_t next = g.sample_count >> 8;
        int chip = -1, channel = -1;
        for (int k = 0; k < g.chip_count; ++k)
            for (int c = 0; c < POKEY_CHANNELS; ++c)
                if (g.chips[k].channels[c].divider_count <= next) {
                    next = g.chips[k].channels[c].divider_count;
                    chip = k, channel = c;
                }

        // Parked channels keep their count, so that they never come due.
        for (int k = 0; k < g.chip_count; ++k)
            for (pokey_channel& c : g.chips[k].channels)
                if (c.divider_max != POKEY_PARKED)
                    c.divider_count -= next;
        g.sample_count -= next << 8;
        g.pending_ticks += next;

        if (channel >= 0) {
            g.poly4 = (g.poly4 + g.pending_ticks) % POLY4_SIZE;
            g.poly5 = (g.poly5 + g.pending_ticks) % POLY5_SIZE;
            g.poly9 = (g.poly9 + g.pending_ticks) % POLY9_SIZE;
            g.poly17 = (g.poly17 + g.pending_ticks) % POLY17_SIZE;
            g.pending_ticks = 0;
            const pokey_chip& p = g.chips[chip];
            pokey_channel& c = g.chips[chip].channels[channel];
            c.divider_count += c.divider_max;
            if (toggles(p, c)) {
                v += c.output ? -c.volume : c.volume;
                c.output ^= 1;
            }
        } else {
            g.sample_count += g.sample_step;
            buffer[written++] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

}  // namespace emu
