// Ends through std::exit with the sound kit's output open on a headless
// host that was made before the kit was first used, as the programs'
// key-script end does: the host closes at exit, after the kit's first
// user, and pulls its last audio from the mixer then. Exits 0 when that
// pull finds the mixer alive.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "host/host.h"
#include "kits/sound/ail.h"
#include "kits/sound/output.h"

int main()
{
    static std::unique_ptr<host_backend> host = host_create_headless({});
    sound_kit_bind_host(host.get());
    AIL_startup();
    HDIGDRIVER dig = nullptr;
    const ail_pcm_format format{AIL_WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    if (AIL_waveOutOpen(&dig, nullptr, 0, &format) != AIL_DEVICE_OPENED)
        return 1;
    // Some audio falls due, so that closing the host pulls it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::exit(0);
}
