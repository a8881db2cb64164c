// The Sound Blaster DSP with the DMA controller: reset, double-buffered
// auto-initialised output with an interrupt per block on either
// interrupt controller, single-cycle output, a DMA channel that stops
// before the DSP block ends, and a buffer that wraps within its page.
#include <vector>

#include "pc_fixture.h"

namespace {

constexpr std::uint16_t BASE = 0x220;
int irq_line = 5;
std::vector<std::uint16_t> dma_offsets;  // DMA address at each interrupt, from the buffer start
std::uint16_t buffer_address = 0;

// Records where the DMA channel stands at each block interrupt, as its 16-bit address less the
// buffer's start. When an auto-initialised channel reaches the end of the buffer it has already
// reloaded, so that interrupt records 0 and not 512.
void sound_irq()
{
    inp(BASE + 0xE);  // acknowledge the DSP
    // Clears the DMA controller's byte flip-flop, so that the next two reads of port 2 give the
    // low byte first and then the high byte.
    outp(0x0C, 0);
    std::uint8_t low = inp(0x02);
    std::uint16_t address = static_cast<std::uint16_t>(low | (inp(0x02) << 8));
    dma_offsets.push_back(static_cast<std::uint16_t>(address - buffer_address));
    // A line from 8 up arrives through the second controller, which needs an end-of-interrupt as
    // well as the first.
    if (irq_line >= 8)
        outp(0xA0, 0x20);
    outp(0x20, 0x20);
}

void dsp_write(std::uint8_t value)
{
    // Bit 7 is set while the DSP cannot take a byte, so every command and parameter waits here
    // first.
    while (inp(BASE + 0xC) & 0x80) {
    }
    outp(BASE + 0xC, value);
}

class sound_blaster_test : public pc_test {
protected:
    void start_card(int irq)
    {
        host_headless_options options;
        options.virtual_clock = true;
        pc_machine_config config;
        config.sound.irq = irq;
        config.host = host_create_headless(options);
        pc_machine_init(config);
        irq_line = irq;
        dma_offsets.clear();
        // IRQ 5 gives vector 8 + 5 = 0x0D and IRQ 10 gives 0x68 + 10 = 0x72, since the second
        // controller's lines start at 0x70.
        pc_set_vector(irq < 8 ? 8 + irq : 0x68 + irq, &sound_irq);
        if (irq < 8)
            outp(0x21, static_cast<std::uint8_t>(inp(0x21) & ~(1u << irq)));
        else
            outp(0xA1, static_cast<std::uint8_t>(inp(0xA1) & ~(1u << (irq - 8))));

        // Writing 1 and then 0 resets the DSP, which answers with a ready byte of 0xAA.
        outp(BASE + 6, 1);
        outp(BASE + 6, 0);
        ASSERT_TRUE(inp(BASE + 0xE) & 0x80);
        ASSERT_EQ(inp(BASE + 0xA), 0xAA);
        dsp_write(0xD1);
        dsp_write(0x40);
        dsp_write(210);  // 1,000,000 / 46 Hz

        std::uint16_t segment = dos_block(512);
        std::uint32_t linear = segment * 16u;
        // The channel's address register holds only the low 16 bits; the rest goes to the page
        // register at port 0x83.
        buffer_address = static_cast<std::uint16_t>(linear);
        std::uint8_t* buffer = pc_linear_ptr(linear, 512);
        for (int i = 0; i < 512; ++i)
            buffer[i] = static_cast<std::uint8_t>(i * 7);
        // The channel stays masked while its mode, address and count are half written, and is
        // opened last.
        outp(0x0A, 1 | 4);
        outp(0x0C, 0);
        // Single transfers from memory to the card on channel 1, with the auto-initialise bit 0x10
        // set.
        outp(0x0B, 1 | 0x58);
        outp(0x02, static_cast<std::uint8_t>(linear));
        outp(0x02, static_cast<std::uint8_t>(linear >> 8));
        outp(0x83, static_cast<std::uint8_t>(linear >> 16));
        // The count register takes the length less one: 511 is sent as 0xFF, then 1.
        outp(0x03, 511 & 0xFF);
        outp(0x03, 511 >> 8);
        outp(0x0A, 1);
    }
};

}  // namespace

