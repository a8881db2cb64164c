// Key-frame animations (.KIP): the input is FUZZ.KIP, loaded and sampled
// at frames before, inside and after its keys.
#include <memory>

#include "fuzz/support/fuzz_support.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_archive({{"FUZZ.KIP", fuzz_bytes(data, size)}});
    fuzz_trapped([] {
        std::unique_ptr<kip_anim> kip(kip_load("FUZZ"));
        if (!kip)
            return;
        part_matrix_array parts;
        parts.matrices.resize(kip->tracks.size());
        const float last = static_cast<float>(kip->last_frame);
        for (float frame : {-1.0f, 0.0f, 0.5f, last * 0.5f, last, last + 1.0f})
            anim_pose(&parts, kip.get(), frame);
    });
    fuzz_archive_close();
    return 0;
}
