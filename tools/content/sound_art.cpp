// The demo world's sounds and music, made by code: samples synthesised
// from tones, noise and envelopes, and sequences composed as note lists.
// Noise comes from a fixed generator, so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/content/art.h"
#include "tools/writers/sound_writers.h"

namespace {

// Builds the effects, songs, driver files and movie tracks in memory, then hands the finished
// bytes to asset_file_write or, for a movie, back to the caller. An effect is a signal of doubles
// at RATE, filled sample by sample by make; its scale is free, since to_pcm divides by the loudest
// sample before applying the gain. Songs take another path: composer turns beats into ticks and
// appends notes to an xmidi_song, which xmidi_bytes encodes. Random parts draw on a noise_source
// local to the function that uses it, so effects share no state and can be written in any order.
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// A small fixed generator of white noise in -1..1.
class noise_source {
public:
    // The low bit is forced on, so seed 2 starts from state 3, and an even seed shares its
    // sequence with the odd one above it.
    explicit noise_source(uint32_t seed) : state_(seed | 1) {}
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits run from 0 to 16777215; dividing by 2^23 and taking off 1 gives -1 up
        // to just under 1.
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_;
};

using signal = std::vector<double>;

// Calls `at` once a sample in rising order, which lets a callback carry state from one sample to
// the next, as the noise filters do. The count is cut to a whole number, so two signals made with
// the same `seconds` have equal length and can be indexed by the same i.
signal make(double seconds, const std::function<double(double t, int i)>& at)
{
    signal s(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = at(static_cast<double>(i) / RATE, static_cast<int>(i));
    return s;
}

// Noise through a one-pole low-pass (cutoff 0..1 of the rate).
signal filtered_noise(double seconds, uint32_t seed, double smooth)
{
    noise_source n(seed);
    double y = 0;
    // Each step moves y by the fraction `smooth` of its distance to the new noise value: 1 would
    // pass the noise unchanged, 0.02 leaves a slow rumble. As y starts at 0, it stays within
    // -1..1.
    return make(seconds, [&](double, int) { return y += (n.next() - y) * smooth; });
}

// Attack, then exponential decay with the time constant `decay`.
double envelope(double t, double attack, double decay)
{
    // The rise ends at 1 and the decay starts at 1, so there is no jump between them. An attack of
    // 0 goes straight to the decay and never divides by it.
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// The gain is the level of the loudest sample, not a factor on the input: at 0.5 the peak comes
// out as 16384 in size, however loud the signal was.
std::vector<int16_t> to_pcm(const signal& s, double gain)
{
    // Starting above zero keeps a silent signal from being divided by 0.
    double peak = 1e-9;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> out;
    out.reserve(s.size());
    for (double v : s)
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(v / peak * gain, -1.0, 1.0) * 32767)));
    return out;
}

// `bits` is only passed on to wav_bytes; the samples handed over are 16-bit values either way.
void write_wav(const std::string& path, const signal& s, double gain, int bits = 16)
{
    asset_file_write(path, wav_bytes(RATE, bits, 1, to_pcm(s, gain)));
}

// ---- samples ----

signal footstep(uint32_t seed, double pitch)
{
    const signal grit = filtered_noise(0.16, seed, 0.25);
    return make(0.16, [&](double t, int i) {
        const double thump = std::sin(2 * PI * 70 * pitch * t) * envelope(t, 0.003, 0.03);
        // The thump has been shaped once already, so this second envelope shortens its decay to
        // about 0.016 s, while the grit fades at 0.035 s.
        return (0.7 * grit[static_cast<std::size_t>(i)] + thump) * envelope(t, 0.002, 0.035);
    });
}

signal jump()
{
    const signal air = filtered_noise(0.3, 11, 0.4);
    return make(0.3, [&](double t, int i) {
        // The pitch is the slope of the phase, 180 + 1800t, so it climbs from 180 Hz to 720 Hz
        // over the 0.3 s.
        const double sweep = std::sin(2 * PI * (180 * t + 900 * t * t)) * 0.5;
        return (sweep + 0.5 * air[static_cast<std::size_t>(i)]) * envelope(t, 0.01, 0.09);
    });
}

