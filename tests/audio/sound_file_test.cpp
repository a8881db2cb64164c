// Sound files reach the kit's memory from an archive, or not at all.
#include <string>

#include "core/resource.h"
#include "core/wpr_write.h"
#include "kits/sound/ail.h"
#include "tests/audio/audio_fixture.h"

TEST_F(audio_test, sound_files_go_to_kit_memory)
{
    // Loose files are the fixture's way; here the sound lives in main.wpr.
    resource_state.loose_file_mode = 0;
    const std::string text = "RIFFdata";
    std::string error;
    ASSERT_TRUE(wpr_write("MAIN.WPR", {{"BANG.WAV", {text.begin(), text.end()}}}, &error)) << error;
    resource_state.main_archive = wpr_open("MAIN.WPR");
    auto* data = static_cast<char*>(sound_file_load("bang.wav"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 8), text);
    AIL_mem_free_lock(data);
    EXPECT_EQ(sound_file_load("NONE.WAV", 1), nullptr);
    wpr_close(resource_state.main_archive);
    resource_state.main_archive = nullptr;
    resource_state.loose_file_mode = 1;
}
