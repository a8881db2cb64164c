// FLIC decoding: header, frame walk and the chunk kinds of a frame.
#include "kits/movie/flic_decode.h"

#include <algorithm>
#include <cstring>

#include "base/byte_order.h"

namespace {

// A bounded little-endian reader over one chunk; a read past the end sets
// `short_read` and gives zeros.
struct flic_cursor {
    // Both `at` and `end` are offsets from the start of the whole movie in `data`, not from the
    // start of the chunk. `at` stays at or below `end`, so the subtraction in has() cannot wrap.
    const uint8_t* data;
    size_t end;
    size_t at;
    bool short_read = false;

    // Once a read has failed, later reads fail too, even a smaller one that would fit. A decoder
    // can therefore do several reads in a row and test `short_read` once after them.
    bool has(size_t n) const { return !short_read && n <= end - at; }
    uint8_t u8()
    {
        if (!has(1)) {
            short_read = true;
            return 0;
        }
        return data[at++];
    }
    uint16_t u16()
    {
        if (!has(2)) {
            short_read = true;
            return 0;
        }
        uint16_t v = le16(data + at);
        at += 2;
        return v;
    }
    // The pointer returned points into the movie's own bytes, nothing is copied. Null means the
    // run does not fit; a run of 0 bytes at the very end still gives a valid pointer.
    const uint8_t* bytes(size_t n)
    {
        if (!has(n)) {
            short_read = true;
            return nullptr;
        }
        const uint8_t* p = data + at;
        at += n;
        return p;
    }
};

// The picture and the box of what a frame wrote.
struct flic_target {
    uint8_t* pixels;
    int width;
    int height;
    flic_frame_effect& effect;