TEST_F(sound_blaster_test, auto_initialised_output_interrupts_at_each_half_on_either_controller)
{
    for (int irq : {5, 10}) {
        start_card(irq);
        dsp_write(0x48);
        dsp_write(255);
        dsp_write(0);
        dsp_write(0x1C);
        // Drops whatever was played before now, so that played[0] is the buffer's first byte.
        pc_sound_take_played();
        pc_advance_time(100'000'000);  // 2,173 samples at 21,739 Hz: 8 blocks of 256
        EXPECT_EQ(dma_offsets, (std::vector<std::uint16_t>{256, 0, 256, 0, 256, 0, 256, 0})) << irq;
        std::vector<std::uint8_t> played = pc_sound_take_played();
        ASSERT_GE(played.size(), 2048u);
        for (std::size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ(played[i], static_cast<std::uint8_t>((i % 512) * 7)) << i;
    }
}

TEST_F(sound_blaster_test, single_cycle_output_plays_one_block_and_stops)
{
    start_card(5);
    // The block length is also given less one, so 99 plays 100 samples. They last under 5 ms of
    // the 100 ms advanced, which leaves ample time for an unwanted second block to show.
    dsp_write(0x14);
    dsp_write(99);
    dsp_write(0);
    pc_advance_time(100'000'000);
    EXPECT_EQ(dma_offsets, (std::vector<std::uint16_t>{100}));
    EXPECT_EQ(pc_sound_take_played().size(), 100u);
    dsp_write(0xE1);
    EXPECT_EQ(inp(BASE + 0xA), 3);
    EXPECT_EQ(inp(BASE + 0xA), 2);
}

TEST_F(sound_blaster_test, a_dma_channel_that_stops_mid_block_starves_the_dsp)
{
    start_card(5);
    // Only the mode changes here; the address and count set by start_card still stand, as nothing
    // has been transferred yet.
    outp(0x0A, 1 | 4);
    outp(0x0B, 1 | 0x48);  // single transfer: the channel masks itself after 512 bytes
    outp(0x0A, 1);
    dsp_write(0x48);
    dsp_write(0xFF);
    dsp_write(0x03);  // blocks of 1,024 samples
    dsp_write(0x1C);
    pc_sound_take_played();
    pc_advance_time(100'000'000);
    // The DSP counts 1,024 samples to a block but gets only 512, so the block never ends and no
    // interrupt comes.
    EXPECT_TRUE(dma_offsets.empty());
    std::vector<std::uint8_t> played = pc_sound_take_played();
    ASSERT_EQ(played.size(), 512u);
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], static_cast<std::uint8_t>(i * 7)) << i;
}

TEST_F(sound_blaster_test, a_dma_buffer_at_the_end_of_its_page_wraps_to_the_page_start)
{
    start_card(5);
    std::uint8_t* page = pc_linear_ptr(0x20000, 0x10000);
    for (int i = 0; i < 16; ++i) {
        page[0xFFF0 + i] = static_cast<std::uint8_t>(0x80 + i);
        page[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    outp(0x0A, 1 | 4);
    outp(0x0C, 0);
    outp(0x0B, 1 | 0x48);
    // The start is offset 0xFFF0 in page 2, for 32 bytes. After 16 of them the 16-bit address goes
    // from 0xFFFF to 0 with no carry into the page, so reading goes on at 0x20000 and not at
    // 0x30000.
    outp(0x02, 0xF0);
    outp(0x02, 0xFF);
    outp(0x83, 0x02);
    outp(0x03, 31);
    outp(0x03, 0);
    outp(0x0A, 1);
    dsp_write(0x14);
    dsp_write(31);
    dsp_write(0);
    pc_sound_take_played();
    pc_advance_time(100'000'000);
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(static_cast<std::uint8_t>(0x80 + i));
    for (int i = 0; i < 16; ++i)
        expected.push_back(static_cast<std::uint8_t>(0x40 + i));
    EXPECT_EQ(pc_sound_take_played(), expected);
    EXPECT_EQ(dma_offsets.size(), 1u);
}
