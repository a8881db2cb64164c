// POKEY sound synthesis sample by sample, the Sound Blaster driver on the
// PC's ports, and the glue that plays the generator through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "emulator/emu_main.h"
#include "emulator/pokey_sound.h"
#include "emulator/sound/sound_blaster.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "platform/pc/sound.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;

namespace {

std::vector<uint8_t> fill(int n)
{
    std::vector<uint8_t> samples(static_cast<size_t>(n));
    pokey_snd_fill(samples.data(), n);
    return samples;
}

// Init comes first so that no register or counter of an earlier case carries over; the writes then
// go out in list order.
void pokey_fresh(std::initializer_list<std::pair<int, int>> writes)
{
    emu_test::pc_headless();
    pokey_snd_init(POKEY_INPUT_CLOCK, POKEY_OUTPUT_RATE, 1);
    for (auto [reg, value] : writes)
        pokey_snd_write(reg, uint8_t(value), 0, 64);
}

// Samples between the first and the last rising edge, and their count.
double mean_period(const std::vector<uint8_t>& s)
{
    std::vector<size_t> rises;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] > s[i - 1])
            rises.push_back(i);
    if (rises.size() < 2)
        return 0;
    // Averaging over the whole span spreads the rounding of single edges: rises at 10, 110 and 211
    // give 201 / 2 = 100.5.
    return double(rises.back() - rises.front()) / double(rises.size() - 1);
}

// Sets BLASTER for one scope, or removes it for a null value; it must exist before the card is
// opened. The destructor removes the variable and does not put back an earlier value, so leaving
// an inner scope does not restore the outer setting.
struct ScopedBlaster {
    explicit ScopedBlaster(const char* value)
    {
        if (value)
            setenv("BLASTER", value, 1);
        else
            unsetenv("BLASTER");
    }
    ~ScopedBlaster() { unsetenv("BLASTER"); }
};

}  // namespace

TEST(PokeySound, SilenceIs128)
{
    pokey_fresh({});
    const std::vector<uint8_t> s = fill(1000);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](uint8_t v) { return v == 128; }));
}

TEST(PokeySound, PureTonesHaveTheDividersPeriod)
{
    struct tone_case {
        const char* what;
        std::initializer_list<std::pair<int, int>> writes;
        int channel;
        uint32_t divider;
    };
    // Even registers hold a channel's frequency, odd ones its control, and 8 the clock choice. The
    // 64 kHz base gives (0xFF + 1) * 28 = 7168 and the 15 kHz base uses 114 instead of 28. At 1.79
    // MHz the divider is the value plus 4, or plus 7 for a joined pair, whose first channel holds
    // the low byte.
    const tone_case cases[] = {
        {"channel 1, 64 kHz base", {{1, 0xAF}, {0, 0xFF}}, 0, 7168},
        {"channel 2, 15 kHz base", {{8, 0x01}, {3, 0xAF}, {2, 0x40}}, 1, 65 * 114},
        {"channel 3 at 1.79 MHz", {{8, 0x20}, {5, 0xAF}, {4, 0xF0}}, 2, 0xF0 + 4},
        {"channels 1+2 joined at 1.79 MHz", {{8, 0x50}, {3, 0xAF}, {0, 0x34}, {2, 0x12}}, 1, 0x1234 + 7},
        {"channels 3+4 joined", {{8, 0x08}, {7, 0xAF}, {4, 0x00}, {6, 0x01}}, 3, 257 * 28},
    };
    for (const tone_case& c : cases) {
        pokey_fresh(c.writes);
        EXPECT_EQ(pokey_state.chips[0].channels[c.channel].divider_max, c.divider) << c.what;
        // A divider of 7168 makes a wave of 170.67 samples, so 20000 samples hold about 117 waves,
        // enough to bring the edge rounding below the 0.05 tolerance.
        const std::vector<uint8_t> s = fill(20000);
        EXPECT_EQ(*std::min_element(s.begin(), s.end()), 128 - 30) << c.what;
        EXPECT_EQ(*std::max_element(s.begin(), s.end()), 128 + 30) << c.what;
        // Two divider periods per wave, 84 input ticks per sample.
        EXPECT_NEAR(mean_period(s), 2.0 * c.divider / 84.0, 0.05) << c.what;
    }
}

