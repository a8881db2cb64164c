// The VGA card: DAC ports, BIOS and VESA mode sets, the BIOS teletype,
// mode information, bank switching, display start, and the card variants.
#include <cstring>
#include <vector>

#include "pc_fixture.h"

namespace {

// The tests drive the card as a DOS program would, through interrupt 10h, ports and emulated
// memory, then compare the results with the card's state, its memory and the last picture the host
// received. The helpers share one pattern: take a block of conventional memory, pass its segment
// to the BIOS, and read the answer at segment * 16. Each test calls start() itself before anything
// else, because the choice of card is an argument of start() and a test may start several cards in
// turn.
class video_test : public pc_test {
protected:
    // 4F01h for a mode into a fresh conventional-memory buffer.
    std::vector<std::uint8_t> mode_info(std::uint16_t mode, std::uint16_t* result = nullptr)
    {
        std::uint16_t segment = dos_block(256);
        pc_real_mode_regs regs = int10(0x4F01, 0, mode, 0, segment, 0);
        if (result)
            *result = ax(regs);
        // The bytes are copied into a vector, so the caller's result does not change when a later
        // BIOS call reuses conventional memory.
        const std::uint8_t* block = pc_linear_ptr(segment * 16u, 256);
        return std::vector<std::uint8_t>(block, block + 256);
    }
    static std::uint32_t get16(const std::vector<std::uint8_t>& b, int at)
    {
        // Low byte first: bytes 0x80, 0x02 give 0x0280, which is 640.
        return b[at] | (b[at + 1] << 8);
    }
    static std::uint32_t get32(const std::vector<std::uint8_t>& b, int at)
    {
        return get16(b, at) | (get16(b, at + 2) << 16);
    }

    // The modes the BIOS lists (4F00h with "VBE2").
    std::vector<std::uint16_t> listed_modes(std::uint16_t* version = nullptr)
    {
        std::uint16_t segment = dos_block(512);
        std::uint8_t* block = pc_linear_ptr(segment * 16u, 512);
        // The signature must be in the block before the call, and the BIOS answers by overwriting
        // it with "VESA". Both AX and that answer are checked, so a card without a VESA BIOS gives
        // an empty list and leaves the caller's version untouched.
        std::memcpy(block, "VBE2", 4);
        pc_real_mode_regs regs = int10(0x4F00, 0, 0, 0, segment, 0);
        std::vector<std::uint16_t> modes;
        if (ax(regs) != 0x004F || std::memcmp(block, "VESA", 4) != 0)
            return modes;
        if (version)
            *version = static_cast<std::uint16_t>(block[4] | (block[5] << 8));
        // A real-mode far pointer, offset in the low word and segment in the high one, which the
        // next step turns into segment * 16 + offset. The cast keeps a top byte of 0x80 or more,
        // as in segment 0xC000, from being shifted into the sign bit of an int.
        std::uint32_t far =
            block[14] | (block[15] << 8) | (block[16] << 16) | (static_cast<std::uint32_t>(block[17]) << 24);
        const std::uint8_t* list = pc_linear_ptr((far >> 16) * 16u + (far & 0xFFFF), 2);
        // The list ends at the word 0xFFFF. The test joins the two bytes with "or" so that a mode
        // with a single 0xFF byte, such as 0x01FF, does not end it early.
        for (int i = 0; list[i * 2] != 0xFF || list[i * 2 + 1] != 0xFF; ++i)
            modes.push_back(static_cast<std::uint16_t>(list[i * 2] | (list[i * 2 + 1] << 8)));
        return modes;
    }
};

}  // namespace

