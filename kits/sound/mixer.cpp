// The one place where sound is mixed: every playing sample, resampled to
// the output rate with linear interpolation and weighted by its volume,
// pan and the digital master volume, and the sequence's synthesizer
// output weighted by its volume and the music master volume, added into
// one stereo accumulator and clipped to 16 bits.
#include <algorithm>

#include "kits/sound/kit_state.h"
#include "kits/sound/synth.h"

namespace {

constexpr int64_t UNITY = 1 << 16;

// Pan weights: the near side keeps full level, the far side falls off
// linearly to silence at the other end (64 is the centre).
int64_t pan_left(int32_t pan) { return pan <= 64 ? UNITY : (127 - pan) * UNITY / 63; }
int64_t pan_right(int32_t pan) { return pan >= 64 ? UNITY : pan * UNITY / 64; }

// volume × master, both 0..127, as a 16.16 factor.
int64_t level(int32_t volume, int32_t master) { return volume * master * UNITY / (127 * 127); }

template <int Bits, int Channels> int sample_value(const uint8_t* frames, uint32_t frame, int channel)
{
    const uint32_t index = frame * Channels + static_cast<uint32_t>(channel);
    if constexpr (Bits == 8)
        return (static_cast<int>(frames[index]) - 128) * 256;
    else
        return static_cast<int16_t>(frames[index * 2] | (frames[index * 2 + 1] << 8));
}

template <int Bits, int Channels>
void mix_voice(ail_sample& v, int32_t* acc, int frames, int out_rate, int32_t master)
{
    const wav_sound& s = v.sound;
    const uint64_t count = s.frame_count;
    const uint64_t end = count << 32;
    const uint64_t step = (static_cast<uint64_t>(v.playback_rate) << 32) / static_cast<uint64_t>(out_rate);
    const int64_t gain = level(v.volume, master);
    const int64_t left = gain * pan_left(v.pan) >> 16;
    const int64_t right = gain * pan_right(v.pan) >> 16;
    for (int i = 0; i < frames; ++i) {
        while (v.position >= end) {
            if (v.loop_count != 0 && --v.loops_left <= 0) {
                v.status = AIL_STATUS_DONE;
                return;
            }
            v.position -= end;
        }
        const uint32_t at = static_cast<uint32_t>(v.position >> 32);
        const int frac = static_cast<int>((v.position >> 16) & 0xFFFF);
        const uint32_t next = at + 1 < count ? at + 1 : at;
        int value[2];
        for (int c = 0; c < Channels; ++c) {
            const int a = sample_value<Bits, Channels>(s.frames, at, c);
            const int b = sample_value<Bits, Channels>(s.frames, next, c);
            value[c] = a + ((b - a) * frac >> 16);
        }
        const int second = Channels == 2 ? value[1] : value[0];
        acc[2 * i] += static_cast<int32_t>(value[0] * left >> 16);
        acc[2 * i + 1] += static_cast<int32_t>(second * right >> 16);
        v.position += step;
    }
}

void mix_sample(ail_sample& v, int32_t* acc, int frames, int out_rate, int32_t master)
{
    if (!v.sound.frames || v.sound.frame_count == 0 || v.playback_rate <= 0) {
        v.status = AIL_STATUS_DONE;
        return;
    }
    const int kind = v.sound.bits * 10 + v.sound.channels;
    switch (kind) {
    case 81: mix_voice<8, 1>(v, acc, frames, out_rate, master); break;
    case 82: mix_voice<8, 2>(v, acc, frames, out_rate, master); break;
    case 161: mix_voice<16, 1>(v, acc, frames, out_rate, master); break;
    default: mix_voice<16, 2>(v, acc, frames, out_rate, master); break;
    }
}

void mix_sequence(ail_sequence& q, int32_t* acc, int frames, int32_t master, std::vector<int16_t>& buffer)
{
    buffer.resize(static_cast<std::size_t>(frames) * 2);
    const int64_t gain = level(q.volume, master);
    int done = 0;
    bool restarted = false;
    while (done < frames) {
        const int made = synth_render(q.synth, buffer.data() + done * 2, frames - done);
        for (int i = done * 2; i < (done + made) * 2; ++i)
            acc[i] += static_cast<int32_t>(buffer[i] * gain >> 16);
        done += made;
        if (done == frames)
            return;
        if (made == 0 && restarted)
            return;  // a song without length: nothing more in this pull
        // The song ended: start it again while loops remain.
        if (q.loop_count != 0 && --q.loops_left <= 0) {
            q.status = AIL_STATUS_DONE;
            return;
        }
        q.synth = synth_replace(q.synth, q.smf);
        if (!q.synth) {
            q.status = AIL_STATUS_DONE;
            return;
        }
        restarted = true;
    }
}

}  // namespace

void kit_mix_locked(int16_t* out, int frames)
{
    sound_kit& k = kit();
    k.mix.assign(static_cast<std::size_t>(frames) * 2, 0);
    if (k.dig) {
        for (ail_sample& v : k.dig->samples)
            if (v.status == AIL_STATUS_PLAYING)
                mix_sample(v, k.mix.data(), frames, k.rate, k.dig->master_volume);
        if (k.dig->movie_voice.status == AIL_STATUS_PLAYING)
            mix_sample(k.dig->movie_voice, k.mix.data(), frames, k.rate, k.dig->master_volume);
    }
    if (k.mdi)
        for (ail_sequence& q : k.mdi->sequences)
            if (q.status == AIL_STATUS_PLAYING)
                mix_sequence(q, k.mix.data(), frames, k.mdi->master_volume, k.synth_out);
    for (int i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(k.mix[i], -32768, 32767));
}
