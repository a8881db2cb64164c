// Scan codes from the key script travel through the keyboard controller
// to the IRQ1 handler (port 60h) or into the BIOS keyboard buffer.
#include <vector>

#include "host/key_names.h"
#include "pc_fixture.h"

namespace {

// Feeds scan codes to the emulated PC and checks what comes out, either at a test handler on
// interrupt 9 or through BIOS int 16h. The handler records its bytes in the global `received`, and
// `acknowledge` decides whether it ends the interrupt itself; the fixture resets both before each
// test. A test must call `start` before it touches ports or vectors.
struct received_byte {
    std::uint8_t byte;
    std::uint64_t time_ns;
    bool status_full;
};
std::vector<received_byte> received;
bool acknowledge = true;

void keyboard_irq()
{
    // The status is read before port 60h, because taking the byte clears bit 0 again.
    bool full = (inp(0x64) & 1) != 0;
    std::uint8_t byte = inp(0x60);
    received.push_back({byte, pc_time_ns(), full});
    if (acknowledge)
        outp(0x20, 0x20);
}

class keyboard_test : public pc_test {
protected:
    void SetUp() override
    {
        received.clear();
        acknowledge = true;
    }
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out;
        for (const received_byte& r : received)
            out.push_back(r.byte);
        return out;
    }
};

}  // namespace

TEST_F(keyboard_test, script_reaches_irq1_handler_through_port_60h_at_its_times)
{
    start(pc_card_default(), "10 tap A\n20 down Left\n+10 up Left\n40 bytes e0 1d\n");
    pc_interrupt_handler bios = pc_get_vector(9);
    pc_set_vector(9, &keyboard_irq);
    pc_advance_time(5'000'000);
    EXPECT_TRUE(received.empty());
    // The clock now stands at 50 ms, past the last event at 40 ms; `+10` counts from the event
    // before it, so Left goes up at 30 ms.
    pc_advance_time(45'000'000);
    EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{0x1E, 0x9E, 0xE0, 0x4B, 0xE0, 0xCB, 0xE0, 0x1D}));
    EXPECT_GE(received[0].time_ns, 10'000'000u);
    EXPECT_GE(received[2].time_ns, 20'000'000u);
    EXPECT_GE(received[4].time_ns, 30'000'000u);
    for (const received_byte& r : received)
        EXPECT_TRUE(r.status_full);
    EXPECT_EQ(inp(0x64) & 1, 0);
    pc_set_vector(9, bios);
}

TEST_F(keyboard_test, next_byte_waits_for_the_acknowledge_enabled_interrupts_and_the_mask)
{
    start();
    pc_set_vector(9, &keyboard_irq);
    acknowledge = false;
    const std::uint8_t typed[] = {0x1E, 0x9E};
    pc_feed_scancodes(typed);
    pc_poll();
    EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{0x1E}));
    outp(0x20, 0x20);  // end of interrupt: the second byte follows
    EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{0x1E, 0x9E}));

    acknowledge = true;
    // Ends the interrupt of the second byte, which the handler left open; otherwise 0x39 would be
    // held back by that and not by the disabled interrupts.
    outp(0x20, 0x20);
    pc_disable_interrupts();
    pc_feed_scancode(0x39);
    pc_poll();
    EXPECT_EQ(received.size(), 2u);
    pc_enable_interrupts();
    EXPECT_EQ(bytes().back(), 0x39);

    outp(0x21, 0x02);  // IRQ1 masked at the interrupt controller
    pc_feed_scancode(0xB9);
    pc_advance_time(1'000'000);
    EXPECT_EQ(received.size(), 3u);
    outp(0x21, 0x00);
    EXPECT_EQ(bytes().back(), 0xB9);
}

TEST_F(keyboard_test, bios_keyboard_buffer_gives_characters_and_extended_keys)
{
    // The grace of one second lets the last read below give up; by default it would wait for ever.
    start(pc_card_default(),
          "5 tap A\n6 down LShift\n7 tap B\n8 tap Tab\n9 up LShift\n10 tap Left\n11 tap Left\n", {},
          1'000'000'000);
    pc_real_mode_regs regs;
    regs.eax = 0x0100;
    ASSERT_TRUE(pc_dpmi_real_mode_interrupt(0x16, regs));
    EXPECT_TRUE(regs.flags & PC_FLAG_ZERO);  // nothing typed yet

    // AH picks the BIOS read, and the answer holds the scan code above the character: 0x1E61 is
    // A's code 0x1E with 'a'. The two Left taps differ only by function, 0x4BE0 for AH=10h and
    // 0x4B00 for AH=00h.
    struct {
        std::uint16_t ax, expected;
    } reads[] = {{0x0000, 0x1E61}, {0x0000, 0x3042}, {0x0000, 0x0F00}, {0x1000, 0x4BE0}, {0x0000, 0x4B00}};
    for (const auto& read : reads) {
        pc_real_mode_regs r;
        r.eax = read.ax;
        ASSERT_TRUE(pc_dpmi_real_mode_interrupt(0x16, r));
        EXPECT_EQ(r.eax & 0xFFFF, read.expected);
    }
    // The five reads took every key, so a sixth ends the program; the death test runs it in a
    // child process.
    EXPECT_EXIT(
        {
            pc_real_mode_regs r;
            pc_dpmi_real_mode_interrupt(0x16, r);
        },
        ::testing::ExitedWithCode(3), "no key is left to come");
}

// What a terminal sends is typed on the PC's keyboard: every printable
// character comes out of the BIOS as itself (the monitor's commands
// include '?', ':' and '<', which take Shift).
TEST_F(keyboard_test, every_printable_character_types_through_the_key_map)
{
    start(pc_card_default(), "");
    for (unsigned char c = ' '; c <= '~'; ++c) {
        std::vector<std::uint8_t> codes;
        ASSERT_TRUE(host_type_ascii(c, codes)) << c;
        pc_feed_scancodes(codes);
        // Reading each character before the next is fed keeps the keyboard buffer from filling up.
        pc_real_mode_regs r;
        r.eax = 0x0000;
        ASSERT_TRUE(pc_dpmi_real_mode_interrupt(0x16, r));
        EXPECT_EQ(static_cast<char>(r.eax & 0xFF), static_cast<char>(c)) << "typing '" << c << "'";
    }
    std::vector<std::uint8_t> none;
    EXPECT_FALSE(host_type_ascii(0x80, none));
    EXPECT_TRUE(none.empty());
}
