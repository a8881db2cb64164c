// The kit's stream on the host.
#include "kits/sound/output.h"

#include "host/host.h"
#include "kits/sound/kit_state.h"

namespace {

void pull(void*, int16_t* samples, int frames)
{
    std::lock_guard<std::mutex> guard(kit().lock);
    kit_mix_locked(samples, frames);
}

}  // namespace

sound_kit& kit()
{
    // Never destroyed: a host that is closed by a static destructor at exit
    // still pulls its last audio from the mixer.
    static sound_kit* const the_kit = new sound_kit;
    return *the_kit;
}

void sound_kit_bind_host(host_backend* host)
{
    kit_output_close();
    kit().host = host;
}

void sound_kit_mix(int16_t* out, int frames) { pull(nullptr, out, frames); }

int sound_kit_output_rate() { return kit().rate; }

void kit_output_open()
{
    sound_kit& k = kit();
    if (k.output_open || !k.host)
        return;
    k.output_open = k.host->audio_open(k.rate, 2, &pull, nullptr);
}

void kit_output_close()
{
    sound_kit& k = kit();
    if (k.output_open && k.host)
        k.host->audio_close();
    k.output_open = false;
}