signal land()
{
    const signal thud = filtered_noise(0.25, 12, 0.08);
    return make(0.25, [&](double t, int i) {
        return (thud[static_cast<std::size_t>(i)] + std::sin(2 * PI * 55 * t)) * envelope(t, 0.002, 0.06);
    });
}

signal punch()
{
    const signal crack = filtered_noise(0.22, 13, 0.6);
    return make(0.22, [&](double t, int i) {
        // With t multiplied in twice, the pitch falls as 120 - 400t: 120 Hz at the blow, 80 Hz
        // after 0.1 s.
        const double body = std::sin(2 * PI * (120 - 200 * t) * t);
        return (0.8 * crack[static_cast<std::size_t>(i)] * envelope(t, 0.001, 0.015) +
                body * envelope(t, 0.003, 0.05));
    });
}

signal hurt()
{
    return make(0.35, [](double t, int) {
        const double f = 420 - 500 * t;
        // The pitch drops as 420 - 1000t, reaching 70 Hz at the end. The second partial is a
        // little off the octave, so it drifts against the first and roughens the tone.
        return (std::sin(2 * PI * f * t) + 0.4 * std::sin(2 * PI * 2.01 * f * t)) * envelope(t, 0.005, 0.12);
    });
}

// Two or three bright tones one after the other.
signal chime(const std::vector<double>& notes, double step)
{
    // The last note starts one step before step * size, so it rings for step + 0.35 s. Two notes
    // at a step of 0.03 make 0.41 s; an empty list makes 0.35 s of silence.
    return make(step * static_cast<double>(notes.size()) + 0.35, [&](double t, int) {
        double v = 0;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const double start = step * static_cast<double>(n);
            if (t < start)
                continue;
            // Each note runs on its own clock, starting at phase 0 and rising through its own
            // attack, while earlier notes ring on beneath it.
            const double u = t - start;
            v += (std::sin(2 * PI * notes[n] * u) + 0.3 * std::sin(2 * PI * 3 * notes[n] * u)) *
                 envelope(u, 0.004, 0.12);
        }
        return v;
    });
}

signal growl(uint32_t seed, double pitch, double seconds)
{
    const signal rasp = filtered_noise(seconds, seed, 0.3);
    return make(seconds, [&](double t, int i) {
        const double f = pitch * (1 + 0.15 * std::sin(2 * PI * 7 * t));
        const double voice =
            std::sin(2 * PI * f * t) + 0.6 * std::sin(4 * PI * f * t) + 0.3 * std::sin(6 * PI * f * t);
        // Half a sine wave over the whole length, so the growl swells from silence and returns to
        // it whatever `seconds` is.
        const double shape = std::sin(PI * std::min(1.0, t / seconds));
        // The noise does not add to the voice but scales it, by 0.2 to 1.0.
        return (voice * (0.6 + 0.4 * rasp[static_cast<std::size_t>(i)])) * shape;
    });
}

signal squeak()
{
    return make(0.18, [](double t, int) {
        return std::sin(2 * PI * (2200 + 1500 * std::sin(2 * PI * 9 * t)) * t) * envelope(t, 0.01, 0.05);
    });
}

// Loops: whole numbers of cycles, ends that meet.
signal drip()
{
    return make(2.0, [](double t, int) {
        double v = 0;
        for (double start : {0.1, 0.93, 1.41}) {
            if (t < start)
                continue;
            const double u = t - start;
            // The pitch falls as 1400 - 5000u. The last drip has 0.59 s to die away, about twenty
            // decay times, so the loop restarts from near silence.
            v += std::sin(2 * PI * (1400 - 2500 * u) * u) * envelope(u, 0.002, 0.03);
        }
        return v;
    });
}

