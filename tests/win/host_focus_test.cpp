// The host's window losing and regaining the focus reaches the program as
// activation messages, and the title it sets reaches the host's window;
// the game's audio stream waits while another application is active.
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win32/system.h"
#include "platform/win32/window.h"
#include "tests/win/win_fixture.h"

namespace {

// A headless host whose focus and title the test sees.
class focus_host final : public host_backend {
public:
    bool has_focus = true;
    std::vector<std::string> titles;
    std::vector<bool> holds;

    bool next_scancode(uint64_t, uint8_t&) override { return false; }
    host_joystick joystick(uint64_t) override { return {}; }
    bool audio_open(int, int, host_audio_pull, void*) override { return false; }
    void audio_close() override {}
    uint64_t now_ns() override { return 0; }
    void sleep_until(uint64_t) override {}
    void pump() override {}
    bool focused() const override { return has_focus; }
    void set_title(const std::string& title) override { titles.push_back(title); }
    void audio_hold(bool held) override { holds.push_back(held); }
};

std::vector<uintptr_t> activations;

intptr_t record_proc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam)
{
    if (id == MSG_ACTIVATE_APP)
        activations.push_back(wparam);
    return win32_default_window_proc(window, id, wparam, lparam);
}

void dispatch_all()
{
    win32_message message;
    while (win32_peek_message(&message, true))
        win32_dispatch_message(&message);
}

TEST(HostFocus, FocusChangesBecomeActivationMessages)
{
    auto host = std::make_shared<focus_host>();
    win32_config config;
    config.host = host;
    win32_init(config);
    activations.clear();
    win32_window_class window_class;
    window_class.proc = record_proc;
    window_class.name = "FOCUS";
    ASSERT_TRUE(win32_register_class(window_class));
    win32_window* window =
        win32_create_window(0, "FOCUS", "Game", STYLE_POPUP | STYLE_VISIBLE, 0, 0, 640, 480, nullptr);
    dispatch_all();
    host->has_focus = false;
    dispatch_all();
    EXPECT_EQ(win32_get_foreground_window(), nullptr);
    host->has_focus = true;
    dispatch_all();
    EXPECT_EQ(win32_get_foreground_window(), window);
    EXPECT_EQ(activations, (std::vector<uintptr_t>{1, 0, 1}));
    win32_set_window_text(window, "(Paused) Game");
    EXPECT_EQ(host->titles, (std::vector<std::string>{"Game", "(Paused) Game"}));
    win32_shutdown();
}

// A movie's sound track is none of the game's sounds that a deactivation
// stops: the whole audio stream waits with the game, and goes on with it.
TEST(HostFocus, TheGamesAudioWaitsWhileAnotherApplicationIsActive)
{
    auto host = std::make_shared<focus_host>();
    win32_config config;
    config.host = host;
    win32_init(config);
    platform_win_reset();
    ASSERT_EQ(winvurda_init(nullptr, 0), 1);
    win_pump_messages();
    host->has_focus = false;
    win_pump_messages();
    host->has_focus = true;
    win_pump_messages();
    EXPECT_EQ(host->holds, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(host->titles.back(), "Zandaroth");
    platform_win_reset();
    win32_shutdown();
}

}  // namespace
