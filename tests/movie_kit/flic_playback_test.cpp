// The movie kit against movies written by our FLIC writer: every chunk
// kind decodes to the frames it was made from, damaged files are refused
// at open, and the changed rectangle, the ring frame and the pacing work.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "kits/movie/smack.h"
#include "tools/writers/flic_writer.h"

namespace {

// A descriptor over the bytes, as movie_open would give one.
struct movie_fd {
    int fd;
    explicit movie_fd(const std::vector<uint8_t>& bytes)
    {
        fd = memfd_create("movie", 0);
        EXPECT_GE(fd, 0);
        // The write leaves the offset at the end of the bytes; without the seek after it a read
        // would start there and find nothing.
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::lseek(fd, 0, SEEK_SET);
    }
    ~movie_fd() { ::close(fd); }
};

smack_movie* open_movie(const std::vector<uint8_t>& bytes)
{
    // The descriptor closes on return, so the movie handed back has to play without it.
    movie_fd file(bytes);
    return SmackOpen(file.fd, SMACK_FILE_HANDLE | SMACK_NEED_VOLUME | SMACK_NEED_PAN, -1);
}

// A linear congruential step modulo 2^32. The result is bits 16 to 30, 0..32767, as the low bits
// repeat after short periods. Seed 7 gives 19564 first, the same in each run.
uint32_t next_value(uint32_t& seed)
{
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
}

std::array<uint8_t, 768> test_palette(int shift)
{
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 768; ++i) {
        uint8_t v6 = uint8_t((i * 7 + shift) & 63);
        // Repeating the top two bits at the bottom spreads 0..63 over 0..255: 63 gives 252 | 3 =
        // 255, 16 gives 64 | 1 = 65. A shift right by 2 gives the six-bit value back.
        p[i] = uint8_t((v6 << 2) | (v6 >> 4));  // exact in both palette chunks
    }
    return p;
}

// Frames that change in places: stripes, a moving box, noise, flat runs.
std::vector<flic_source_frame> test_frames(int width, int height, int count)
{
    std::vector<flic_source_frame> frames(count);
    uint32_t seed = 7;
    for (int f = 0; f < count; ++f) {
        auto& fr = frames[f];
        // The division keeps one palette for three frames, so a movie has frames with a palette
        // change and frames without.
        fr.palette = test_palette(f / 3);
        fr.pixels.resize(size_t(width) * height);
        // Starting from the frame before leaves most pixels equal, which gives the deltas
        // something to skip.
        if (f > 0)
            fr.pixels = frames[f - 1].pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t& px = fr.pixels[size_t(y) * width + x];
                // Frame 0 is stripes alone. Later frames put a 9 by 6 box at (3f, f), so frame 2
                // has 202 in columns 6..14 of rows 2..7, and change about one other pixel in 32.
                // The old box is not wiped out, and the picture's edges cut the box.
                if (f == 0)
                    px = uint8_t((x / 8 + y / 5) & 0xFF);
                else if (x >= f * 3 && x < f * 3 + 9 && y >= f && y < f + 6)
                    px = uint8_t(200 + f);
                else if ((next_value(seed) & 31) == 0)
                    px = uint8_t(next_value(seed));
            }
        // Frames 3 and 7 get a bottom row of zeros, one flat run as wide as the picture.
        if (f % 4 == 3)
            std::fill(fr.pixels.end() - width, fr.pixels.end(), 0);
    }
    return frames;
}

void expect_plays(const std::vector<flic_source_frame>& frames, int width, int height,
                  const flic_write_options& options)
{
    smack_movie* movie = open_movie(flic_encode(width, height, frames, options));
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->frames, frames.size());
    std::vector<uint8_t> screen(size_t(width) * height);
    // One call sets the target for the whole movie: each SmackDoFrame below draws into screen,
    // which must keep its storage until the movie is closed.
    SmackToBuffer(movie, 0, 0, uint32_t(width), uint32_t(height), screen.data(), 0);
    // Every frame, then the ring frame back to the first.
    for (size_t f = 0; f <= frames.size(); ++f) {
        // With nine frames, f = 9 wants frame 0 again.
        size_t want = f % frames.size();
        SmackDoFrame(movie);
        EXPECT_EQ(screen, frames[want].pixels) << "frame " << f;
        EXPECT_EQ(0, std::memcmp(movie->palette, frames[want].palette.data(), 768)) << "frame " << f;
        SmackNextFrame(movie);
    }
    SmackClose(movie);
}

using kind = flic_chunk_kind;

