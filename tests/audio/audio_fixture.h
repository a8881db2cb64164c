// The audio manager over the real sound kit, started in a folder of its
// own with both drivers, a few sound files and MENU.OAT; a stand-in
// player stands at the origin facing -z (its sideways axis is +x).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "shell/audio.h"
#include "tests/support/exit_trap.h"
#include "tests/support/stand_in/world_deps/world_deps.h"

class audio_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void write(const std::string& name, const std::string& bytes);
    // Registers a sound at a position with the flags and falloff radius.
    static int add(const char* file, vec3 at, int flags, float falloff = 10.0f, float min_volume = 0.0f);
    // One frame: pulls the frame's sound from the kit, then the update.
    static void frame(float dt);
    // The kit's view of a started sample.
    static int kit_volume(int index);
    static int kit_pan(int index);

    audio_manager& audio = audio_manager_get();
    stand_in_player player_{};
    exit_trap trap_;
};