    // Grows the inclusive box by `count` pixels of one line. While x1 < x0 the box is empty, so
    // the first touch replaces it instead of merging with its zeros. For example touch(10, 5, 4)
    // gives columns 10..13 on row 5, and touch(2, 7, 3) widens that to columns 2..13, rows 5..7,
    // including pixels in between that nobody wrote.
    void touch(int x0, int y, int count)
    {
        if (count <= 0)
            return;
        int x1 = x0 + count - 1;
        if (effect.x1 < effect.x0) {
            effect.x0 = x0;
            effect.x1 = x1;
            effect.y0 = y;
            effect.y1 = y;
            return;
        }
        effect.x0 = std::min(effect.x0, x0);
        effect.x1 = std::max(effect.x1, x1);
        effect.y0 = std::min(effect.y0, y);
        effect.y1 = std::max(effect.y1, y);
    }
    uint8_t* row(int y) { return pixels + size_t(y) * size_t(width); }
};

// Each packet is a skip, a count and that many colour triples. The skip counts from the end of the
// previous packet: skip 2, count 3 fills entries 2..4, and a following skip of 1 starts at entry
// 6.
std::string decode_colors(flic_cursor& in, uint8_t* palette, bool six_bit)
{
    int packets = in.u16();
    int index = 0;
    for (int p = 0; p < packets; ++p) {
        index += in.u8();
        int count = in.u8();
        // A byte cannot hold 256, so 0 stands for it. Such a packet passes the range check only
        // when it starts at entry 0.
        if (count == 0)
            count = 256;
        if (in.short_read)
            return "colour chunk is cut short";
        if (index + count > 256)
            return "colour chunk runs past entry 255";
        const uint8_t* rgb = in.bytes(size_t(count) * 3);
        if (!rgb)
            return "colour chunk is cut short";
        for (int i = 0; i < count * 3; ++i) {
            uint8_t v = rgb[i];
            // Widens 0..63 to 0..255 by repeating the top two bits at the bottom, so that full
            // intensity stays full: 63 gives 252 | 3 = 255, 32 gives 128 | 2 = 130, 0 stays 0.
            if (six_bit)
                v = uint8_t(((v & 63) << 2) | ((v & 63) >> 4));
            palette[index * 3 + i] = v;
        }
        index += count;
    }
    return {};
}

std::string decode_byte_run(flic_cursor& in, flic_target& out)
{
    for (int y = 0; y < out.height; ++y) {
        in.u8();  // packet count: unreliable in wide frames, the width decides
        uint8_t* row = out.row(y);
        int x = 0;
        // A row ends only when its pixels reach the width. A count of 0 leaves x where it is, but
        // the pass has still used up a byte, so the loop ends at the latest when the chunk runs
        // out.
        while (x < out.width) {
            // The sign works the other way round from decode_delta_packet: 0x05 repeats the next
            // byte five times, 0xFD (-3) copies three literal bytes.
            int count = int8_t(in.u8());
            if (in.short_read)
                return "byte-run chunk is cut short";
            if (count > 0) {
                if (x + count > out.width)
                    return "byte run passes the right edge";
                uint8_t v = in.u8();
                std::memset(row + x, v, size_t(count));
            } else if (count < 0) {
                count = -count;
                if (x + count > out.width)
                    return "byte run passes the right edge";
                const uint8_t* src = in.bytes(size_t(count));
                if (!src)
                    return "byte-run chunk is cut short";
                std::memcpy(row + x, src, size_t(count));
            }
            x += count;
        }
        // Catches a repeat whose value byte was missing: the zero from u8() has filled the rest of
        // the row and the loop has ended without another test.
        if (in.short_read)
            return "byte-run chunk is cut short";
        out.touch(0, y, out.width);
    }
    return {};
}

// The packets of the two delta chunks, which differ in their unit (a pixel
// or a pair of pixels) and in their messages.
struct delta_kind {
    int unit;
    const char* cut_short;
    const char* past_edge;
};
constexpr delta_kind line_delta{1, "line-delta chunk is cut short", "line delta passes the right edge"};
constexpr delta_kind word_delta{2, "word-delta chunk is cut short", "word delta passes the right edge"};

// One packet of a delta line at x on line y: a skip, then a count of units,
// copied when it is positive, one unit repeated when it is negative. x moves
// past what the packet wrote. Returns the fault, or nothing.
std::string decode_delta_packet(flic_cursor& in, flic_target& out, int y, int& x, const delta_kind& kind)
{
    x += in.u8();
    const int count = int8_t(in.u8());
    if (in.short_read)
        return kind.cut_short;
    // From here on n counts pixels, not units: a count of -3 in a word delta covers 6 pixels.
    const int n = kind.unit * (count < 0 ? -count : count);
    // Tested before any write, and for a count of 0 as well, so a skip alone cannot carry x past
    // the width.
    if (x + n > out.width)
        return kind.past_edge;
    uint8_t* at = out.row(y) + x;
    if (count >= 0) {
        const uint8_t* src = in.bytes(size_t(n));
        if (!src)
            return kind.cut_short;
        std::memcpy(at, src, size_t(n));
    } else {
        const uint8_t* repeated = in.bytes(size_t(kind.unit));
        if (!repeated)
            return kind.cut_short;
        // With a unit of 2 the pixels alternate between the two bytes read (A B A B); with a unit
        // of 1 the index is always 0.
        for (int i = 0; i < n; ++i)
            at[i] = repeated[i % kind.unit];
    }
    // Must come before x moves on, as the box needs the starting column. A packet that only skips
    // has n = 0 and leaves the box alone.
    out.touch(x, y, n);
    x += n;
    return {};
}

std::string decode_delta_fli(flic_cursor& in, flic_target& out)
{
    int y = in.u16();
    int lines = in.u16();
    if (in.short_read)
        return "line-delta chunk is cut short";
    // decode_delta_packet does not check y, so the whole range of lines is checked here before the
    // first packet is decoded.
    if (y + lines > out.height)
        return "line delta passes the bottom";
    for (int l = 0; l < lines; ++l, ++y) {
        int packets = in.u8();
        int x = 0;
        for (int p = 0; p < packets; ++p) {
            std::string fault = decode_delta_packet(in, out, y, x, line_delta);
            if (!fault.empty())
                return fault;
        }
        // A missing packet count reads as 0 and would pass for an unchanged line without this
        // test.
        if (in.short_read)
            return "line-delta chunk is cut short";
    }
    return {};
}

std::string decode_delta_flc(flic_cursor& in, flic_target& out)
{
    // Counts only the lines that carry packets; lines passed over by skip words are not included.
    // Each line starts with control words, read until one has its top two bits clear: that word is
    // the packet count.
    int lines = in.u16();
    int y = 0;
    for (int l = 0; l < lines; ++l, ++y) {
        int packets = -1;
        while (packets < 0) {
            uint16_t word = in.u16();
            if (in.short_read)
                return "word-delta chunk is cut short";
            switch (word & 0xC000) {
            case 0xC000:  // skip lines
                // The word is a negative 16-bit number of lines: 0xFFFD gives 0x10000 - 0xFFFD =
                // 3. Values from 0xC000 up give 1..16384, so y can only move down.
                y += 0x10000 - word;
                break;
            case 0x8000:  // last pixel of the line
                if (y >= out.height)
                    return "word delta passes the bottom";
                // The low byte is the colour. Pairs from column 0 cover an even number of pixels:
                // at width 321, 160 pairs end at column 319 and this word sets column 320. It does
                // not end the line; a packet count must still follow.
                out.row(y)[out.width - 1] = uint8_t(word);
                out.touch(out.width - 1, y, 1);
                break;
            case 0x0000: packets = word; break;
            default: return "word delta has an undefined line code";
            }
            // Stops a series of skip words from driving y ever further. y equal to the height gets
            // through here and is refused by the stricter tests before a row is used.
            if (y > out.height)
                return "word delta passes the bottom";
        }
        if (y >= out.height)
            return "word delta passes the bottom";
        int x = 0;
        for (int p = 0; p < packets; ++p) {
            std::string fault = decode_delta_packet(in, out, y, x, word_delta);
            if (!fault.empty())
                return fault;
        }
    }
    return {};
}

std::string decode_chunk(uint16_t type, flic_cursor& in, flic_target& out, uint8_t* palette)
{
    switch (type) {
    case FLIC_COLOR_256:
    case FLIC_COLOR_64:
        // Set before decoding, so a colour chunk counts as a change even when it holds no packets
        // or repeats the old colours.
        out.effect.palette_changed = true;
        return decode_colors(in, palette, type == FLIC_COLOR_64);
    case FLIC_BLACK:
        std::memset(out.pixels, 0, size_t(out.width) * size_t(out.height));
        // touch() covers one line at a time; the first and the last row together stretch the box
        // over the whole picture.
        out.touch(0, 0, out.width);
        out.touch(0, out.height - 1, out.width);
        return {};
    case FLIC_COPY: {
        const uint8_t* src = in.bytes(size_t(out.width) * size_t(out.height));
        if (!src)
            return "copy chunk is cut short";
        std::memcpy(out.pixels, src, size_t(out.width) * size_t(out.height));
        out.touch(0, 0, out.width);
        out.touch(0, out.height - 1, out.width);
        return {};
    }
    case FLIC_BYTE_RUN: return decode_byte_run(in, out);
    case FLIC_DELTA_FLI: return decode_delta_fli(in, out);
    case FLIC_DELTA_FLC: return decode_delta_flc(in, out);
    default: return {};  // postage stamps and chunks of other programs
    }
}

}  // namespace

