// zopen of a 1 MB archive member and oat_load of a 10,000-line
// attribute file, in a scratch directory of their own.

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/scratch_folder.h"
#include "core/oat.h"
#include "core/resource.h"
#include "core/wpr_write.h"

namespace {

// The archive is written and opened once before the timed loop, so each iteration measures only
// zopen, a touch of the start pointer and zclose.
void BM_zopen_1mb_member(benchmark::State& state)
{
    const bench_scratch_folder dir("core_bench", bench_scratch_folder::enter::yes);
    // Game data compresses: a texture-like megabyte of repeating runs with noise.
    std::mt19937 gen(1);
    wpr_member member{"TEXTURE.BIN", std::vector<unsigned char>(1 << 20)};
    // The base value steps every 64 bytes and repeats every 2048, with noise of 0 to 3 on top:
    // byte 130 gets 2 plus noise. The fixed seed gives the same bytes on every run.
    for (size_t i = 0; i < member.data.size(); ++i)
        member.data[i] = static_cast<unsigned char>((i / 64) % 32 + (gen() % 4));
    wpr_write("MAIN.WPR", {{"OTHER.OAT", {'A', ' ', '1'}}, member}, nullptr);
    resource_state.main_archive = wpr_open("MAIN.WPR");
    for (auto _ : state) {
        zfile* f = zopen("TEXTURE.BIN", "rb");
        benchmark::DoNotOptimize(f->start);
        zclose(f);
    }
    // The braced list above copied the member, so its data still has its 1,048,576 bytes here.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(member.data.size()));
    wpr_close(resource_state.main_archive);
    // Cleared so that the global state, which outlives this function, keeps no pointer to the
    // closed archive.
    resource_state.main_archive = nullptr;
}
BENCHMARK(BM_zopen_1mb_member)->Unit(benchmark::kMillisecond);

void BM_oat_load_10000_lines(benchmark::State& state)
{
    const bench_scratch_folder dir("core_bench", bench_scratch_folder::enter::yes);
    std::string text;
    int lines = 0;
    // Each pass adds eight lines, so the loop ends after 1250 records at exactly 10000; the step
    // added to the count must match the lines appended.
    for (int record = 0; lines < 10000; ++record) {
        text += "OBJ" + std::to_string(record) + " {\r\n";
        text += "  POSITION 1.5 -2.25 " + std::to_string(record) + "\r\n";
        text += "  SPEED " + std::to_string(record * 0.5) + "\r\n";
        text += "  MODEL CRATE" + std::to_string(record % 10) + "\r\n";
        text += "  SOLID TRUE\r\n";
        text += "  # a comment line\r\n";
        text += "  ? ANONYMOUS ENTRY\r\n";
        text += "}\r\n";
        lines += 8;
    }
    std::FILE* f = std::fopen("LEVEL.OAT", "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the buffered text, which must be in the file before the first load.
    std::fclose(f);
    for (auto _ : state) {
        // A fresh scope each time keeps entries from piling up across iterations; its set-up and
        // release are timed too.
        oat_scope scope;
        oat_init(&scope);
        oat_load(&scope, "LEVEL");
        benchmark::DoNotOptimize(scope.fields);
        oat_free(&scope);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_oat_load_10000_lines)->Unit(benchmark::kMillisecond);

}  // namespace
