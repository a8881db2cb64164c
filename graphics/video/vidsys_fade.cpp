// Fades to and from black: through the hardware palette in 8-bit modes,
// through a pixel translation table over a saved copy of the screen in
// high-colour modes.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/memory.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/common_state.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"

timer_stamp vidsys_start_stamp() { return timer_make_stamp(timer_read_tsc()); }

namespace {

constexpr float MIN_FADE_SECONDS = 0.01f;
constexpr float MAX_FADE_SECONDS = 5.0f;
// An 8-bit fade shows at least one step this often.
constexpr float FADE_STEP_SECONDS = 0.02f;
constexpr int TRANSLATION_ENTRIES = 65536;

void palette_fade(float duration, bool fade_out)
{
    const float d = std::clamp(duration, MIN_FADE_SECONDS, MAX_FADE_SECONDS);
    float t = 0.0f;
    timer_stamp stamp = vidsys_start_stamp();
    for (;;) {
        t = std::min(t, d);
        const float g = fade_out ? 1.0f - t / d : t / d;
        vidman_set_palette(int(std::floor(g * 255.0f + 0.5f)));
        if (t == d)
            break;
        float e = timer_elapsed(&stamp);
        if (e < FADE_STEP_SECONDS) {
            timer_wait(FADE_STEP_SECONDS - e);
            e = FADE_STEP_SECONDS;
            timer_elapsed(&stamp);
        }
        t += e;
    }
}

struct channel_layout {
    int width;     // bits of the field
    int position;  // lowest bit of the field in a pixel
};

channel_layout layout_of(uint32_t mask)
{
    return {std::popcount(mask), mask ? std::countr_zero(mask) - 8 : 0};
}

// Every pixel value of the mode's layout, its colour scaled by s / levels.
void fill_translation(uint16_t* table, const channel_layout (&c)[3], int s, int bits)
{
    const int levels = 1 << bits;
    for (int r = 0; r < (1 << c[0].width); ++r)
        for (int g = 0; g < (1 << c[1].width); ++g)
            for (int b = 0; b < (1 << c[2].width); ++b) {
                const int entry = (r << c[0].position) + (g << c[1].position) + (b << c[2].position);
                const int rr = (r * s + levels / 2) >> bits;
                const int gg = (g * s + levels / 2) >> bits;
                const int bb = (b * s + levels / 2) >> bits;
                table[entry & 0xFFFF] =
                    uint16_t((rr << c[0].position) | (gg << c[1].position) | (bb << c[2].position));
            }
}

void translate_screen(const uint16_t* table, spare_page spare)
{
    const int w = vidman_screen_width(), h = vidman_screen_height();
    const uint8_t* src_page = vidman_get_spare_page_ptr(spare);
    const int src_pitch = vidman_get_spare_page_pitch(spare);
    uint8_t* dst_page = vidman_get_target_page();
    const int dst_pitch = vidman_bytes_per_line();
    if (!src_page || !dst_page)
        return;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint16_t*>(src_page + y * src_pitch);
        auto* dst = reinterpret_cast<uint16_t*>(dst_page + y * dst_pitch);
        for (int x = 0; x < w; ++x)
            dst[x] = table[src[x]];
    }
}

void high_colour_fade(float duration, bool fade_out)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    const channel_layout c[3] = {layout_of(m.red_mask), layout_of(m.green_mask), layout_of(m.blue_mask)};
    const int bits = std::min({c[0].width, c[1].width, c[2].width});
    const int levels = 1 << bits;

    auto* table = static_cast<uint16_t*>(calloc_or_die(TRANSLATION_ENTRIES * sizeof(uint16_t)));
    spare_page spare = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(spare);
    timer_stamp stamp = vidsys_start_stamp();

    int s = fade_out ? levels : 0;
    for (;;) {
        fill_translation(table, c, s, bits);
        // The fade draws into the target page whether or not the caller
        // holds it (a cut-scene lets it go first); a display that hands out
        // its page only while locked gets the lock for the drawing.
        vidman_start_render();
        translate_screen(table, spare);
        vidman_end_render();
        vidman_page_flip(0, 0, 0, vidman_screen_width() - 1, vidman_screen_height() - 1);
        if (s == (fade_out ? 0 : levels))
            break;
        const float peek = timer_peek(&stamp);
        const float q = duration > 0.0f ? peek / duration : 1.0f;
        if (fade_out)
            s = q < 1.0f ? int(std::floor((1.0f - q) * levels + 0.5f)) : 0;
        else
            s = q < 1.0f ? int(std::floor(levels * q + 0.5f)) : levels;
        s = std::clamp(s, 0, levels);
    }
    vidman_free_spare_page(spare);
    mem_free(table);
}

}  // namespace

void vidsys_fade(float duration, int direction)
{
    if (!vidman_mode_set())
        return;
    const bool fade_out = direction < 0;
    if (vidman_is_hicolor())
        high_colour_fade(duration, fade_out);
    else
        palette_fade(duration, fade_out);
    vidsys_refresh_draw_pointer();
}