signal wind()
{
    noise_source n(21);
    double low = 0, band = 0;
    signal s = make(4.0, [&](double t, int) {
        // The cutoff swings between 0.005 and 0.035, once in the 4 s.
        const double sweep = 0.02 + 0.015 * std::sin(2 * PI * t / 4.0);
        low += (n.next() - low) * sweep;
        band += (low - band) * 0.5;
        return low - 0.5 * band;
    });
    // Cross-fade the end into the start so that the loop has no seam.
    const std::size_t fade = RATE / 4;
    // At i = 0 the weight is 0, so the first sample becomes the one that followed the last sample
    // kept below; by the end of the fade the original start has taken over.
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / fade;
        s[i] = s[i] * w + s[s.size() - fade + i] * (1 - w);
    }
    // The tail now lives in the start and must go, or it would be heard twice. 88200 samples
    // become 82688, about 3.75 s.
    s.resize(s.size() - fade);
    return s;
}

signal anvil()
{
    return make(1.5, [](double t, int) {
        // Restarts the strike clock at 0.75 s, giving two equal strikes in the 1.5 s loop.
        const double u = std::fmod(t, 0.75);
        double v = 0;
        for (double f : {830.0, 1320.0, 2170.0, 3050.0})
            v += std::sin(2 * PI * f * u) / f * 800;
        // Uses t, not u, so the hum runs on through the second strike; 60 Hz over 1.5 s is 90
        // whole cycles, so it also meets itself at the loop.
        const double hum = 0.15 * std::sin(2 * PI * 60 * t);
        return v * envelope(u, 0.001, 0.12) + hum;
    });
}

signal buzz()
{
    return make(0.25, [](double t, int) {
        const double square = std::sin(2 * PI * 110 * t) > 0 ? 1.0 : -1.0;
        // The last 0.03 s ramps down to zero, so the square wave does not stop with a click.
        return square * (t < 0.22 ? 1.0 : (0.25 - t) / 0.03);
    });
}

// ---- movie sound tracks ----

