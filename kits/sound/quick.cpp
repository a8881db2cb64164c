// Quick mode: the kit started with the drivers of both settings files,
// and one file played on them.
#include <cstring>

#include "kits/sound/kit_state.h"

// Brings the kit up with the drivers asked for, then plays a file by its first four bytes: RIFF
// goes to a sample on the digital driver, FORM to a sequence on the MIDI driver. The handle
// returned owns the file image and the voice playing it, and status and unload work from that
// handle. Startup must come first, since a load without the matching driver is refused.
struct ail_quick_audio {
    void* data = nullptr;  // kit memory holding the file
    HSAMPLE sample = nullptr;
    HSEQUENCE sequence = nullptr;
};

namespace {

HDIGDRIVER quick_dig = nullptr;
HMDIDRIVER quick_mdi = nullptr;

}  // namespace

int AIL_quick_startup(int use_digital, int use_midi, uint32_t output_rate, int32_t, int32_t)
{
    AIL_startup();
    // Set before the drivers go in, because the output stream is opened at this rate; zero leaves
    // the preference as it is.
    if (output_rate)
        AIL_set_preference(AIL_PREF_DIGITAL_RATE, static_cast<int32_t>(output_rate));
    quick_dig = nullptr;
    quick_mdi = nullptr;
    // A driver that was not asked for counts as installed. When MIDI fails, the digital install is
    // not tried.
    const bool midi_ok = !use_midi || AIL_install_MDI_INI(&quick_mdi) == AIL_INIT_SUCCESS;
    const bool digital_ok = midi_ok && (!use_digital || AIL_install_DIG_INI(&quick_dig) == AIL_INIT_SUCCESS);
    if (midi_ok && digital_ok)
        return 1;
    AIL_shutdown();
    quick_dig = nullptr;
    quick_mdi = nullptr;
    return 0;
}

HAUDIO AIL_quick_load_and_play(const char* file_name, uint32_t loop_count, int32_t)
{
    const int32_t size = AIL_file_size(file_name);
    // The tag comparisons below read four bytes.
    if (size < 4)
        return nullptr;
    void* data = AIL_file_read(file_name, nullptr);
    if (!data)
        return nullptr;
    auto* audio = new ail_quick_audio;
    audio->data = data;
    if (std::memcmp(data, "RIFF", 4) == 0 && quick_dig) {
        audio->sample = AIL_allocate_sample_handle(quick_dig);
        if (audio->sample) {
            AIL_init_sample(audio->sample);
            if (AIL_set_sample_file(audio->sample, data, 0)) {
                // Init resets the sample and start copies the count into the loops left, so the
                // count goes in between; 0 repeats without end.
                AIL_set_sample_loop_count(audio->sample, static_cast<int32_t>(loop_count));
                AIL_start_sample(audio->sample);
                return audio;
            }
        }
    } else if (std::memcmp(data, "FORM", 4) == 0 && quick_mdi) {
        audio->sequence = AIL_allocate_sequence_handle(quick_mdi);
        if (audio->sequence && AIL_init_sequence(audio->sequence, data, 0)) {
            AIL_set_sequence_loop_count(audio->sequence, static_cast<int32_t>(loop_count));
            AIL_start_sequence(audio->sequence);
            return audio;
        }
    }
    // Failures after the read end here, including a file whose driver is absent, so the voice and
    // the image are given back together.
    AIL_quick_unload(audio);
    return nullptr;
}

int AIL_quick_status(HAUDIO audio)
{
    if (!audio)
        return AIL_QUICK_DONE;
    uint32_t status = AIL_STATUS_DONE;
    if (audio->sample)
        status = AIL_sample_status(audio->sample);
    else if (audio->sequence)
        status = AIL_sequence_status(audio->sequence);
    if (status == AIL_STATUS_PLAYING)
        return AIL_QUICK_PLAYING;
    if (status == AIL_STATUS_STOPPED)
        return AIL_QUICK_LOADED;
    return AIL_QUICK_DONE;
}

void AIL_quick_unload(HAUDIO audio)
{
    if (!audio)
        return;
    if (audio->sample) {
        AIL_end_sample(audio->sample);
        AIL_release_sample_handle(audio->sample);
    }
    if (audio->sequence) {
        AIL_end_sequence(audio->sequence);
        AIL_release_sequence_handle(audio->sequence);
    }
    // A sample's frames lie inside this block, so its voice is ended above before the memory goes.
    AIL_mem_free_lock(audio->data);
    delete audio;
}

void AIL_quick_shutdown()
{
    AIL_shutdown();
    quick_dig = nullptr;
    quick_mdi = nullptr;
}
