// Why the emulator ends, where its user looks: in a window the reason
// stays on the PC's text screen until a key (or a quit request), at its
// start and when a cold reset finds its image gone, broken between words
// where it is longer than a row. Standard error says it too.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emulator/emu_main.h"
#include "emulator/os/host_device.h"
#include "host/host.h"
#include "platform/pc/bios_calls.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/end_screen.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/support/test_files.h"
#include "tests/support/window_host.h"

namespace {

constexpr std::uint64_t SECOND = 1'000'000'000u;

// A window that shows the text screen, on a virtual clock. At `esc_at`
// (0: never) it takes the RAM image away and types Esc, the cold reset;
// at `enter_at` it types Enter. With `quit` the user has asked the
// program to end.
class text_window_host final : public window_host_base {
public:
    text_window_host(std::uint64_t esc_at, std::uint64_t enter_at, bool quit)
        : esc_at_(esc_at), enter_at_(enter_at), quit_(quit)
    {
    }
    bool next_scancode(std::uint64_t now, std::uint8_t& code) override
    {
        if (esc_at_ != 0 && typed_ < 2 && now >= esc_at_) {
            if (typed_ == 0)
                std::filesystem::remove("m.bin");
            code = typed_++ == 0 ? 0x01 : 0x81;
            return true;
        }
        if (typed_ < 4 && now >= enter_at_) {
            typed_ = std::max(typed_, 2);
            code = typed_++ == 2 ? 0x1C : 0x9C;
            return true;
        }
        return false;
    }
    bool quit_requested() const override { return quit_; }

private:
    std::uint64_t esc_at_, enter_at_;
    bool quit_;
    int typed_ = 0;
};

// The rows of the last text screen shown, without their trailing blanks.
std::string text_row(const host_text_screen& screen, int row)
{
    std::string text;
    for (int column = 0; column < HOST_TEXT_COLUMNS; ++column)
        text += char(screen.cells[size_t((row * HOST_TEXT_COLUMNS + column) * 2)]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

TEST(EndScreen, TheReasonStaysInTheWindowUntilAKey)
{
    const struct {
        const char* what;
        bool images;           // os.obj and m.bin in the folder
        std::uint64_t esc_at;  // the cold reset that finds m.bin gone
        std::uint64_t enter_at;
        bool quit;  // the user has asked the program to end
        int row;    // where the reason shows (below the start's line)
        const char* reason;
    } ends[] = {
        {"no images at the start", false, 0, 5 * SECOND, false, 2, "Cannot open the OS image os.obj."},
        {"no images, a quit asked", false, 0, 5 * SECOND, true, 2, "Cannot open the OS image os.obj."},
        {"a cold reset without its image", true, 5 * SECOND, 10 * SECOND, false, 0,
         "Cannot open the RAM image m.bin."},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        temp_directory folder;
        current_folder inside(folder.path());
        if (end.images) {
            std::filesystem::copy_file(EMU_DATA_DIR "/os.obj", "os.obj");
            std::filesystem::copy_file(EMU_DATA_DIR "/m.bin", "m.bin");
        }
        pc_machine_config config = pc_machine_config_from_environment();
        auto host = std::make_shared<text_window_host>(end.esc_at, end.enter_at, end.quit);
        config.host = host;
        pc_machine_init(config);
        testing::internal::CaptureStderr();
        const int status = emu::emu_main();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, std::string(end.reason) + "\n");
        // Shown until the key; asked to end, it waits for none.
        if (end.quit) {
            EXPECT_LT(host->now_ns(), end.enter_at);
        } else {
            EXPECT_EQ(text_row(host->last_text(), end.row), end.reason);
            EXPECT_GE(host->now_ns(), end.enter_at);
        }
        emu::hdev_reset();
    }
}

// The refusal of a folder vantu cannot write, as its start shows it: a
// row longer than the screen's breaks between words, never inside one;
// a path longer than a row starts a row of its own and is cut into rows
// of 79 columns. No row fills the screen's 80 columns: its line end
// would leave an empty row.
TEST(EndScreen, ALongRefusalBreaksBetweenWords)
{
    const std::string long_path = "/home/player/" + std::string(70, 'p');
    const std::string path_80 = "/home/" + std::string(74, 'q');
    const std::string path_79 = path_80.substr(0, 79);
    const std::string path_160 = "/home/" + std::string(154, 'r');
    const std::string words_79 = std::string(39, 'x') + " " + std::string(39, 'y');
    const std::string words_80 = std::string(40, 'x') + " " + std::string(39, 'y');
    const struct {
        const char* what;
        std::string message;
        std::vector<std::string> rows;
    } refusals[] = {
        {"a row and a word",
         "Cannot keep the game's files in the folder '/home/player/.local/share/vurda': Permission denied",
         {"Cannot keep the game's files in the folder '/home/player/.local/share/vurda':",
          "Permission denied"}},
        {"a path longer than a row",
         "Cannot keep the game's files in the folder '" + long_path + "': Permission denied",
         {"Cannot keep the game's files in the folder", ("'" + long_path + "':").substr(0, 79),
          ("'" + long_path + "':").substr(79), "Permission denied"}},
        {"a path of exactly 80 columns",
         "Cannot open " + path_80 + " now",
         {"Cannot open", path_80.substr(0, 79), path_80.substr(79), "now"}},
        {"a path of exactly 79 columns", "Cannot open " + path_79 + " now", {"Cannot open", path_79, "now"}},
        {"a path of two rows and more",
         path_160 + " now",
         {path_160.substr(0, 79), path_160.substr(79, 79), path_160.substr(158), "now"}},
        {"words of exactly 79 columns", words_79 + " now", {words_79, "now"}},
        {"words of exactly 80 columns", words_80, {std::string(40, 'x'), std::string(39, 'y')}},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        pc_machine_config config = pc_machine_config_from_environment();
        auto host = std::make_shared<text_window_host>(0, 5 * SECOND, false);
        config.host = host;
        pc_machine_init(config);
        pc_end_screen_show(refusal.message);
        EXPECT_GE(host->now_ns(), 5 * SECOND);
        for (std::size_t row = 0; row < refusal.rows.size(); ++row)
            EXPECT_EQ(text_row(host->last_text(), int(row)), refusal.rows[row]) << "row " << row;
        EXPECT_EQ(text_row(host->last_text(), int(refusal.rows.size())), "");
    }
}

// The end screen comes after a program in any mode: a graphics mode (VGA
// or VESA) gives way to the text mode, its screen cleared; on the text
// screen the message follows what is there.
TEST(EndScreen, AGraphicsModeGivesWayToTheTextMode)
{
    const struct {
        const char* what;
        int mode;  // set before the end; 0x100 and above through the VESA BIOS
        std::vector<std::string> rows;
    } ends[] = {
        {"mode 13h", 0x13, {"Cannot open the RAM image m.bin.", ""}},
        {"a VESA mode", 0x101, {"Cannot open the RAM image m.bin.", ""}},
        {"the text mode", 0x03, {"Before the end", "Cannot open the RAM image m.bin.", ""}},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        pc_machine_config config = pc_machine_config_from_environment();
        auto host = std::make_shared<text_window_host>(0, 5 * SECOND, false);
        config.host = host;
        pc_machine_init(config);
        bios_set_video_mode(BIOS_TEXT_MODE);
        bios_write_console("Before the end\n");
        if (end.mode >= 0x100) {
            pc_real_mode_regs regs;
            regs.eax = 0x4F02;
            regs.ebx = std::uint32_t(end.mode);
            pc_dpmi_real_mode_interrupt(0x10, regs);
        } else if (end.mode != BIOS_TEXT_MODE) {
            bios_set_video_mode(end.mode);
        }
        ASSERT_EQ(pc_video_get_state().mode, end.mode);
        pc_end_screen_show("Cannot open the RAM image m.bin.");
        const pc_video_state card = pc_video_get_state();
        EXPECT_EQ(card.mode, BIOS_TEXT_MODE);
        EXPECT_FALSE(card.graphics);
        EXPECT_EQ(card.width, 80);
        EXPECT_EQ(card.height, 25);
        for (std::size_t row = 0; row < end.rows.size(); ++row)
            EXPECT_EQ(text_row(host->last_text(), int(row)), end.rows[row]) << "row " << row;
        EXPECT_GE(host->now_ns(), 5 * SECOND);
    }
}