// A signal cut or padded with silence to `seconds`, faded out over its
// last tenth of a second.
signal fit(signal s, double seconds)
{
    s.resize(static_cast<std::size_t>(seconds * RATE), 0.0);
    // A signal shorter than a tenth of a second is faded over its whole length, which keeps the
    // index below in range. After padding, the fade may fall on silence alone.
    const std::size_t fade = std::min(s.size(), static_cast<std::size_t>(RATE / 10));
    for (std::size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return s;
}

// The result has the length of `a`: whatever `b` has beyond that is dropped, and where `b` is
// shorter `a` goes on alone.
signal mixed(const signal& a, const signal& b, double b_gain)
{
    signal out = a;
    for (std::size_t i = 0; i < out.size() && i < b.size(); ++i)
        out[i] += b_gain * b[i];
    return out;
}

// Rising bubbles: short upward blips at fixed places over a dark rumble.
signal bubbles(double seconds)
{
    const signal rumble = filtered_noise(seconds, 41, 0.02);
    noise_source n(42);
    std::vector<double> starts;
    // Gaps are 0.09 to 0.17 s, longer than the 0.08 s a blip lasts, so no two blips overlap.
    for (double t = 0.05; t < seconds; t += 0.09 + 0.08 * std::fabs(n.next()))
        starts.push_back(t);
    return make(seconds, [&](double t, int i) {
        double v = 2.0 * rumble[static_cast<std::size_t>(i)];
        for (double start : starts) {
            if (t < start || t > start + 0.08)
                continue;
            const double u = t - start;
            v += std::sin(2 * PI * (500 + 4000 * u) * u) * envelope(u, 0.003, 0.02);
        }
        return v;
    });
}

// A slow falling tone, the hero sinking to the ground.
signal swoon(double seconds)
{
    // The pitch falls from 600 Hz as exp(-1.2 t / seconds); the phase is its integral.
    return make(seconds, [=](double t, int) {
        // The pitch ends at 600 * exp(-1.2), about 181 Hz, for a track of any length.
        const double phase = 2 * PI * 600 * seconds / 1.2 * (1 - std::exp(-t / seconds * 1.2));
        return (std::sin(phase) + 0.3 * std::sin(2 * phase)) * envelope(t, 0.05, seconds * 0.6);
    });
}

// ---- music ----

constexpr uint32_t TICKS = XMIDI_SONG_TICKS_PER_SECOND;

// Collects a song's notes at a fixed tempo. `beat` is a whole number of ticks, so a tempo that
// does not divide evenly is rounded down to fewer ticks a beat.
struct composer {
    xmidi_song song;
    uint32_t beat;  // ticks a beat

    void note(double at_beat, double beats, uint8_t channel, int key, int velocity)
    {
        // Start and length are cut to whole ticks. A note sounds for 95% of its beats, so a
        // repeated key is released before it is struck again.
        song.notes.push_back({static_cast<uint32_t>(at_beat * beat),
                              static_cast<uint32_t>(beats * beat * 0.95), channel, static_cast<uint8_t>(key),
                              static_cast<uint8_t>(velocity)});
    }
    void chord(double at_beat, double beats, uint8_t channel, std::initializer_list<int> keys, int velocity)
    {
        for (int key : keys)
            note(at_beat, beats, channel, key, velocity);
    }
};

// The hall: a bright tune in C over broken chords, 16 bars at 100 beats a minute.
xmidi_song theme()
{
    composer c{{}, TICKS * 60 / 100};
    c.song.channels = {{0, 0, 110, 64}, {1, 48, 80, 40}, {2, 33, 100, 70}, {9, 0, 70, 64}};
    const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43, 41, 43, 48, 45, 41, 43, 48, 48};
    const int tune[] = {64, 67, 72, 71, 69, 67, 64, 62, 60, 62, 64, 67, 69, 67, 65, 64,
                        65, 69, 72, 69, 67, 71, 74, 71, 72, 71, 69, 67, 65, 64, 62, 60};
    for (int bar = 0; bar < 16; ++bar) {
        const int root = roots[bar];
        // Root 45 is the one minor chord: it gives 57, 60, 64, where root 48 gives 60, 64, 67.
        const bool minor = root == 45;
        const double at = bar * 4.0;
        c.chord(at, 4, 1, {root + 12, root + (minor ? 15 : 16), root + 19}, 70);
        // The bass holds the root for half the bar, then the fifth above it: 36 and 43 for root
        // 48.
        c.note(at, 2, 2, root - 12, 100);
        c.note(at + 2, 2, 2, root - 5, 90);
        // The tune has two notes a bar, so its 32 entries and the 16 roots must change together
        // with the bar count and the length below.
        c.note(at, 2, 0, tune[bar * 2], 100);
        c.note(at + 2, 2, 0, tune[bar * 2 + 1], 92);
        for (int b = 0; b < 4; ++b)
            c.note(at + b, 0.5, 9, b % 2 ? 42 : 36, b % 2 ? 50 : 70);
    }
    c.song.length = 64 * c.beat;
    return c.song;
}

// The caverns: slow pads in A minor with a sparse high line, 72 beats a minute.
xmidi_song cavern()
{
    composer c{{}, TICKS * 60 / 72};
    c.song.channels = {{0, 89, 90, 50}, {1, 11, 90, 80}, {2, 42, 80, 64}};
    const std::initializer_list<int> chords[] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
    const int bells[] = {76, 72, 74, 71, 69, 72, 71, 68};
    for (int bar = 0; bar < 8; ++bar) {
        const double at = bar * 4.0;
        c.chord(at, 4, 0, chords[bar % 4], 60);
        // The bass doubles the chord's first key an octave down, 57 giving 45, so the lowest key
        // must come first in each chord.
        c.note(at, 4, 2, *chords[bar % 4].begin() - 12, 70);
        c.note(at + 1, 1.5, 1, bells[bar], 75);
        // Every second bar answers its bell with a softer note five semitones lower, on the last
        // beat.
        if (bar % 2)
            c.note(at + 3, 1, 1, bells[bar] - 5, 55);
    }
    c.song.length = 32 * c.beat;
    return c.song;
}