TEST(PokeySound, ConstantLevels)
{
    struct level_case {
        const char* what;
        std::initializer_list<std::pair<int, int>> writes;
        int level;
    };
    // One channel at volume 15 adds 30 to the centre of 128; four add 120, and 248 still fits a
    // byte. In the second case the divider is 4 ticks, shorter than the 84 of one sample, and the
    // channel holds its high level instead of toggling.
    const level_case cases[] = {
        {"volume only", {{1, 0x1F}}, 158},
        {"too fast to hear", {{8, 0x40}, {0, 0x00}, {1, 0xAF}}, 158},
        {"volume 0", {{1, 0xA0}, {0, 0x10}}, 128},
        {"four channels at full volume", {{1, 0x1F}, {3, 0x1F}, {5, 0x1F}, {7, 0x1F}}, 248},
    };
    for (const level_case& c : cases) {
        pokey_fresh(c.writes);
        const std::vector<uint8_t> s = fill(2000);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [&](uint8_t v) { return v == c.level; }))
            << c.what << ": " << int(s[0]);
    }
}

TEST(PokeySound, NoiseIsTheSameOnEveryRun)
{
    pokey_fresh({{1, 0x0F}, {0, 0x08}});
    const std::vector<uint8_t> first = fill(4000);
    pokey_fresh({{1, 0x0F}, {0, 0x08}});
    EXPECT_EQ(fill(4000), first);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](uint8_t v) { return v == 98 || v == 158; }));
    // An output stuck at one level would pass both checks above, so each level must also turn up
    // often.
    EXPECT_GT(std::count(first.begin(), first.end(), 98), 400);
    EXPECT_GT(std::count(first.begin(), first.end(), 158), 400);
}

TEST(SoundBlaster, BlasterSettings)
{
    struct blaster_case {
        const char* text;
        bool ok;
        int port = 0, irq = 0, dma = 0, vector = 0, page = 0;
    };
    // IRQ 2 comes back as 9, as on an AT. IRQs 0 to 7 use vectors from 0x08, so 5 gives 0x0D; 8 to
    // 15 use those from 0x70, so 10 gives 0x72. Letter case and order do not matter, but a missing
    // field fails.
    const blaster_case cases[] = {
        {"A220 I5 D1", true, 0x220, 5, 1, 0x0D, 0x83},
        {"A220 I2 D1", true, 0x220, 9, 1, 0x71, 0x83},
        {"a240 i10 d3 h5 t6", true, 0x240, 10, 3, 0x72, 0x82},
        {"T6 A2E0 I15 D0", true, 0x2E0, 15, 0, 0x77, 0x87},
        {"A220 I5 D5", false},
        {"A220 I6 D1", false},
        {"A300 I5 D1", false},
        {"A220 D1", false},
        {"", false},
        {nullptr, false},
    };
    for (const blaster_case& c : cases) {
        EXPECT_EQ(sb_parse_blaster_text(c.text), c.ok) << (c.text ? c.text : "(unset)");
        if (!c.ok)
            continue;
        EXPECT_EQ(sb_state.port, c.port) << c.text;
        EXPECT_EQ(sb_state.irq, c.irq) << c.text;
        EXPECT_EQ(sb_state.dma, c.dma) << c.text;
        EXPECT_EQ(sb_vector(sb_state.irq), c.vector) << c.text;
        EXPECT_EQ(SB_PAGE_PORTS[sb_state.dma], c.page) << c.text;
    }
}

namespace {

uint8_t ramp_next = 0;
// The counter runs on from call to call and wraps from 255 to 0, so the stream is one ramp across
// both halves.
void ramp_fill(uint8_t* buffer, int n)
{
    for (int i = 0; i < n; ++i)
        buffer[i] = ramp_next++;
}

}  // namespace