std::string flic_read_header(const uint8_t* data, size_t size, flic_header& header)
{
    if (size < FLIC_HEADER_BYTES)
        return "file is shorter than a movie header";
    // The length test above covers the fixed offsets read here and below. The fields are filled
    // before they are judged, so after a fault the header holds values that were refused.
    header.size = le32(data);
    header.magic = le16(data + 4);
    header.frames = le16(data + 6);
    header.width = le16(data + 8);
    header.height = le16(data + 10);
    header.depth = le16(data + 12);
    header.speed = le32(data + 16);
    if (header.magic != FLIC_MAGIC_FLI && header.magic != FLIC_MAGIC_FLC)
        return "file is no FLIC movie";
    if (header.depth != 0 && header.depth != 8)
        return "movie is not in 256 colours";
    if (header.frames == 0)
        return "movie has no frames";
    if (header.width == 0 || header.height == 0)
        return "movie has no picture size";
    if (header.size > size)
        return "movie is cut short";
    header.first_frame = uint32_t(FLIC_HEADER_BYTES);
    if (header.magic == FLIC_MAGIC_FLC) {
        // Only the FLC header is asked for its own offset of frame 1; 0 there keeps the default of
        // 128, directly behind the header.
        uint32_t oframe1 = le32(data + 80);
        if (oframe1 != 0)
            header.first_frame = oframe1;
    }
    // flic_find_frames subtracts this offset from the size without a sign, so it must not exceed
    // the size. An offset equal to the size passes and simply yields no frames.
    if (header.first_frame < FLIC_HEADER_BYTES || header.first_frame > size)
        return "first frame lies outside the movie";
    return {};
}