// The forge: driving drums and low brass in D minor, 132 beats a minute.
xmidi_song forge()
{
    composer c{{}, TICKS * 60 / 132};
    c.song.channels = {{0, 61, 100, 64}, {1, 38, 110, 64}, {2, 30, 70, 90}, {9, 0, 110, 64}};
    const int riff[] = {38, 38, 41, 38, 43, 41, 36, 37};
    for (int bar = 0; bar < 16; ++bar) {
        const double at = bar * 4.0;
        // In each group of eight bars, six stay on 38, then one goes to 34 and one to 33.
        const int root = bar % 8 < 6 ? 38 : (bar % 8 == 6 ? 34 : 33);
        // The riff is written for root 38 and moved with the root: in a bar on 34, its 41 becomes
        // 37.
        for (int e = 0; e < 8; ++e)
            c.note(at + e * 0.5, 0.5, 1, riff[e] - 38 + root, 100);
        for (int b = 0; b < 4; ++b) {
            c.note(at + b, 0.25, 9, b % 2 ? 38 : 36, 115);
            c.note(at + b + 0.5, 0.25, 9, 42, 60);
        }
        if (bar % 4 == 3)
            c.note(at + 3.5, 0.5, 9, 49, 100);
        // The parts enter in layers: bass and drums alone for four bars, chords from bar 4, the
        // held line from bar 8.
        if (bar >= 4) {
            c.chord(at, 1.5, 0, {root + 12, root + 15, root + 19}, 95);
            c.chord(at + 2.5, 1.5, 0, {root + 12, root + 17, root + 20}, 85);
        }
        if (bar >= 8)
            c.note(at, 4, 2, root + 24 + (bar % 2 ? 3 : 0), 70);
    }
    c.song.length = 64 * c.beat;
    return c.song;
}

// The setup's test piece: a short rising arpeggio.
xmidi_song setup_test()
{
    composer c{{}, TICKS / 4};
    c.song.channels = {{0, 0, 110, 64}};
    const int keys[] = {60, 64, 67, 72, 76, 79, 84};
    // Six notes of one beat, then the top one held for four.
    for (int i = 0; i < 7; ++i)
        c.note(i, i == 6 ? 4 : 1, 0, keys[i], 100);
    return c.song;
}

}  // namespace

void write_main_sounds(const std::string& out)
{
    write_wav(out + "/MCURSOR.WAV", chime({1760, 2637}, 0.03), 0.6);
    write_wav(out + "/MBUZZ.WAV", buzz(), 0.5, 8);
    // The player's sounds: steps, jumps, blows, the rope's squeak. The
    // player is in every level, so they live beside PLAYER.OAT.
    write_wav(out + "/STEPL.WAV", footstep(1, 1.0), 0.5, 8);
    // The other foot has its own grit and a higher thump, 80.5 Hz against 70.
    write_wav(out + "/STEPR.WAV", footstep(2, 1.15), 0.5, 8);
    write_wav(out + "/JUMP.WAV", jump(), 0.6);
    write_wav(out + "/LAND.WAV", land(), 0.7);
    write_wav(out + "/PUNCH.WAV", punch(), 0.8);
    write_wav(out + "/HURT.WAV", hurt(), 0.7);
    write_wav(out + "/SQUEAK.WAV", squeak(), 0.5, 8);
}

