// A PC on a headless host with a virtual clock, started fresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "platform/pc/tsc.h"
#include "platform/pc/video.h"

class pc_test : public ::testing::Test {
protected:
    // `keys_grace_ns`: how long a program may wait for keys after the
    // script's last event (by default for ever).
    void start(const pc_card_config& card = pc_card_default(), const std::string& key_script = "",
               host_joystick joystick = {}, std::uint64_t keys_grace_ns = UINT64_MAX)
    {
        host_headless_options options;
        options.virtual_clock = true;
        options.key_script = key_script;
        options.joystick = joystick;
        options.keys_grace_ns = keys_grace_ns;
        pc_machine_config config;
        config.card = card;
        config.host = host_create_headless(options);
        ASSERT_NE(config.host, nullptr);
        pc_machine_init(config);
    }

    void TearDown() override { pc_machine_shutdown(); }

    // A real-mode int 10h call with AX, BX, CX, DX and ES:DI.
    static pc_real_mode_regs int10(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                                   std::uint16_t dx = 0, std::uint16_t es = 0, std::uint16_t di = 0)
    {
        pc_real_mode_regs regs;
        regs.eax = ax, regs.ebx = bx, regs.ecx = cx, regs.edx = dx, regs.es = es, regs.edi = di;
        EXPECT_TRUE(pc_dpmi_real_mode_interrupt(0x10, regs));
        return regs;
    }

    static std::uint16_t ax(const pc_real_mode_regs& regs) { return static_cast<std::uint16_t>(regs.eax); }

    // A conventional-memory block of `bytes`; returns its segment.
    static std::uint16_t dos_block(std::uint32_t bytes)
    {
        std::uint16_t segment = 0, selector = 0;
        EXPECT_TRUE(pc_dpmi_allocate_dos_memory((bytes + 15) / 16, segment, selector));
        return segment;
    }
};
