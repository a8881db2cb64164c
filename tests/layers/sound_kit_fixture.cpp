/*
 * Starts the sound kit for each test and shuts it down afterwards, with helpers that put drivers,
 * images and sound within a test's reach. A test calls install() before it uses the driver, sample
 * or sequence handles, since until then they are null or empty. Images go in through kit_copy,
 * which keeps each block for release at tear-down, and the mix comes out through pull, so sound
 * advances only as far as a test asks.
 */
#include "sound_kit_fixture.h"

#include <cstring>

void sound_kit_test::SetUp()
{
    sound_kit_bind_host(nullptr);
    AIL_startup();
}

void sound_kit_test::TearDown()
{
    AIL_shutdown();
    // Released only after the shutdown, because samples and sequences may refer to these blocks
    // until then.
    for (void* block : blocks_)
        AIL_mem_free_lock(block);
}

void sound_kit_test::write_drivers()
{
    write_file("HOSTWAVE.DIG", driver_image_bytes(false, "Host digital audio", {}));
    write_file("HOSTSYN.MDI", driver_image_bytes(true, "Host wavetable synthesizer", {}));
    write_file("DIG.INI", driver_ini_text("Host digital audio", "HOSTWAVE.DIG", {0x220, 7, 1, 5}));
    write_file("MDI.INI", driver_ini_text("Host wavetable synthesizer", "HOSTSYN.MDI", {}));
}

void* sound_kit_test::kit_copy(const std::string& bytes)
{
    void* block = AIL_mem_alloc_lock(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    blocks_.push_back(block);
    return block;
}

void sound_kit_test::install()
{
    write_drivers();
    ASSERT_EQ(AIL_install_DIG_INI(&dig_), AIL_INIT_SUCCESS) << AIL_last_error();
    ASSERT_EQ(AIL_install_MDI_INI(&mdi_), AIL_INIT_SUCCESS) << AIL_last_error();
    for (int i = 0; i < AIL_SAMPLE_HANDLES; ++i)
        samples_.push_back(AIL_allocate_sample_handle(dig_));
    sequence_ = AIL_allocate_sequence_handle(mdi_);
    ASSERT_NE(sequence_, nullptr);
}

std::vector<int16_t> sound_kit_test::pull(int frames)
{
    // Two values to a frame, left and right interleaved.
    std::vector<int16_t> out(static_cast<std::size_t>(frames) * 2);
    sound_kit_mix(out.data(), frames);
    return out;
}

std::string wav16(const std::vector<int16_t>& values, int rate) { return wav_bytes(rate, 16, 1, values); }