void write_world_sounds(const std::string& out)
{
    write_wav(out + "/PICKUP.WAV", chime({988, 1319}, 0.07), 0.6);
    write_wav(out + "/TREASURE.WAV", chime({1047, 1319, 1568, 2093}, 0.06), 0.6);
    write_wav(out + "/CRITGRWL.WAV", growl(31, 95, 0.7), 0.8);
    write_wav(out + "/CRITHURT.WAV", growl(32, 180, 0.3), 0.8);
    write_wav(out + "/CRITDIE.WAV", growl(33, 70, 1.1), 0.8);
    write_wav(out + "/DRIP.WAV", drip(), 0.5);
    write_wav(out + "/WIND.WAV", wind(), 0.4);
    write_wav(out + "/ANVIL.WAV", anvil(), 0.5);
    asset_file_write(out + "/THEME.XMI", xmidi_bytes(theme()));
    asset_file_write(out + "/CAVERN.XMI", xmidi_bytes(cavern()));
    asset_file_write(out + "/FORGE.XMI", xmidi_bytes(forge()));
}

void write_sound_setup(const std::string& out)
{
    const driver_io none;
    asset_file_write(out + "/HOSTWAVE.DIG", driver_image_bytes(false, "Host digital audio", none));
    asset_file_write(out + "/HOSTSYN.MDI", driver_image_bytes(true, "Host wavetable synthesizer", none));
    // Drivers of the PC's Sound Blaster (an 8-bit card: the SB16 driver finds no 16-bit channel).
    asset_file_write(out + "/SB.DIG",
                     driver_image_bytes(false, "Creative Labs Sound Blaster", {0x220, 7, 1, -1}));
    asset_file_write(out + "/SB16.DIG",
                     driver_image_bytes(false, "Creative Labs Sound Blaster 16", {0x220, 5, 1, 5}));
    asset_file_write(out + "/SBMIDI.MDI",
                     driver_image_bytes(true, "Sound Blaster MIDI synthesizer", {0x220, -1, -1, -1}));
    // The file named here must be one written above, and the driver's description is the same text
    // that its image was given.
    asset_file_write(out + "/DIG.INI", driver_ini_text("Host digital audio", "HOSTWAVE.DIG", none));
    asset_file_write(out + "/MDI.INI", driver_ini_text("Host wavetable synthesizer", "HOSTSYN.MDI", none));
    // Made from the same signal, gain and format as HURT.WAV.
    asset_file_write(out + "/ow.wav", wav_bytes(RATE, 16, 1, to_pcm(hurt(), 0.7)));
    asset_file_write(out + "/vurd.xmi", xmidi_bytes(setup_test()));
}

// Picks the sound by the movie's exact file name; any name not listed gets the falling tone with a
// chime. The chime steps are fractions of `seconds`, so the notes spread with the movie's length:
// at seconds / 5, four notes start at 0, 1/5, 2/5 and 3/5 of it.
std::vector<uint8_t> movie_sound_track(const std::string& movie, double seconds)
{
    signal track;
    if (movie == "INTRO.FLC")  // the sun rises over the wind
        track = mixed(wind(), chime({523, 659, 784, 1047}, seconds / 5), 1.5);
    else if (movie == "W1START.FLC")
        track = chime({523, 659, 784, 1047}, seconds / 6);
    else if (movie == "LVEND.FLC")
        track = chime({1047, 784, 659, 523}, seconds / 6);
    else if (movie == "FINAL.FLC")
        track = mixed(wind(), chime({523, 659, 784, 1047, 1319, 1568}, seconds / 8), 2.0);
    else if (movie == "DROWN.FLC")
        track = bubbles(seconds);
    else if (movie == "KEYMADE.FLC")  // the key's pieces click together
        track = chime({784, 1047, 1568}, seconds / 4);
    else
        track = mixed(swoon(seconds), chime({2093, 2637, 3136}, seconds / 4), 0.3);
    // The track is fitted before to_pcm, so the peak is measured on what is kept, and a loud part
    // that was cut off does not make the rest quieter.
    const std::string bytes = wav_bytes(RATE, 16, 1, to_pcm(fit(track, seconds), 0.6));
    return {bytes.begin(), bytes.end()};
}
