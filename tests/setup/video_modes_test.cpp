// The video mode list from the PC's VESA BIOS, and the dialog.
#include "setup/config.h"
#include "setup/video_modes.h"
#include "setup_fixture.h"

namespace {

// One line per entry in list order, so a comparison checks the order as well as the texts.
std::string list_texts()
{
    std::string out;
    for (const vmode_entry& e : vmodes.list)
        out += vmode_item_text(e) + "\n";
    return out;
}

// Each test calls this once before anything else, since TearDown stops the machine in any case.
void with_card(const pc_card_config& card, const std::string& keys = "") { setup_start({card, keys}); }

// Each test starts the machine, which resets the program's records.
class SetupVideo : public ::testing::Test {
protected:
    void TearDown() override { setup_stop(); }
};

}  // namespace

TEST_F(SetupVideo, DefaultCardListsEveryUsableModeInOrder)
{
    with_card(pc_card_default());
    // The result is 1 when the list has VBE modes; with the VGA mode alone it is 0, as the next
    // test shows.
    EXPECT_EQ(vmode_build_list(), 1);
    EXPECT_TRUE(matches_golden("default_modes.txt", list_texts()));
    EXPECT_EQ(vmodes.list.front().kind, 0);
    EXPECT_EQ(vbe_version(), 0x200);
}

TEST_F(SetupVideo, VgaOnlyCardGivesTheVgaModeAndTheMessage)
{
    // The one Enter answers the message. The current R line names a mode this card lacks, and the
    // choice still comes out as 320 columns in 256 colours.
    with_card(pc_card_vga_only(), "tap Enter");
    EXPECT_EQ(vmode_build_list(), 0);
    setup_config.current_r_line = "R640x480x256 0\n";
    vmode_dialog();
    EXPECT_EQ(setup_config.chosen_video_mode.width, 320);
    EXPECT_EQ(setup_config.chosen_video_mode.colours, 256);
}

TEST_F(SetupVideo, BankedOnlyCardHasNoPageFlipping)
{
    with_card(pc_card_banked_only());
    EXPECT_EQ(vmode_build_list(), 1);
    for (const vmode_entry& e : vmodes.list) {
        EXPECT_EQ(e.page_flip, 0);
        // The VGA entry has kind 0 and stands first, so the linear check is for the VBE entries
        // and the first of those is at index 1.
        if (e.kind == 1) {
            EXPECT_EQ(e.linear, 0);
        }
    }
    EXPECT_EQ(vmode_item_text(vmodes.list[1]), "VBE 320x200 - 256 colors, bank switched");
}

TEST_F(SetupVideo, FiltersDuplicatesVersionsAndTheCurrentEntry)
{
    pc_card_config card;
    card.vbe_version = 0x110;
    // The modes are given out of order on purpose for the sorting: the list goes by size and then
    // by colours. The two 640x480 modes that stay each give a plain and a page flipped entry, so
    // with the VGA mode and 640x400 there are six.
    card.modes = {
        {0x110, 640, 480, 16, true, true, 3, false}, {0x101, 640, 480, 8, true, true, 3, false},
        {0x150, 640, 480, 8, true, true, 3, false},   // the same mode again: one entry
        {0x105, 1024, 768, 8, true, true, 1, false},  // too large
        {0x112, 640, 480, 24, true, true, 1, false},  // 24 bits: not listed
        {0x100, 640, 400, 8, false, true, 1, false},  // banked
    };
    with_card(card);
    // The version 0x110 is read back as 0x101, while the default card's 0x200 comes back
    // unchanged.
    EXPECT_EQ(vbe_version(), 0x101);
    setup_config.current_r_line = "R640x480x256 1\r\n";
    EXPECT_EQ(vmode_build_list(), 1);
    EXPECT_EQ(list_texts(), "VGA 320x200 - 256 colors\n"
                            "VBE 640x400 - 256 colors, bank switched\n"
                            "VBE 640x480 - 256 colors, linear framebuffer\n"
                            "VBE 640x480 - 256 colors, page flipped, linear framebuffer\n"
                            "VBE 640x480 - 65536 colors, linear framebuffer\n"
                            "VBE 640x480 - 65536 colors, page flipped, linear framebuffer\n");
    // The 1 at the end of the R line asks for page flipping, so the match is index 3 and not the
    // plain entry at 2. The line may end in a carriage return and a newline.
    EXPECT_EQ(vmodes.current, 3);
}

TEST_F(SetupVideo, VersionOneZeroCountsAsNoVbe)
{
    pc_card_config card = pc_card_default();
    card.vbe_version = 0x100;
    with_card(card);
    EXPECT_EQ(vbe_version(), 0);
    EXPECT_EQ(vmode_build_list(), 0);
}

TEST_F(SetupVideo, LinearAttributeWithoutABaseAddressIsBankSwitched)
{
    pc_card_config card = pc_card_default();
    // The modes still claim a linear framebuffer, but without an address for it each VBE entry has
    // to be listed as bank switched.
    card.lfb_physical = 0;
    with_card(card);
    EXPECT_EQ(vmode_build_list(), 1);
    for (const vmode_entry& e : vmodes.list) {
        if (e.kind == 1) {
            EXPECT_EQ(e.linear, 0);
        }
    }
}

TEST_F(SetupVideo, DialogSelectsAModeAndCancelKeepsTheCurrentOne)
{
    // The first dialog uses Down and Enter, the second both Escs. It opens on the entry of the R
    // line, and Down goes to the next one, the same mode with page flipping.
    with_card(pc_card_default(), "tap Down\ntap Enter\ntap Esc\ntap Esc");
    setup_config.current_r_line = "R640x480x65536 0\n";
    vmode_dialog();
    EXPECT_EQ(setup_config.chosen_video_mode.width, 640);
    EXPECT_EQ(setup_config.chosen_video_mode.colours, 65536);
    EXPECT_EQ(setup_config.chosen_video_mode.page_flip, 1);
    // Clearing the choice shows that the second result comes from the R line, with page flipping
    // 0, and is not left over from the first dialog.
    setup_config.chosen_video_mode = video_mode_choice{};
    vmode_dialog();
    EXPECT_EQ(setup_config.chosen_video_mode.width, 640);
    EXPECT_EQ(setup_config.chosen_video_mode.page_flip, 0);
}

TEST_F(SetupVideo, CancelWithAnRLineTheListLacksWritesTheVgaMode)
{
    with_card(pc_card_default(), "tap Esc\ntap Esc");
    // The configuration is read and written by a relative name, so the test works in a folder of
    // its own.
    temp_directory folder;
    write_file("vurda.cfg", "R1024x768x256 0\nL0\nM9\n");
    ASSERT_TRUE(setup_read_config());
    vmode_dialog();
    // A width of -1 means that no mode was chosen. Writing then puts the VGA mode in the R line,
    // and the L and M lines stay as they were read.
    EXPECT_EQ(setup_config.chosen_video_mode.width, -1);
    ASSERT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\nL0\nM9\n");
}
