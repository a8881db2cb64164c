// One second of output (22,050 frames) with all eight sample voices
// playing looped samples of mixed formats and rates at different pans,
// and a looped sequence of chords on the synthesizer.
// "sound_seconds_per_second" reports how many seconds of sound one second
// of wall-clock time makes, "minor_faults" the page faults taken while
// mixing one second of sound (the set-up's loading of the instruments
// left out).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kits/sound/ail.h"
#include "bench/support/scratch_folder.h"
#include "kits/sound/output.h"
#include "tools/writers/sound_writers.h"

namespace {

// Measures how fast the sound kit mixes when its voices are busy. The set-up writes driver files
// to a scratch folder, starts the kit, then starts eight looped samples and a sequence built in
// memory. Each timed iteration pulls one second of output in blocks, and the page-fault count is
// sampled just before and after the loop. The images handed to the kit stay allocated until it has
// been shut down.
long minor_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Copies by size, since the bytes are binary and may contain zeros. The caller owns the block and
// must release it with AIL_mem_free_lock.
void* kit_copy(const std::string& bytes)
{
    void* block = AIL_mem_alloc_lock(static_cast<uint32_t>(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// Makes half a second of interleaved sine: 22,050 Hz stereo gives 11,025 frames and 22,050 values.
// The second channel runs 7 frames ahead, so the two sides differ.
std::string tone(int rate, int bits, int channels, double hz)
{
    std::vector<int16_t> values;
    for (int i = 0; i < rate / 2; ++i)
        for (int c = 0; c < channels; ++c)
            values.push_back(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * (i + c * 7) / rate)));
    return wav_bytes(rate, bits, channels, values);
}

xmidi_song chords()
{
    xmidi_song song;
    song.channels = {{0, 0, 110, 40}, {1, 48, 100, 88}, {9, 0, 100, 64}};
    for (uint32_t beat = 0; beat < 16; ++beat) {
        // The chord climbs by 2 on each beat and starts over after four: 60, 64, 67 becomes 66,
        // 70, 73 on the fourth.
        for (uint8_t key : {60, 64, 67})
            song.notes.push_back({beat * 30, 28, 0, static_cast<uint8_t>(key + (beat % 4) * 2), 100});
        song.notes.push_back({beat * 30, 60, 1, 48, 90});
        song.notes.push_back({beat * 30, 10, 9, static_cast<uint8_t>(beat % 2 ? 38 : 36), 110});
    }
    return song;
}

void mix_eight_voices_and_a_sequence(benchmark::State& state)
{
    const bench_scratch_folder folder("vurda_sound_bench", bench_scratch_folder::enter::yes);
    // Each stream is a temporary that is flushed and closed at the end of its statement, so the
    // files are complete before the install calls below.
    std::ofstream("BENCH.DIG", std::ios::binary) << driver_image_bytes(false, "Bench audio", {});
    std::ofstream("BENCH.MDI", std::ios::binary) << driver_image_bytes(true, "Bench synth", {});
    std::ofstream("DIG.INI", std::ios::binary) << driver_ini_text("Bench audio", "BENCH.DIG", {});
    std::ofstream("MDI.INI", std::ios::binary) << driver_ini_text("Bench synth", "BENCH.MDI", {});

    sound_kit_bind_host(nullptr);
    AIL_startup();
    HDIGDRIVER dig;
    HMDIDRIVER mdi;
    if (AIL_install_DIG_INI(&dig) != AIL_INIT_SUCCESS || AIL_install_MDI_INI(&mdi) != AIL_INIT_SUCCESS) {
        state.SkipWithError(AIL_last_error());
        return;
    }
    const struct {
        int rate, bits, channels;
    } formats[] = {{22050, 16, 1}, {11025, 8, 1}, {44100, 16, 2}, {22050, 8, 2},
                   {16000, 16, 1}, {8000, 8, 1},  {22050, 16, 2}, {32000, 16, 1}};
    std::vector<void*> images;
    for (int i = 0; i < 8; ++i) {
        images.push_back(
            kit_copy(tone(formats[i].rate, formats[i].bits, formats[i].channels, 200.0 + 50 * i)));
        HSAMPLE s = AIL_allocate_sample_handle(dig);
        AIL_init_sample(s);
        AIL_set_sample_file(s, images.back(), 0);
        // A loop count of 0 means repeat without end, so the half-second samples keep all voices
        // busy however many iterations run.
        AIL_set_sample_loop_count(s, 0);
        AIL_set_sample_pan(s, i * 16);
        AIL_set_sample_volume(s, 90);
        AIL_start_sample(s);
    }
    HSEQUENCE q = AIL_allocate_sequence_handle(mdi);
    images.push_back(kit_copy(xmidi_bytes(chords())));
    AIL_init_sequence(q, images.back(), 0);
    AIL_set_sequence_loop_count(q, 0);
    AIL_start_sequence(q);

    const int rate = sound_kit_output_rate();
    std::vector<int16_t> out(static_cast<std::size_t>(rate) * 2);
    // Taken after the output vector has been zero-filled, so the first touch of its pages is not
    // counted.
    const long faults_before = minor_faults();
    for (auto _ : state) {
        // The host pulls in blocks of 1,024 frames.
        for (int done = 0; done < rate; done += 1024)
            sound_kit_mix(out.data() + done * 2, std::min(1024, rate - done));
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration makes one second of sound, so the iteration rate is already the wanted figure.
    state.counters["sound_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["minor_faults"] = benchmark::Counter(static_cast<double>(minor_faults() - faults_before),
                                                        benchmark::Counter::kAvgIterations);
    // Shutdown comes before the frees, so no sample or sequence is still playing from these
    // blocks.
    AIL_shutdown();
    for (void* image : images)
        AIL_mem_free_lock(image);
}

}  // namespace

BENCHMARK(mix_eight_voices_and_a_sequence)->Unit(benchmark::kMillisecond)->UseRealTime();
