// Demo scripts as demorec reads them: parsed, and a script it accepts
// written as a recording whose size follows from its frames, events and
// cut-scenes. Movie files are named by the last character of a name.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "tools/writers/recording_writer.h"

namespace {

// A recording longer than this is not written (the parser accepts any
// END frame; writing a million frames would only test the allocator).
constexpr int MAX_FUZZ_FRAMES = 100000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    demo_script script;
    const demo_movie_frames movie_frames = [](const std::string& name) {
        if (name.back() == 'X')
            throw std::runtime_error("no such movie");
        return int(static_cast<unsigned char>(name.back()));
    };
    try {
        script = demo_script_parse(std::string(fuzz_bytes(data, size)), movie_frames);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (size_t i = 1; i < script.events.size(); ++i)
        if (script.events[i].frame < script.events[i - 1].frame || script.events[i].frame < 1)
            std::abort();
    size_t movie_batches = 0;
    for (const demo_cutscene& cutscene : script.cutscenes) {
        if (cutscene.frame < 1 || cutscene.frame > script.last_frame)
            std::abort();
        movie_batches += size_t(cutscene.movie_frames) + 1;
    }
    if (script.last_frame > MAX_FUZZ_FRAMES || movie_batches > size_t(MAX_FUZZ_FRAMES))
        return 0;
    try {
        const std::vector<uint8_t> bytes = demo_recording_bytes(script);
        if (bytes.size() != 4 + 22 * size_t(script.last_frame) + 6 * script.events.size() + 6 * movie_batches)
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