TEST(SoundBlaster, ProgramsTheCardAndRefillsEachHalfInTurn)
{
    for (sb_mode mode : {SB_AUTO_INIT, SB_SINGLE_CYCLE}) {
        ScopedBlaster blaster("A220 I5 D1");
        emu_test::pc_headless();
        ASSERT_TRUE(sb_open(21280, 256));
        EXPECT_EQ(pc_get_vector(0x0D), &sb_irq);
        // Bit 5 of the mask register at 0x21 belongs to IRQ 5; clear means the interrupt is let
        // through.
        EXPECT_EQ(inp(0x21) & 0x20, 0);
        ramp_next = 0;
        sb_start(mode, ramp_fill);
        // The channel loops over both halves: 512 bytes, count 511, in
        // the buffer's page.
        outp(0x0C, 0);
        // The write to 0x0C resets the DMA controller's byte flip-flop; without it the low byte
        // might not come first.
        const int low = inp(0x02), high = inp(0x02);
        // The subtraction is unsigned, so an address below the buffer wraps to a huge number and
        // fails as well.
        EXPECT_EQ((uint32_t(high) << 8 | uint32_t(low)) - (sb_state.buffer & 0xFFFF) < 512u, true);
        EXPECT_EQ(inp(0x83), int(sb_state.buffer >> 16));
        sb_set_master_volume(15, 15);
        outp(0x224, 0x22);
        EXPECT_EQ(inp(0x225), 0xFF);

        // Drops what was played so far, so the count covers just the next 0.2 s. The requested
        // 21280 becomes time constant 210, since 1000000 / 21280 rounds down to 46: about 21739
        // samples a second, 4348 here.
        pc_sound_take_played();
        pc_advance_time(200'000'000);
        const std::vector<uint8_t> played = pc_sound_take_played();
        // 1000000 / (256 - 210) samples a second, in the order filled:
        // no half is played twice or skipped.
        EXPECT_NEAR(double(played.size()), 0.2 * 1000000 / 46, 300) << int(mode);
        ASSERT_FALSE(played.empty());
        // The cast makes the step from 255 to 0 count as 1.
        for (size_t i = 1; i < played.size(); ++i)
            ASSERT_EQ(uint8_t(played[i] - played[i - 1]), 1) << "sample " << i << " mode " << int(mode);

        sb_close();
        EXPECT_NE(pc_get_vector(0x0D), &sb_irq);
        EXPECT_EQ(inp(0x21) & 0x20, 0x20);
    }
}

TEST(SoundBlaster, OpenFailsWithoutACard)
{
    ScopedBlaster blaster(nullptr);
    emu_test::pc_headless();
    EXPECT_FALSE(sb_open(21280, 256));
    // This text parses, so the open gets past the settings and fails because no card answers at
    // 0x240.
    ScopedBlaster wrong_port("A240 I5 D1");
    EXPECT_FALSE(sb_open(21280, 256));
    EXPECT_EQ(sb_state.ready, 0);
}

TEST(SoundGlue, PlaysThePokeyGeneratorThroughTheCard)
{
    ScopedBlaster blaster("A220 I5 D1");
    emu_test::machine_fresh();
    emu_test::pc_headless();
    sound_open();
    ASSERT_EQ(emu_state.emu_options.sound_mode, 1);
    pokey_snd_write(0, 0xFF, 0, 64);
    pokey_snd_write(1, 0xAF, 0, 64);
    pc_sound_take_played();
    pc_advance_time(300'000'000);
    std::vector<uint8_t> played = pc_sound_take_played();
    // What was filled before the tone began is silence; skip it.
    played.erase(played.begin(),
                 std::find_if(played.begin(), played.end(), [](uint8_t v) { return v != 128; }));
    // 0.3 s is about 6500 samples, which leaves ample room for the silence cut from the front.
    ASSERT_GT(played.size(), 3000u);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](uint8_t v) { return v == 98 || v == 158; }));
    EXPECT_NEAR(mean_period(played), 2.0 * 7168 / 84, 0.1);

    sound_mute();
    // The mixer index is selected once; the read after sound_unmute relies on it still being 0x22.
    outp(0x224, 0x22);
    EXPECT_EQ(inp(0x225), 0x00);
    sound_unmute();
    EXPECT_EQ(inp(0x225), 0xFF);
    sound_close();
    EXPECT_EQ(sb_state.ready, 0);
}

TEST(SoundGlue, WithoutACardSoundIsOff)
{
    ScopedBlaster blaster(nullptr);
    emu_test::machine_fresh();
    emu_test::pc_headless();
    testing::internal::CaptureStdout();
    sound_open();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR:  Error initializing sound card!\n");
    EXPECT_EQ(emu_state.emu_options.sound_mode, 0);
    // Closing must also work after an open that failed.
    sound_close();
}
