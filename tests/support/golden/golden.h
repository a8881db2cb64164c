// Pictures compared with checked-in golden PNGs under <test folder>/golden/.
// With VURDA_UPDATE_GOLDENS=1 in the environment the golden is written
// instead; look at the new picture before committing it.
#pragma once

#include <string>

#include "host/host.h"

// "" when the image matches <dir>/golden/<name>.png (or was written as the
// new golden), else a description of the first difference.
std::string golden_compare_in(const std::string& dir, const std::string& name, const host_rgb_image& image);

#ifdef VURDA_TEST_DATA_DIR
// The same for the calling test binary's own folder.
inline std::string golden_compare(const std::string& name, const host_rgb_image& image)
{
    return golden_compare_in(VURDA_TEST_DATA_DIR, name, image);
}
#endif
