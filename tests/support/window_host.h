// A host with a window that shows the text screen, for tests: no audio,
// no joystick, a virtual clock that only the program moves on. A test
// derives from it and types its keys (next_scancode).
#pragma once

#include <cstdint>

#include "host/host.h"

class window_host_base : public host_backend {
public:
    host_joystick joystick(std::uint64_t) override { return {}; }
    bool audio_open(int, int, host_audio_pull, void*) override { return false; }
    void audio_close() override {}
    std::uint64_t now_ns() override { return now_; }
    bool clock_is_virtual() const override { return true; }
    void advance_ns(std::uint64_t ns) override { now_ += ns; }
    void sleep_until(std::uint64_t) override {}
    void pump() override {}
    bool text_in_window() const override { return true; }

private:
    std::uint64_t now_ = 0;
};
