// FLIC encoding: header, frames and the chunk kinds the movie kit reads.
#include "tools/writers/flic_writer.h"

#include <algorithm>
#include <stdexcept>

#include "base/byte_order.h"
#include "base/whole_file.h"

namespace {

// flic_encode checks its input, turns each picture into one frame chunk through encode_frame, and
// fills the 128-byte file header last, because that needs the final size and the offset of the
// second frame. encode_frame gathers a frame's sub-chunks (stamp, palette, pixels) and put_chunk
// wraps each with its size and type. The delta encoders compare source pictures, not decoded ones;
// this works because the pixel chunks lose nothing, so what a player holds after a frame equals
// its source. Multi-byte numbers are little-endian throughout.
constexpr uint16_t MAGIC_FLI = 0xAF11;
constexpr uint16_t MAGIC_FLC = 0xAF12;
constexpr uint16_t FRAME_CHUNK = 0xF1FA;
constexpr uint16_t COLOR_256 = 4, DELTA_FLC = 7, COLOR_64 = 11, DELTA_FLI = 12, BLACK = 13, BYTE_RUN = 15,
                   COPY = 16, PSTAMP = 18;

using bytes = std::vector<uint8_t>;

void patch32(bytes& out, size_t at, uint32_t v) { put_le32(&out[at], v); }

// A chunk: size and type, then the payload (padded to an even size).
void put_chunk(bytes& out, uint16_t type, const bytes& payload)
{
    // The stored size counts the 6-byte chunk header and the pad byte, so a 5-byte payload gives
    // 12 and the next chunk starts at an even distance from this one.
    size_t size = 6 + payload.size() + (payload.size() & 1);
    append_le32(out, uint32_t(size));
    append_le16(out, type);
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() & 1)
        out.push_back(0);
}

// Writes the whole palette even if one colour changed, as a single packet: 4 bytes of packet data
// and 768 of colours. With six_bit each component drops its two low bits, so 255 becomes 63.
bytes encode_colors(const std::array<uint8_t, 768>& palette, bool six_bit)
{
    bytes out;
    append_le16(out, 1);  // one packet:
    out.push_back(0);     // skip none
    // The entry count is one byte, which cannot hold 256; 0 stands for it.
    out.push_back(0);     // 256 entries
    for (uint8_t v : palette)
        out.push_back(six_bit ? uint8_t(v >> 2) : v);
    return out;
}

// One line as byte runs: repeats of 3 or more as fills, the rest literal.
void encode_byte_run_line(bytes& out, const uint8_t* row, int width)
{
    bytes line;
    int packets = 0;
    int x = 0;
    while (x < width) {
        int run = 1;
        // The count is a signed byte, so a longer run is split at 127 and goes on in the next
        // packet.
        while (x + run < width && run < 127 && row[x + run] == row[x])
            ++run;
        // Here a positive count is a fill and a negative one a literal, the reverse of the delta
        // chunks. The row 5 5 5 5 7 8 becomes 4, 5 and then 254 (-2), 7, 8: two packets.
        if (run >= 3) {
            line.push_back(uint8_t(run));
            line.push_back(row[x]);
            x += run;
        } else {
            int start = x, n = 0;
            while (x < width && n < 127) {
                // A literal stops where three equal bytes start, so that they become a fill. This
                // cannot happen on its first byte, since run would then have been at least 3; n is
                // therefore at least 1 and the outer loop always moves on.
                if (x + 2 < width && row[x] == row[x + 1] && row[x] == row[x + 2])
                    break;
                ++x;
                ++n;
            }
            line.push_back(uint8_t(-n));
            line.insert(line.end(), row + start, row + start + n);
        }
        ++packets;
    }
    // The packet count is one byte and comes before the packets, which is why the line is built
    // apart. Above 255 it is written as 0; the packets still add up to the width, which tells a
    // reader where the line ends.
    out.push_back(uint8_t(packets > 255 ? 0 : packets));
    out.insert(out.end(), line.begin(), line.end());
}

