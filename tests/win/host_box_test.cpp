// Message boxes reach the host's box in its character set; where the host
// shows none, they go to standard error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/desktop.h"
#include "platform/win32/system.h"

namespace {

// A headless host that shows boxes, or none, and keeps what it was given.
class box_host final : public host_backend {
public:
    explicit box_host(bool shows) : shows_(shows) {}
    std::vector<std::string> shown;  // "caption|text"

    bool next_scancode(uint64_t, uint8_t&) override { return false; }
    host_joystick joystick(uint64_t) override { return {}; }
    bool audio_open(int, int, host_audio_pull, void*) override { return false; }
    void audio_close() override {}
    uint64_t now_ns() override { return 0; }
    void sleep_until(uint64_t) override {}
    void pump() override {}
    bool message_box(const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + "|" + text);
        return shows_;
    }

private:
    bool shows_;
};

TEST(HostBox, BoxesGoToTheHostOrElseToStandardError)
{
    // "Zandaroth" and "Gr\xFC\xDF" in the Windows character set (Latin-1).
    const struct {
        bool host_shows;
        const char* on_stderr;
    } cases[] = {
        {true, ""},
        {false, "[Zandaroth] Gr\xC3\xBC\xC3\x9F\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host_shows ? "shown" : "not shown");
        auto host = std::make_shared<box_host>(c.host_shows);
        win32_config config;
        config.host = host;
        win32_init(config);
        testing::internal::CaptureStderr();
        EXPECT_EQ(win32_message_box(nullptr, "Gr\xFC\xDF", "Zandaroth", BOX_OK), BOX_RESULT_OK);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.on_stderr);
        EXPECT_EQ(host->shown, (std::vector<std::string>{"Zandaroth|Gr\xC3\xBC\xC3\x9F"}));
        ASSERT_EQ(win32_message_boxes().size(), 1u);
        EXPECT_EQ(win32_message_boxes()[0].text, "Gr\xFC\xDF");
        win32_shutdown();
    }
}

}  // namespace
