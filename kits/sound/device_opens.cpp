// The Windows library's way to open the drivers: by device number instead
// of settings files. The devices are the same software synthesizer and
// host output that the settings files install.
#include "kits/sound/kit_state.h"
#include "kits/sound/synth.h"

namespace {

// Opens the sound drivers by device number, either refusing with a reason in last_error or putting
// a fresh driver record in the kit. Both opens null the caller's handle first, change the record
// under the kit's lock, and let the lock go before kit_output_open, which must be called without
// it. A wave format must also agree with itself: 16-bit stereo at 22050 needs a block of 4 bytes
// and 88200 bytes per second.
bool format_is_playable(const ail_pcm_format& f)
{
    return f.format_tag == AIL_WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16) && f.samples_per_second >= 11025 &&
           f.samples_per_second <= 48000 && f.block_align == f.channels * f.bits_per_sample / 8 &&
           f.bytes_per_second == f.samples_per_second * f.block_align;
}

}  // namespace

int AIL_midiOutOpen(HMDIDRIVER* driver, void*, int32_t device)
{
    sound_kit& k = kit();
    if (driver)
        *driver = nullptr;
    if (device != AIL_MIDI_MAPPER && device != 0) {
        k.last_error = "no such MIDI device";
        return AIL_DEVICE_REFUSED;
    }
    {
        std::lock_guard<std::mutex> guard(k.lock);
        if (!synth_start(k.rate)) {
            k.last_error = "the synthesizer did not start";
            return AIL_DEVICE_REFUSED;
        }
        k.mdi = std::make_unique<ail_mdi_driver>();
    }
    kit_output_open();
    if (driver)
        *driver = k.mdi.get();
    return AIL_DEVICE_OPENED;
}

int AIL_waveOutOpen(HDIGDRIVER* driver, void*, int32_t device, const ail_pcm_format* format)
{
    sound_kit& k = kit();
    if (driver)
        *driver = nullptr;
    if (device != 0 || !format || !format_is_playable(*format)) {
        k.last_error = "the wave device refused the format";
        return AIL_DEVICE_REFUSED;
    }
    {
        std::lock_guard<std::mutex> guard(k.lock);
        // An open output keeps its rate: a format at 44100 sets k.rate only while the output is
        // still closed.
        if (!k.output_open)
            k.rate = static_cast<int>(format->samples_per_second);
        k.dig = std::make_unique<ail_dig_driver>();
    }
    kit_output_open();
    if (driver)
        *driver = k.dig.get();
    return AIL_DEVICE_OPENED;
}
