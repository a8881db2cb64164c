// The wavetable library behind the synthesizer.
#include "kits/sound/synth.h"

#include <cstdio>

#include <wildmidi_lib.h>

#include "kits/sound/kit_state.h"

namespace {

// Patch-set configurations, in the order they are tried.
constexpr const char* patch_sets[] = {
    "/etc/wildmidi/wildmidi.cfg",
    "/etc/timidity/freepats.cfg",
    "/usr/share/midi/freepats/freepats.cfg",
};

// True only between a successful init and the shutdown; the library's state is shared by the whole
// process, so one flag covers every song.
bool running = false;

}  // namespace

bool synth_start(int rate)
{
    if (running)
        return true;
    for (const char* config : patch_sets) {
        // Opening the file first skips configurations that are not installed. One the library
        // refuses is passed over too, and the next is tried.
        if (std::FILE* f = std::fopen(config, "r")) {
            std::fclose(f);
            if (WildMidi_Init(config, static_cast<uint16_t>(rate), 0) == 0) {
                running = true;
                return true;
            }
        }
    }
    kit().last_error = "no instrument patches for the synthesizer";
    return false;
}

void synth_stop()
{
    if (running)
        WildMidi_Shutdown();
    running = false;
}

void* synth_open(std::vector<uint8_t>& smf)
{
    if (!running || smf.empty())
        return nullptr;
    return WildMidi_OpenBuffer(smf.data(), static_cast<uint32_t>(smf.size()));
}

void synth_close(void* song)
{
    // Shutting the library down frees the songs still open, so a handle closed after that is left
    // alone.
    if (song && running)
        WildMidi_Close(song);
}

void* synth_replace(void* song, std::vector<uint8_t>& smf)
{
    void* next = synth_open(smf);
    synth_close(song);
    return next;
}

int synth_render(void* song, int16_t* out, int frames)
{
    if (!song)
        return 0;
    int made = 0;
    while (made < frames) {
        // The library counts bytes, and a stereo 16-bit frame takes four: 512 frames ask for 2,048
        // bytes.
        const int got = WildMidi_GetOutput(song, reinterpret_cast<int8_t*>(out + made * 2),
                                           static_cast<uint32_t>((frames - made) * 4));
        // Zero marks the end of the song and a negative result an error; both end the render with
        // what was made so far.
        if (got <= 0)
            break;
        made += got / 4;
    }
    return made;
}