TEST(FlicPlayback, EveryChunkKindDecodesToItsFrames)
{
    struct row {
        const char* name;
        int width, height;
        flic_write_options options;
    };
    flic_write_options fli, stamped, odd, no_ring;
    fli.fli = fli.six_bit_palette = true;
    stamped.postage_stamp = true;
    stamped.kinds = {kind::copy, kind::delta_fli, kind::delta_flc, kind::byte_run, kind::copy};
    odd.kinds = {kind::byte_run};
    no_ring.ring_frame = false;
    std::vector<row> rows = {
        {"byte runs, word deltas, 256 colours", 64, 40, {}}, {"line deltas, 64 colours, .FLI", 320, 200, fli},
        {"copy and mixed deltas, stamp", 50, 30, stamped},   {"odd width: last-pixel codes", 33, 17, odd},
        {"wide picture: many packets a line", 640, 12, {}},  {"no ring frame", 16, 16, no_ring},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        expect_plays(test_frames(r.width, r.height, 9), r.width, r.height, r.options);
    }
}

TEST(FlicPlayback, BlackFrameClearsThePicture)
{
    auto frames = test_frames(20, 10, 3);
    // Frame 2 was made from frame 1 before this fill, so its delta has to bring the whole picture
    // back from black.
    std::fill(frames[1].pixels.begin(), frames[1].pixels.end(), 0);
    flic_write_options options;
    options.kinds = {kind::byte_run, kind::black, kind::delta_flc};
    expect_plays(frames, 20, 10, options);
}

TEST(FlicPlayback, ChangedRectangleIsTheBoxOfTheDelta)
{
    auto frames = test_frames(40, 30, 1);
    frames.push_back(frames[0]);
    // The exclusive or with a value other than 0 changes each pixel of the box, columns 11..16 and
    // rows 5..8, and nothing else differs between the two frames.
    for (int y = 5; y < 9; ++y)
        for (int x = 11; x < 17; ++x)
            frames[1].pixels[y * 40 + x] ^= 0x55;
    for (kind k : {kind::delta_flc, kind::delta_fli}) {
        flic_write_options options;
        options.kinds = {kind::byte_run, k};
        smack_movie* movie = open_movie(flic_encode(40, 30, frames, options));
        ASSERT_NE(movie, nullptr);
        SmackDoFrame(movie);
        ASSERT_EQ(SmackToBufferRect(movie, 0), 1);
        EXPECT_EQ(movie->last_rect_w, 40u);  // a full frame
        // Asking uses the change up: a second call gives 0 until another frame is decoded.
        EXPECT_EQ(SmackToBufferRect(movie, 0), 0);
        SmackNextFrame(movie);
        SmackDoFrame(movie);
        ASSERT_EQ(SmackToBufferRect(movie, 0), 1);
        // Word deltas change whole pixel pairs: 10..17 instead of 11..16.
        uint32_t x = k == kind::delta_flc ? 10 : 11, w = k == kind::delta_flc ? 8 : 6;
        EXPECT_EQ(movie->last_rect_x, x);
        EXPECT_EQ(movie->last_rect_y, 5u);
        EXPECT_EQ(movie->last_rect_w, w);
        EXPECT_EQ(movie->last_rect_h, 4u);
        // Frame 1 is a copy of frame 0 with the same palette, so none is reported as new.
        EXPECT_EQ(movie->new_palette, 0u);
        EXPECT_EQ(SmackToBufferRect(movie, 0), 0);
        SmackClose(movie);
    }
}

TEST(FlicPlayback, CopiesIntoAWindowOfALargerBuffer)
{
    auto frames = test_frames(8, 6, 2);
    smack_movie* movie = open_movie(flic_encode(8, 6, frames, {}));
    ASSERT_NE(movie, nullptr);
    std::vector<uint8_t> screen(20 * 10, 0xEE);
    // Four rows at (3, 2) of a 20-byte-wide page: the rest stays.
    SmackToBuffer(movie, 3, 2, 20, 4, screen.data(), 0);
    SmackDoFrame(movie);
    // The picture has six rows but the window four, so its last two are cut. Screen (3, 2) is
    // picture pixel (0, 0) and (10, 5) is (7, 3). At this size frame 0 holds just 0 and 1, so 0xEE
    // can't be mistaken for a pixel.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 3 && x < 11 && y >= 2 && y < 6;
            uint8_t want = inside ? frames[0].pixels[(y - 2) * 8 + (x - 3)] : 0xEE;
            ASSERT_EQ(screen[y * 20 + x], want) << x << "," << y;
        }
    SmackClose(movie);
}