TEST_F(video_test, dac_is_written_and_read_through_its_ports)
{
    start();
    int10(0x0013);
    // The index is set once; every third write to the data port completes a red, green, blue entry
    // and moves on to the next, so six writes need no second index.
    outp(0x3C8, 5);
    for (std::uint8_t v : {10, 20, 0xFF, 1, 2, 3})
        outp(0x3C9, v);  // entries 5 and 6
    outp(0x3C7, 5);
    EXPECT_EQ(inp(0x3C7) & 3, 3);
    std::vector<std::uint8_t> read;
    for (int i = 0; i < 6; ++i)
        read.push_back(inp(0x3C9));
    EXPECT_EQ(read, (std::vector<std::uint8_t>{10, 20, 63, 1, 2, 3}));  // a 6-bit DAC

    // Switched to 8 bits, the entries keep their colour and take 8-bit values.
    pc_real_mode_regs regs = int10(0x4F08, 0x0800);
    EXPECT_EQ(ax(regs), 0x004F);
    EXPECT_EQ((regs.ebx >> 8) & 0xFF, 8u);
    // 10 on the 6-bit scale becomes 40 on the 8-bit one, so the stored entry itself is rescaled by
    // the switch.
    EXPECT_EQ(pc_video_get_state().dac[5][0], 40);
    outp(0x3C8, 7);
    for (std::uint8_t v : {0xFF, 0x80, 0x01})
        outp(0x3C9, v);
    EXPECT_EQ(pc_video_get_state().dac[7][0], 0xFF);

    // 4F09h takes {blue, green, red, 0} entries.
    std::uint16_t segment = dos_block(8);
    std::uint8_t* table = pc_linear_ptr(segment * 16u, 8);
    const std::uint8_t entries[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    std::memcpy(table, entries, 8);
    EXPECT_EQ(ax(int10(0x4F09, 0x0000, 2, 254, segment, 0)), 0x004F);
    pc_video_state state = pc_video_get_state();
    // The table has blue first and the DAC state red first: entry 254 takes its red from the third
    // byte, 3, and entry 255 its blue from the fifth, 4.
    EXPECT_EQ(state.dac[254][0], 3);
    EXPECT_EQ(state.dac[255][2], 4);
    EXPECT_EQ(ax(int10(0x4F09, 0x0000, 2, 255, segment, 0)), 0x014F);  // past entry 255
}

TEST_F(video_test, mode_13h_and_text_mode_through_int_10h)
{
    start();
    int10(0x0013);
    pc_video_state state = pc_video_get_state();
    EXPECT_EQ(state.mode, 0x13);
    EXPECT_EQ(state.width, 320);
    EXPECT_EQ(state.height, 200);
    EXPECT_EQ(ax(int10(0x0F00)) & 0xFF, 0x13);
    std::uint8_t* screen = pc_linear_ptr(0xA0000, 64000);
    ASSERT_NE(screen, nullptr);
    screen[321] = 4;  // pixel (1, 1): colour 4 is the BIOS's red
    pc_video_present();
    const host_rgb_image& frame = pc_host().last_frame();
    ASSERT_EQ(frame.width, 320);
    // The frame holds three bytes per pixel. The BIOS's red is 42 of 63 in the DAC, and the host
    // gets it widened to 8 bits: 42 * 4 + 42 / 16 = 170, or 0xAA.
    EXPECT_EQ(frame.rgb[(320 + 1) * 3], 0xAA);
    EXPECT_EQ(frame.rgb[(320 + 1) * 3 + 1], 0);

    int10(0x0003);
    std::uint8_t* text = pc_linear_ptr(0xB8000, 4000);
    EXPECT_EQ(text[0], 0x20);
    EXPECT_EQ(text[1], 0x07);
    // Each cell is a character byte and an attribute byte, so cell 81 is row 1, column 1.
    text[2 * 81] = 'X';
    int10(0x0200, 0, 0, 0x0102);  // cursor to row 1, column 2
    pc_video_present();
    const host_text_screen& shown = pc_host().last_text();
    EXPECT_EQ(shown.cells[2 * 81], 'X');
    EXPECT_EQ(shown.cursor_row, 1);
    EXPECT_EQ(shown.cursor_column, 2);
    EXPECT_EQ(int10(0x0300).edx & 0xFFFF, 0x0102u);
}

// The teletype output writes as DOS writes its console: each character
// under the cursor, carriage return and line feed, backspace, a line
// longer than the screen wrapped at column 80, and from the last row the
// screen scrolls up, the new row blank in the attribute under the cursor.
TEST_F(video_test, teletype_output_writes_at_the_cursor_and_scrolls)
{
    start();
    int10(0x0003);
    const std::uint8_t* text = pc_linear_ptr(0xB8000, 4000);
    // The character travels in AL beside function 0Eh in AH. The inner cast stops a negative char
    // from extending its sign over AH.
    auto type = [](const std::string& characters) {
        for (char c : characters)
            int10(static_cast<std::uint16_t>(0x0E00 | static_cast<std::uint8_t>(c)));
    };
    // Reads the character bytes only and drops trailing spaces. On a blank row find_last_not_of
    // gives npos, npos + 1 wraps to 0, and the result is an empty string.
    auto row = [&](int number) {
        std::string line;
        for (int column = 0; column < 80; ++column)
            line += static_cast<char>(text[160 * number + 2 * column]);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    };
    auto cursor = [] { return int10(0x0300).edx & 0xFFFF; };
    type("Joystick\r\nab\bc\r\n" + std::string(85, 'x'));
    EXPECT_EQ(row(0), "Joystick");
    EXPECT_EQ(row(1), "ac");
    EXPECT_EQ(row(2), std::string(80, 'x'));
    EXPECT_EQ(row(3), "xxxxx");
    EXPECT_EQ(cursor(), 0x0305u);  // row 3, column 5

    // Gives only the first cell of the last row a different attribute. After "last\r" the cursor
    // is back on that cell, so the line feed must fill the whole new row with 0x1E; column 1 is
    // checked below for that reason.
    pc_linear_ptr(0xB8000)[160 * 24 + 1] = 0x1E;
    int10(0x0200, 0, 0, 0x1800);  // row 24, column 0
    type("last\r\n");
    EXPECT_EQ(row(0), "ac");
    EXPECT_EQ(row(23), "last");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(text[160 * 24 + 1], 0x1E);
    EXPECT_EQ(text[160 * 24 + 3], 0x1E);
    EXPECT_EQ(cursor(), 0x1800u);
}

TEST_F(video_test, start_up_text_screen_shows_once_a_program_writes_it)
{
    start();
    pc_advance_time(20'000'000);
    EXPECT_EQ(pc_host().last_text().cells[0], 0);  // still the host terminal's own
    pc_linear_ptr(0xB8000)[0] = 'Z';
    pc_advance_time(20'000'000);
    EXPECT_EQ(pc_host().last_text().cells[0], 'Z');
    // The program wrote only the character byte, so the 0x07 comes from the start-up screen that
    // was already in text memory.
    EXPECT_EQ(pc_host().last_text().cells[1], 0x07);
}

TEST_F(video_test, mode_information_describes_each_mode)
{
    start();
    struct {
        std::uint16_t mode;
        std::uint32_t width, height, bits, model, bytes_per_line, pages;
        std::uint8_t masks[6];  // red size/position, green, blue
    } cases[] = {
        {0x101, 640, 480, 8, 4, 640, 12, {0, 0, 0, 0, 0, 0}},
        {0x110, 640, 480, 15, 6, 1280, 5, {5, 10, 5, 5, 5, 0}},
        {0x111, 640, 480, 16, 6, 1280, 5, {5, 11, 6, 5, 5, 0}},
        {0x150, 320, 200, 8, 4, 320, 64, {0, 0, 0, 0, 0, 0}},
        {0x114, 800, 600, 16, 6, 1600, 3, {5, 11, 6, 5, 5, 0}},
    };
    for (const auto& c : cases) {
        std::uint16_t result = 0;
        std::vector<std::uint8_t> info = mode_info(c.mode, &result);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(result, 0x004F);
        EXPECT_EQ(get16(info, 0),
                  0x009Fu);  // supported, optional info, BIOS output, colour, graphics, linear
        EXPECT_EQ(get16(info, 4), 64u);
        EXPECT_EQ(get16(info, 8), 0xA000u);
        EXPECT_EQ(get16(info, 16), c.bytes_per_line);
        EXPECT_EQ(get16(info, 18), c.width);
        EXPECT_EQ(get16(info, 20), c.height);
        EXPECT_EQ(info[25], c.bits);
        EXPECT_EQ(info[27], c.model);
        // Pages beyond the first that fit in 4 MB. For 0x101, 4,194,304 / (640 * 480) is 13 whole
        // pages, so 12; for 0x114, 4,194,304 / (1600 * 600) is 4, so 3.
        EXPECT_EQ(info[29], c.pages);
        EXPECT_EQ(0, std::memcmp(&info[31], c.masks, 6));
        EXPECT_EQ(get32(info, 40), 0xE0000000u);
    }
    std::uint16_t result = 0;
    mode_info(0x105, &result);
    EXPECT_EQ(result, 0x014F);
}

TEST_F(video_test, card_options_shape_what_the_bios_reports)
{
    pc_card_config card = pc_card_default();
    card.vbe_version = 0x110;
    card.optional_info = false;
    card.dac_switchable = false;
    card.modes[0].refuses_set = true;
    card.modes[1].image_pages = 1;
    start(card);
    std::uint16_t version = 0;
    // The mode that refuses to be set is still listed, so a program learns of the refusal only
    // from 4F02h.
    EXPECT_EQ(listed_modes(&version).size(), 21u);
    EXPECT_EQ(version, 0x110);
    std::vector<std::uint8_t> info = mode_info(card.modes[1].number);
    EXPECT_EQ(info[0] & 0x02, 0);          // no optional information
    EXPECT_EQ(get16(info, 18), 0u);        // so no resolution either
    EXPECT_EQ(get16(info, 16), 320u * 2);  // the window fields are there
    EXPECT_EQ(ax(int10(0x4F02, card.modes[0].number)), 0x014F);
    EXPECT_EQ(ax(int10(0x4F02, card.modes[1].number)), 0x004F);
    EXPECT_EQ(ax(int10(0x4F08, 0x0800)), 0x014F);
    EXPECT_EQ(ax(int10(0x4F09, 0, 1, 0, dos_block(4), 0)), 0x014F);  // VBE 1.x: no 4F09h

    card = pc_card_default();
    card.modes[1].image_pages = 1;
    start(card);
    EXPECT_EQ(mode_info(card.modes[1].number)[29], 1);
}

TEST_F(video_test, mode_lists_of_the_card_variants)
{
    struct {
        pc_card_config card;
        std::size_t modes;
        bool linear_set_works;
    } cases[] = {
        {pc_card_default(), 21, true},
        {pc_card_banked_only(), 21, false},
        {pc_card_vga_only(), 0, false},
    };
    for (const auto& c : cases) {
        start(c.card);
        std::uint16_t version = 0;
        std::vector<std::uint16_t> modes = listed_modes(&version);
        ASSERT_EQ(modes.size(), c.modes);
        // Bit 14 of the mode number asks for the linear frame buffer. The banked card refuses it,
        // and the plain VGA leaves AX at 0x4F02, which also counts as not working.
        EXPECT_EQ(ax(int10(0x4F02, 0x4111)) == 0x004F, c.linear_set_works);
        if (c.modes == 0) {
            EXPECT_EQ(ax(int10(0x4F02, 0x0111)), 0x4F02);  // no VESA BIOS: AX unchanged
            int10(0x0013);
            EXPECT_EQ(pc_video_get_state().mode, 0x13);
            continue;
        }
        EXPECT_EQ(version, 0x200);
        std::vector<std::uint8_t> info = mode_info(0x111);
        EXPECT_EQ((info[0] & 0x80) != 0, c.linear_set_works);
        EXPECT_EQ(ax(int10(0x4F02, 0x0111)), 0x004F);  // banked works on both
        EXPECT_EQ(pc_video_get_state().mode, 0x111);
    }
}

TEST_F(video_test, bank_switching_moves_the_window_over_video_memory)
{
    start(pc_card_banked_only());
    ASSERT_EQ(ax(int10(0x4F02, 0x0101)), 0x004F);
    std::uint8_t* window = pc_linear_ptr(0xA0000, 0x10000);
    window[0] = 1;
    window[0xFFFF] = 3;
    ASSERT_EQ(ax(int10(0x4F05, 0x0000, 0, 1)), 0x004F);
    // The pointer taken before the switch stays in use: the same address now shows bank 1, which
    // is still blank, instead of the 1 written to bank 0.
    EXPECT_EQ(window[0], 0);
    window[0] = 2;
    EXPECT_EQ(ax(int10(0x4F05, 0x0001, 0, 1)), 0x004F);  // window B: nothing to move
    // BH = 1 asks for the position instead of setting it. The answer 1 also shows that the call
    // for window B left window A alone.
    pc_real_mode_regs regs = int10(0x4F05, 0x0100);
    EXPECT_EQ(regs.edx & 0xFFFF, 1u);
    EXPECT_EQ(ax(int10(0x4F05, 0x0000, 0, 0)), 0x004F);
    EXPECT_EQ(window[0], 1);
    const std::uint8_t* memory = pc_video_memory();
    EXPECT_EQ(memory[0xFFFF], 3);
    EXPECT_EQ(memory[0x10000], 2);
    EXPECT_EQ(ax(int10(0x4F05, 0x0000, 0, 64)), 0x014F);  // past the end of 4 MB

    // Line 102 of 640 bytes starts in bank 0 and ends in bank 1; the
    // presented frame shows both halves.
    std::memset(window + 102 * 640, 9, 0x10000 - 102 * 640);
    int10(0x4F05, 0x0000, 0, 1);
    std::memset(window, 9, 102 * 640 + 640 - 0x10000);
    pc_video_present();
    const host_rgb_image& frame = pc_host().last_frame();
    const std::uint8_t blue_bright = pc_video_get_state().dac[9][2];
    EXPECT_EQ(blue_bright, 63);
    for (int x : {0, 255, 256, 639})
        EXPECT_EQ(frame.rgb[(102 * 640 + x) * 3 + 2], 0xFF) << x;
}

TEST_F(video_test, linear_frame_buffer_and_display_start_flip_pages)
{
    start();
    ASSERT_EQ(ax(int10(0x4F02, 0x4101)), 0x004F);
    EXPECT_EQ(ax(int10(0x4F05, 0x0000, 0, 1)), 0x034F);  // no window in a linear mode
    std::uint32_t linear = 0;
    ASSERT_TRUE(pc_dpmi_map_physical(0xE0000000u, (4u << 20) - 1, linear));
    std::uint8_t* pages = pc_linear_ptr(linear, 3 * 640 * 480);
    ASSERT_NE(pages, nullptr);
    // A range one byte longer than the mapped 4 MB gives null as a whole; it is not shortened to
    // fit.
    EXPECT_EQ(pc_linear_ptr(linear, (4u << 20) + 1), nullptr);
    std::uint32_t unused = 0;
    EXPECT_FALSE(pc_dpmi_map_physical(0xD0000000u, 4096, unused));
    std::memset(pages, 1, 640 * 480);
    std::memset(pages + 640 * 480, 2, 640 * 480);

    pc_video_present();
    EXPECT_EQ(pc_host().last_frame().rgb[2], 0xAA);  // colour 1: blue

    // Show page 1 during the retrace: the machine's time moves to it.
    ASSERT_EQ(ax(int10(0x4F07, 0x0080, 0, 480)), 0x004F);
    EXPECT_EQ(inp(0x3DA) & 0x08, 0x08);
    EXPECT_EQ(pc_video_get_state().display_start, 640u * 480u);
    // No pc_video_present() comes before this check: reaching the retrace has already sent the new
    // page to the host.
    EXPECT_EQ(pc_host().last_frame().rgb[1], 0xAA);  // colour 2: green
    pc_real_mode_regs regs = int10(0x4F07, 0x0001);
    EXPECT_EQ(regs.edx & 0xFFFF, 480u);
    EXPECT_EQ(ax(int10(0x4F07, 0x0000, 0, 7000)), 0x014F);  // beyond video memory

    EXPECT_EQ(ax(int10(0x4F03)), 0x004F);
    EXPECT_EQ(int10(0x4F03).ebx & 0xFFFF, 0x4101u);
}

TEST_F(video_test, conventional_memory_blocks_are_first_fit_and_bounded)
{
    start();
    std::uint16_t a = 0, b = 0, c = 0, selector = 0;
    ASSERT_TRUE(pc_dpmi_allocate_dos_memory(64, a, selector));
    ASSERT_TRUE(pc_dpmi_allocate_dos_memory(32, b, selector));
    // Sizes and segments both count 16-byte paragraphs, so the second block starts exactly 64
    // above the first, with no gap between them.
    EXPECT_EQ(b, a + 64);
    EXPECT_TRUE(pc_dpmi_free_dos_memory(a));
    ASSERT_TRUE(pc_dpmi_allocate_dos_memory(16, c, selector));
    // The 16 paragraphs go into the hole that the freed block left below b, not after b.
    EXPECT_EQ(c, a);
    EXPECT_FALSE(pc_dpmi_allocate_dos_memory(0x9000, c, selector));
    EXPECT_FALSE(pc_dpmi_free_dos_memory(0x1234));
}
