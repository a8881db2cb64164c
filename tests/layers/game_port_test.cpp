// The game port's one-shots, counted in port reads against machine time
// (1 us per access): 24.2 us + 11 ns per ohm of the stick's position.
#include "pc_fixture.h"

namespace {

// The loop counts are the reads that found an axis bit still set, so at 1 us per access they are
// roughly the one-shot's time in microseconds.
struct port_reading {
    int x_loops = 0, y_loops = 0;
    std::uint8_t buttons = 0;
};

port_reading read_port()
{
    port_reading r;
    // The write starts both one-shots; the reads below then watch bits 0 and 1 until they drop.
    outp(0x201, 0xFF);
    // The limit ends the loop when an axis bit never drops, which leaves that axis at 0xFFFF.
    for (int loops = 0; loops < 0xFFFF; ++loops) {
        std::uint8_t v = inp(0x201);
        r.buttons = static_cast<std::uint8_t>(v >> 4);
        if (v & 1)
            ++r.x_loops;
        if (v & 2)
            ++r.y_loops;
        if ((v & 3) == 0)
            break;
    }
    return r;
}

class game_port_test : public pc_test {};

}  // namespace

TEST_F(game_port_test, axis_time_follows_the_stick_position)
{
    // The ends of the range stand for 0 and 100,000 ohms: 24.2 us and 24.2 + 1100 = 1124.2 us,
    // with 574.2 us at the centre. A pressed button reads as 0, so buttons 3 gives 0xF without its
    // two low bits, 0xC.
    struct {
        int x, y;
        unsigned buttons;
        int x_loops, y_loops;
        std::uint8_t button_bits;
    } cases[] = {
        {-32768, 32767, 0, 24, 1124, 0xF},
        {0, 0, 1, 574, 574, 0xE},
        {32767, -32768, 3, 1124, 24, 0xC},
    };
    for (const auto& c : cases) {
        start(pc_card_default(), "", host_joystick{true, c.x, c.y, c.buttons});
        port_reading r = read_port();
        EXPECT_NEAR(r.x_loops, c.x_loops, 2) << c.x;
        EXPECT_NEAR(r.y_loops, c.y_loops, 2) << c.y;
        EXPECT_EQ(r.buttons, c.button_bits);
    }
}

TEST_F(game_port_test, without_a_joystick_the_axes_never_end)
{
    start();
    port_reading r = read_port();
    EXPECT_EQ(r.x_loops, 0xFFFF);
    EXPECT_EQ(r.buttons, 0xF);
}

TEST_F(game_port_test, scripted_moves_and_the_test_hook_replace_the_stick)
{
    start(pc_card_default(), "10 joy 32767 0 2\n", host_joystick{true, -32768, 0, 0});
    EXPECT_NEAR(read_port().x_loops, 24, 2);
    // Ten milliseconds bring the machine past the script's line at 10 ms; the first reading took
    // well under one.
    pc_advance_time(10'000'000);
    port_reading r = read_port();
    EXPECT_NEAR(r.x_loops, 1124, 2);
    EXPECT_EQ(r.buttons, 0xD);
    pc_set_joystick({true, 0, 0, 0});
    EXPECT_NEAR(read_port().x_loops, 574, 2);
}