bytes encode_byte_run(const uint8_t* pixels, int width, int height)
{
    bytes out;
    for (int y = 0; y < height; ++y)
        encode_byte_run_line(out, pixels + y * width, width);
    return out;
}

// Line deltas: the changed lines from the first to the last, each as
// packets of skipped and changed bytes.
bytes encode_delta_fli(const uint8_t* prev, const uint8_t* cur, int width, int height)
{
    // Compares one whole line of both pictures; the two loops below use it to trim unchanged lines
    // from the top and the bottom.
    auto same = [&](int y) { return std::equal(cur + y * width, cur + (y + 1) * width, prev + y * width); };
    int y0 = 0;
    while (y0 < height && same(y0))
        ++y0;
    int y1 = height - 1;
    while (y1 >= y0 && same(y1))
        --y1;
    bytes out;
    if (y0 > y1) {  // nothing changed
        append_le16(out, 0);
        append_le16(out, 0);
        return out;
    }
    append_le16(out, unsigned(y0));
    // Unchanged lines between y0 and y1 count too. The loop below leaves them without packets, so
    // each costs a single 0 byte.
    append_le16(out, unsigned(y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* p = prev + y * width;
        const uint8_t* c = cur + y * width;
        bytes line;
        int packets = 0, x = 0, last = 0;
        while (true) {
            while (x < width && c[x] == p[x])
                ++x;
            if (x >= width)
                break;
            int start = x;
            // A changed stretch over 127 bytes is cut here; the rest follows as another packet
            // with a skip of 0.
            while (x < width && x - start < 127 && c[x] != p[x])
                ++x;
            // gaps wider than a skip byte become empty packets
            while (start - last > 255) {
                // A gap of 300 gives the pair 255, 0 and then a skip of 45 in front of the changed
                // bytes. The empty packets count as packets like the others.
                line.push_back(255);
                line.push_back(0);
                last += 255;
                ++packets;
            }
            line.push_back(uint8_t(start - last));
            int n = x - start;
            // A negative count repeats one byte, a positive one copies. The fill is used only if
            // the whole stretch has one value; mixed stretches are not split.
            if (n >= 2 && std::all_of(c + start, c + x, [&](uint8_t v) { return v == c[start]; })) {
                line.push_back(uint8_t(-n));
                line.push_back(c[start]);
            } else {
                line.push_back(uint8_t(n));
                line.insert(line.end(), c + start, c + x);
            }
            last = x;
            ++packets;
        }
        // The packet count must fit one byte. A 640-byte line with every other byte changed would
        // need 320 packets; written literally it takes 6, the last with 5 bytes.
        if (packets > 255) {  // too many packets: the whole line literally
            line.clear();
            packets = 0;
            for (int s = 0; s < width; s += 127, ++packets) {
                int n = std::min(127, width - s);
                line.push_back(0);
                line.push_back(uint8_t(n));
                line.insert(line.end(), c + s, c + s + n);
            }
        }
        out.push_back(uint8_t(packets));
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Word deltas: pixel pairs; skipped lines as one negative word, an odd
// last pixel through its own line code.
bytes encode_delta_flc(const uint8_t* prev, const uint8_t* cur, int width, int height)
{
    // The lines are built apart because the count of changed lines is written in front of them.
    bytes body;
    int lines = 0, skip = 0;
    int pairs = width / 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = prev + y * width;
        const uint8_t* c = cur + y * width;
        if (std::equal(c, c + width, p)) {
            ++skip;
            continue;
        }
        // Skips are written only once a changed line follows, so unchanged lines at the bottom of
        // the picture cost nothing.
        while (skip > 0) {
            int n = std::min(skip, 0x3FFF);
            // The negated count has its top two bits set, which marks a skip word: 5 lines give
            // 0xFFFB. The limit of 0x3FFF keeps both bits set, as the largest skip is 0xC001.
            append_le16(body, unsigned(0x10000 - n));
            skip -= n;
        }
        // The packets cover pairs only, so an odd width needs this word for its last pixel. Top
        // bits 10 mark it and the low byte is the colour. It must come before the line's packet
        // count, which follows even when it is 0.
        if ((width & 1) && c[width - 1] != p[width - 1])
            append_le16(body, 0x8000u | c[width - 1]);
        bytes line;
        int packets = 0, w = 0, last = 0;
        auto pair_same = [&](int i) { return c[2 * i] == p[2 * i] && c[2 * i + 1] == p[2 * i + 1]; };
        while (true) {
            while (w < pairs && pair_same(w))
                ++w;
            if (w >= pairs)
                break;
            int start = w;
            while (w < pairs && w - start < 127 && !pair_same(w))
                ++w;
            // Skips are stored in bytes but counted here in pairs, so the largest step is 127
            // pairs, or 254 bytes. A gap of 200 pairs gives 254, 0 and then a skip of 146.
            while (2 * (start - last) > 255) {  // empty packets across wide gaps
                int step = 127;
                line.push_back(uint8_t(2 * step));
                line.push_back(0);
                last += step;
                ++packets;
            }
            line.push_back(uint8_t(2 * (start - last)));
            int n = w - start;
            // A repeat needs at least two pairs, all equal to the first; it is stored as a
            // negative count and that one pair.
            bool repeat = n >= 2;
            for (int i = start + 1; i < w && repeat; ++i)
                repeat = c[2 * i] == c[2 * start] && c[2 * i + 1] == c[2 * start + 1];
            if (repeat) {
                line.push_back(uint8_t(-n));
                line.push_back(c[2 * start]);
                line.push_back(c[2 * start + 1]);
            } else {
                line.push_back(uint8_t(n));
                line.insert(line.end(), c + 2 * start, c + 2 * w);
            }
            last = w;
            ++packets;
        }
        append_le16(body, unsigned(packets));
        body.insert(body.end(), line.begin(), line.end());
        // Only lines with packets or a last-pixel word are counted; skip words are not.
        ++lines;
    }
    bytes out;
    append_le16(out, unsigned(lines));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Builds one frame chunk. prev is the picture shown before this one, null for the first frame; it
// decides whether a palette is written and what the deltas refer to.
bytes encode_frame(const flic_source_frame* prev, const flic_source_frame& cur, int width, int height,
                   flic_chunk_kind kind, const flic_write_options& options, bool stamp)
{
    std::vector<std::pair<uint16_t, bytes>> chunks;
    if (stamp)
        chunks.push_back({PSTAMP, bytes{100, 0, 63, 0, 1, 0}});
    // The ring frame passes here too, so a movie whose palette changed gets its first palette back
    // when it loops.
    if (!prev || prev->palette != cur.palette)
        chunks.push_back({options.six_bit_palette ? COLOR_64 : COLOR_256,
                          encode_colors(cur.palette, options.six_bit_palette)});
    if (kind == flic_chunk_kind::automatic)
        kind = !prev ? flic_chunk_kind::byte_run
                     : (options.fli ? flic_chunk_kind::delta_fli : flic_chunk_kind::delta_flc);
    // Must come before the switch, whose delta cases read through prev.
    if (!prev && (kind == flic_chunk_kind::delta_fli || kind == flic_chunk_kind::delta_flc))
        throw std::invalid_argument("the first frame has nothing to be a delta of");
    const uint8_t* px = cur.pixels.data();
    switch (kind) {
    case flic_chunk_kind::byte_run: chunks.push_back({BYTE_RUN, encode_byte_run(px, width, height)}); break;
    case flic_chunk_kind::copy: chunks.push_back({COPY, cur.pixels}); break;
    case flic_chunk_kind::black:
        // A black chunk has no payload, so any other colour would be lost without notice.
        if (std::any_of(cur.pixels.begin(), cur.pixels.end(), [](uint8_t v) { return v != 0; }))
            throw std::invalid_argument("a black frame must be all colour 0");
        chunks.push_back({BLACK, {}});
        break;
    case flic_chunk_kind::delta_fli:
        chunks.push_back({DELTA_FLI, encode_delta_fli(prev->pixels.data(), px, width, height)});
        break;
    case flic_chunk_kind::delta_flc:
        // Equal pictures get no pixel chunk at all; with the palette unchanged too, the frame is
        // just its 16-byte header with a chunk count of 0.
        if (prev->pixels != cur.pixels)
            chunks.push_back({DELTA_FLC, encode_delta_flc(prev->pixels.data(), px, width, height)});
        break;
    case flic_chunk_kind::automatic: break;
    }
    bytes payload;
    for (auto& [type, data] : chunks)
        put_chunk(payload, type, data);
    bytes out;
    append_le32(out, uint32_t(16 + payload.size()));
    append_le16(out, FRAME_CHUNK);
    append_le16(out, unsigned(chunks.size()));
    append_le16(out, 0);  // delay
    append_le16(out, 0);  // reserved
    append_le16(out, 0);  // width override
    append_le16(out, 0);  // height override
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace

bytes flic_encode(int width, int height, const std::vector<flic_source_frame>& frames,
                  const flic_write_options& options)
{
    if (frames.empty() || frames.size() > 0xFFFF)
        throw std::invalid_argument("1 to 65535 frames");
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        throw std::invalid_argument("bad picture size");
    for (const auto& f : frames)
        if (f.pixels.size() != size_t(width) * size_t(height))
            throw std::invalid_argument("frame size differs from the picture size");

    // Room for the header goes in first, so that out.size() is a true file offset while frames are
    // appended.
    bytes out(128, 0);
    size_t second_frame = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        flic_chunk_kind kind = i < options.kinds.size() ? options.kinds[i] : flic_chunk_kind::automatic;
        if (i == 1)
            second_frame = out.size();
        bytes frame = encode_frame(i ? &frames[i - 1] : nullptr, frames[i], width, height, kind, options,
                                   options.postage_stamp && i == 0);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    // The ring frame is always a delta from the last picture to the first, whatever options.kinds
    // says. It adds to the file size but not to the frame count in the header.
    if (options.ring_frame) {
        flic_chunk_kind kind = options.fli ? flic_chunk_kind::delta_fli : flic_chunk_kind::delta_flc;
        bytes ring = encode_frame(&frames.back(), frames.front(), width, height, kind, options, false);
        out.insert(out.end(), ring.begin(), ring.end());
    }
    bytes head;
    append_le32(head, uint32_t(out.size()));
    append_le16(head, options.fli ? MAGIC_FLI : MAGIC_FLC);
    append_le16(head, unsigned(frames.size()));
    append_le16(head, unsigned(width));
    append_le16(head, unsigned(height));
    append_le16(head, 8);  // depth
    append_le16(head, 3);  // flags: written completely
    // .FLI speed is in 1/70 s and the division rounds down: 70 ms gives 4. The .FLC header takes
    // milliseconds as they are.
    append_le32(head, options.fli ? options.frame_ms * 70 / 1000 : options.frame_ms);
    std::copy(head.begin(), head.end(), out.begin());
    if (!options.fli) {
        // Offsets of the first and second frame. A player that loops goes on from the second one
        // after the ring frame, which already shows the first picture. With a single frame both
        // offsets are 128.
        patch32(out, 80, 128);
        patch32(out, 84, uint32_t(second_frame ? second_frame : 128));
    }
    return out;
}

bool flic_write_file(const std::string& path, const bytes& data)
{
    // An empty result means success; anything else is reduced to false.
    return replace_whole_file(path, {reinterpret_cast<const char*>(data.data()), data.size()}).empty();
}
