// The animation cache: every animation is loaded once by name (names are
// case-sensitive) and shared; the newest load comes first.
#include <cstring>
#include <list>
#include <memory>

#include "graphics/anim/kip_anim.h"

namespace {
std::list<std::unique_ptr<kip_anim>> anim_cache;
}

kip_anim* anim_get(int* last_frame, const char* name)
{
    for (const auto& kip : anim_cache)
        if (std::strcmp(kip->name, name) == 0) {
            *last_frame = kip->last_frame;
            return kip.get();
        }
    kip_anim* kip = kip_load(name);
    if (!kip)
        return nullptr;
    anim_cache.emplace_front(kip);
    *last_frame = kip->last_frame;
    return kip;
}

void anim_cache_remove(kip_anim* kip)
{
    anim_cache.remove_if([kip](const std::unique_ptr<kip_anim>& p) { return p.get() == kip; });
}

void anim_cache_free() { anim_cache.clear(); }
