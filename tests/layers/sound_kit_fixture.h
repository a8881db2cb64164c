// A folder with the sound kit's settings files and driver images, the kit
// started in it with both drivers installed, and sound pulled by hand.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kits/sound/ail.h"
#include "kits/sound/output.h"
#include "tests/support/test_files.h"
#include "tools/writers/sound_writers.h"

class sound_kit_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Both drivers' images and settings files.
    static void write_drivers();
    // A copy of the bytes in kit memory (released at tear-down).
    void* kit_copy(const std::string& bytes);
    // Installs both drivers and allocates the handles.
    void install();
    // `frames` stereo frames of the mix.
    static std::vector<int16_t> pull(int frames);

    HDIGDRIVER dig_ = nullptr;
    HMDIDRIVER mdi_ = nullptr;
    std::vector<HSAMPLE> samples_;
    HSEQUENCE sequence_ = nullptr;

private:
    temp_directory folder_;
    std::vector<void*> blocks_;
};

// A 16-bit mono WAVE image of the values at `rate`.
std::string wav16(const std::vector<int16_t>& values, int rate = 22050);
