// Texture animations read from the level's .tan file.
#include "graphics/textures/texture_anim.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/maths.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/models/text_scan.h"
#include "graphics/textures/textures.h"

namespace {

// Turns the lines of a level's animation file into looping frame lists, each held in the slot of
// its first texture. Loading looks names up in the texture store, so the store must be read first,
// and the table set-up must also come first because it empties the slots. From then on the
// per-frame step advances each phase and writes the current index, which the lookup function hands
// out in place of the slot's own index.
constexpr int TAN_LINE_SIZE = 200;
// The shortest frame time of an animation, seconds.
constexpr float MIN_TAN_FRAME_SECONDS = 0.001f;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Runs of blanks give no empty tokens, and the tokens are copies, so the line buffer can be read
// into again.
std::vector<std::string> split(const char* line)
{
    std::vector<std::string> tokens;
    const char* p = line;
    while (*p) {
        while (*p && is_blank(*p))
            ++p;
        const char* start = p;
        while (*p && !is_blank(*p))
            ++p;
        if (p > start)
            tokens.emplace_back(start, p);
    }
    return tokens;
}

void slot_replace(int index, texture_anim* anim)
{
    // The slot owns its animation, so a later line with the same first texture replaces the
    // earlier one.
    delete textures.anims[index];
    textures.anims[index] = anim;
}

}  // namespace

int tan_load(const char* level_name)
{
    std::string name = std::string(level_name) + ".tan";
    const zfile_ptr f(zopen(name.c_str(), "r"));
    // A level without the file simply has no animations; this is not an error.
    if (!f)
        return 0;
    // The file is named as being read: every refusal ends with its line.
    zfile_lines lines(f.get(), name);
    std::string line;
    // A data line is read whole, or refused when longer than the format's.
    const auto data_line = [&]() { reading_refuse_damaged(line, TAN_LINE_SIZE - 1); };
    const auto next_line = [&]() { return lines.next(line); };
    // Callers rely on this not returning: after a failed lookup the next statement would store -1
    // as a frame.
    const auto refuse = [&](const std::string& message) { graceful_exit_at(message, reading_where()); };
    while (next_line()) {
        // A line that does not open with a letter is a comment, however long.
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))
            continue;
        data_line();
        std::vector<int> frames;
        float aspeed = 0;
        bool has_speed = false;
        std::vector<std::string> tokens = split(line.c_str());
        for (size_t i = 0; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            // Tested before the name lookup, so a texture whose name has + or - as its second
            // character cannot be listed.
            if (t.size() >= 2 && (t[1] == '+' || t[1] == '-')) {
                // Texture scrolling: read and not applied.
                if (t[0] != 'U' && t[0] != 'V')
                    refuse(".tan error");
            } else if (t.compare(0, 6, "ASPEED") == 0) {
                float v = 0;
                // The number follows the word directly: "ASPEED0.1" is 0.1 seconds a frame, stored
                // below as 10 frames per second. A negative time keeps its sign and gives a
                // negative rate.
                text_scan_float(t.c_str() + 6, &v);
                // A frame shorter than a millisecond (and not 0, which
                // turns the line off) would make the rate unbounded.
                if (v != 0 && std::fabs(v) < MIN_TAN_FRAME_SECONDS)
                    refuse("TAN:  frame time out of range: " + escaped_text(t));
                aspeed = v;
                has_speed = true;
            } else if (t == "\\") {
                if (next_line()) {
                    data_line();
                    std::vector<std::string> more = split(line.c_str());
                    // The next line's tokens go to the end of the list being walked, which is why
                    // the loop counts by index and asks for the size each time. The insertion can
                    // move the strings, so t must not be used after it.
                    tokens.insert(tokens.end(), more.begin(), more.end());
                }
            } else {
                int index = texture_find(t.c_str());
                if (index < 0)
                    refuse("TAN:  can't find " + escaped_text(t));
                frames.push_back(index);
            }
        }
        // Names on such a line have still been checked; leaving here also protects the division
        // and frames[0] below.
        if (!has_speed || aspeed == 0 || frames.empty())
            continue;
        auto* anim = new texture_anim{};
        anim->phase = 0;
        // Gives a valid image even before the first animation step.
        anim->current = frames[0];
        anim->frame_count = static_cast<int>(frames.size());
        anim->frames_per_second = 1.0f / aspeed;
        anim->frames = frames;
        slot_replace(frames[0], anim);
    }
    return 1;
}

void tan_animate(float dt)
{
    for (texture_anim* anim : textures.anims) {
        if (!anim)
            continue;
        anim->phase += anim->frames_per_second * dt;
        // The modulus lies just under the frame count, so the floor stays a valid index: with 4
        // frames, phase 4.3 wraps to about 0.3 and shows frame 0.
        anim->phase = fmod_positive(anim->phase, static_cast<float>(anim->frame_count) - 0.0001f);
        int frame = static_cast<int>(std::floor(anim->phase));
        if (frame < 0)
            frame = 0;
        if (frame >= anim->frame_count)
            frame = anim->frame_count - 1;
        anim->current = anim->frames[frame];
    }
}

int texture_anim_current(int index)
{
    // An index outside the table comes back unchanged, so callers need not test it first.
    if (index < 0 || index >= MAX_TEXTURES || !textures.anims[index])
        return index;
    return textures.anims[index]->current;
}

void texture_anim_free()
{
    for (texture_anim*& anim : textures.anims) {
        delete anim;
        anim = nullptr;
    }
}

void texture_table_init()
{
    const texture_store& s = textures.store;
    for (int i = 0; i < MAX_TEXTURES; ++i) {
        texture_entry& e = textures.table[i];
        if (i < s.count) {
            // Points into the store's block without owning it, so the table must be filled again
            // whenever the store is read anew.
            e.pixels = s.pixels[i];
            e.header = s.headers[i];
            // The low five bits hold the side's log2: 6 gives 64 texels.
            e.size = 1 << (s.headers[i] & 31);
            e.flags = s.has_key[i] ? TEXTURE_COLOUR_KEY : 0;
        } else {
            // Clears what a level with more textures left behind, whose pixel pointers would no
            // longer be valid.
            e = texture_entry{};
        }
    }
    texture_anim_free();
}