std::string flic_find_frames(const uint8_t* data, size_t size, size_t first, size_t max_frames,
                             std::vector<uint32_t>& offsets)
{
    // Fewer frames than asked for is no fault here: the walk just stops when less than a chunk
    // header is left, and the caller compares the count. After a fault the offsets found so far
    // remain.
    offsets.clear();
    size_t at = first;
    while (offsets.size() < max_frames && size - at >= FLIC_CHUNK_HEADER_BYTES) {
        uint32_t chunk_size = le32(data + at);
        uint16_t type = le16(data + at + 4);
        // The lower limit also keeps the walk moving, since a chunk size of 0 would leave `at` in
        // place for ever.
        if (chunk_size < FLIC_CHUNK_HEADER_BYTES || chunk_size > size - at)
            return "frame chunk runs past the end of the movie";
        if (type == FLIC_FRAME_CHUNK)
            offsets.push_back(uint32_t(at));
        at += chunk_size;
    }
    return {};
}

// Delta chunks change only the pixels they name, so picture and palette must still hold the result
// of the frame before; frames have to be decoded in order. The type of the chunk at `offset` is
// not checked here.
std::string flic_decode_frame(const uint8_t* data, size_t size, size_t offset, int width, int height,
                              uint8_t* picture, uint8_t* palette, flic_frame_effect& effect)
{
    effect = {};
    if (offset > size || size - offset < FLIC_FRAME_HEADER_BYTES)
        return "frame is cut short";
    uint32_t frame_size = le32(data + offset);
    if (frame_size < FLIC_FRAME_HEADER_BYTES || frame_size > size - offset)
        return "frame runs past the end of the movie";
    int chunks = le16(data + offset + 6);
    size_t at = offset + FLIC_FRAME_HEADER_BYTES;
    size_t end = offset + frame_size;
    flic_target out{picture, width, height, effect};
    for (int c = 0; c < chunks; ++c) {
        if (end - at < FLIC_CHUNK_HEADER_BYTES)
            return "frame holds fewer chunks than it says";
        uint32_t chunk_size = le32(data + at);
        uint16_t type = le16(data + at + 4);
        if (chunk_size < FLIC_CHUNK_HEADER_BYTES || chunk_size > end - at)
            return "chunk runs past the end of its frame";
        // The cursor ends with this chunk, so a run cannot read on into the next one. The walk
        // advances by the stated chunk size, not by what was read, so unread padding or an unknown
        // chunk is stepped over.
        flic_cursor in{data, at + chunk_size, at + FLIC_CHUNK_HEADER_BYTES};
        std::string fault = decode_chunk(type, in, out, palette);
        if (!fault.empty())
            return fault;
        at += chunk_size;
    }
    return {};
}
