// The sequence reader on arbitrary bytes, and the conversion of what it
// accepts into a standard MIDI file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kits/sound/xmidi_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<xmidi_event> events;
    std::string error;
    for (int number = 0; number < 2; ++number)
        if (xmidi_read(data, size, number, events, error))
            (void)xmidi_to_smf(events);
    return 0;
}
