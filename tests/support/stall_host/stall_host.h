// A host whose clock counts as real but is driven by the test: each reading
// moves it by a microsecond (or as the test sets), a sleep ends up to
// 0.1 ms late (a fixed sequence), and the clock can jump forward as a
// stopped process or a sleeping computer sees it. It can ask the program
// to quit from a given time on, and notes when it was pumped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/host.h"

class stall_host final : public host_backend {
public:
    // The first reading at or after `at_ns` finds the clock `stall_ns` later.
    void stall_at(std::uint64_t at_ns, std::uint64_t stall_ns)
    {
        stall_at_ns_ = at_ns;
        stall_ns_ = stall_ns;
    }
    // How far each reading moves the clock.
    void set_reading_ns(std::uint64_t ns) { reading_ns_ = ns; }
    // quit_requested() answers yes once the clock has reached `at_ns`.
    void quit_at(std::uint64_t at_ns) { quit_at_ns_ = at_ns; }
    // The clock's time at each pump().
    const std::vector<std::uint64_t>& pump_times() const { return pump_times_; }

    bool next_scancode(std::uint64_t, std::uint8_t&) override { return false; }
    host_joystick joystick(std::uint64_t) override { return {}; }
    bool audio_open(int, int, host_audio_pull, void*) override { return false; }
    void audio_close() override {}
    std::uint64_t now_ns() override;
    void sleep_until(std::uint64_t until_ns) override;
    void pump() override { pump_times_.push_back(now_); }
    bool quit_requested() const override { return now_ >= quit_at_ns_; }

private:
    std::uint64_t now_ = 0;
    std::uint64_t reading_ns_ = 1000;
    std::uint64_t stall_at_ns_ = UINT64_MAX;
    std::uint64_t stall_ns_ = 0;
    std::uint64_t quit_at_ns_ = UINT64_MAX;
    std::uint64_t wake_seed_ = 1;
    std::vector<std::uint64_t> pump_times_;
};

// A fresh PC on a stall_host; returns the host.
std::shared_ptr<stall_host> stall_host_start_machine();