TEST(FlicPlayback, DamagedMoviesAreRefusedAtOpen)
{
    auto good = flic_encode(32, 20, test_frames(32, 20, 4), {});
    auto patched = [&](size_t at, std::vector<uint8_t> with) {
        auto b = good;
        std::copy(with.begin(), with.end(), b.begin() + at);
        return b;
    };
    size_t frame1 = 128;
    size_t chunk1 = frame1 + 16;           // the palette chunk
    // Past the 6-byte chunk header, the palette has a 2-byte packet count, one skip byte, one
    // count byte and 256 * 3 colour bytes: 144 + 778 = 922.
    size_t chunk2 = chunk1 + 6 + 4 + 768;  // the byte runs
    struct row {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each patch writes little-endian bytes into a copy of the good file. At chunk1 + 8 is the
    // palette packet's skip count: skipping 10 with a count of 0, which means 256, would fill
    // entries 10..265. At chunk2 + 7, after the line's packet count, is the first run length: 100
    // pixels in a line of 32.
    std::vector<row> rows = {
        {"empty", {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"wrong magic", patched(4, {0x34, 0x12})},
        {"no frames", patched(6, {0, 0})},
        {"more frames than present", patched(6, {40, 0})},
        {"size larger than the file", patched(0, {0xFF, 0xFF, 0xFF, 0})},
        {"frame chunk past the end", patched(frame1, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"chunk past its frame", patched(chunk1, {0xFF, 0xFF, 0, 0})},
        {"palette past entry 255", patched(chunk1 + 8, {10, 0})},
        {"byte run past the right edge", patched(chunk2 + 7, {100})},
        {"15-bit colour", patched(12, {16, 0})},
        {"frame time of 20 s", patched(16, {0x20, 0x4E, 0, 0})},
        {"cut in the last frame", std::vector<uint8_t>(good.begin(), good.end() - 3)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<uint8_t> bytes = r.bytes;
        if (r.name == std::string("cut in the last frame")) {  // keep the header honest
            uint32_t n = uint32_t(bytes.size());
            // With the old length in the size field, the file would be refused for its size, as in
            // a row above, and the cut frame would go untested.
            std::memcpy(bytes.data(), &n, 4);
        }
        smack_movie* movie = open_movie(bytes);
        EXPECT_EQ(movie, nullptr);
        SmackClose(movie);
    }
    // The undamaged file has to open, or the refusals above would prove nothing.
    smack_movie* movie = open_movie(good);
    EXPECT_NE(movie, nullptr);
    SmackClose(movie);
}

TEST(FlicPlayback, OpensOnlyDescriptors)
{
    movie_fd file(flic_encode(8, 8, test_frames(8, 8, 1), {}));
    // The file is good and only SMACK_FILE_HANDLE is left out, so the refusal comes from the
    // flags.
    EXPECT_EQ(SmackOpen(file.fd, 0, -1), nullptr);
}

// A clock the test moves: waits jump straight to the time asked for.
uint64_t fake_now;
std::vector<uint64_t> waits;
uint64_t fake_clock() { return fake_now; }
void fake_wait(uint64_t until)
{
    waits.push_back(until);
    fake_now = until;
}

TEST(FlicPlayback, FramesArePacedByTheFileSpeed)
{
    smack_set_clock({fake_clock, fake_wait});
    fake_now = 1'000'000'000;
    waits.clear();
    flic_write_options options;
    options.frame_ms = 50;
    smack_movie* movie = open_movie(flic_encode(8, 8, test_frames(8, 8, 3), options));
    ASSERT_NE(movie, nullptr);
    SmackDoFrame(movie);
    EXPECT_EQ(SmackWait(movie), 1);  // too early: time passes in the wait
    // The clock now stands at the due time, so this call returns at once and adds nothing to
    // waits.
    EXPECT_EQ(SmackWait(movie), 0);
    EXPECT_EQ(waits, std::vector<uint64_t>{1'050'000'000});
    SmackNextFrame(movie);
    fake_now += 20'000'000;  // drawing took 20 ms: 30 ms left of the next 50
    SmackDoFrame(movie);
    EXPECT_EQ(SmackWait(movie), 1);
    // The due time counts from the last due time, 1.05 s + 50 ms, not from the end of the drawing
    // at 1.07 s, so small delays don't add up.
    EXPECT_EQ(waits.back(), 1'100'000'000u);
    fake_now += 500'000'000;  // far behind: no burst, a new schedule
    uint64_t late = fake_now;
    SmackNextFrame(movie);
    SmackDoFrame(movie);
    EXPECT_EQ(SmackWait(movie), 1);
    // The clock stands at 1.6 s, past the 1.15 s the old schedule would give, so the next frame is
    // due 50 ms from now, at 1.65 s.
    EXPECT_EQ(waits.back(), late + 50'000'000);
    SmackClose(movie);
    // The clock is set for no single movie, so it is taken out here, or later tests would run on
    // the fake time.
    smack_set_clock({});
}

TEST(FlicPlayback, VolumeAndPanAreKeptInRange)
{
    smack_movie* movie = open_movie(flic_encode(8, 8, test_frames(8, 8, 1), {}));
    ASSERT_NE(movie, nullptr);
    SmackVolumePan(movie, SMACK_ALL_TRACKS, 99999, SMACK_PAN_CENTRE);
    EXPECT_EQ(movie->volume, SMACK_VOLUME_MAX);
    // Both values are below their ranges and come out as 0, not as an error or a wrapped number.
    SmackVolumePan(movie, SMACK_ALL_TRACKS, -5, -1);
    EXPECT_EQ(movie->volume, 0);
    EXPECT_EQ(movie->pan, 0);
    EXPECT_EQ(SmackSoundUseMSS(nullptr), 1);
    SmackClose(movie);
}

}  // namespace
