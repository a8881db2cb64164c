// FLIC frames: the file header and the frame chunks, decoded with every
// size and every run checked against the data and the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t FLIC_MAGIC_FLI = 0xAF11;  // 320x200, speed in 1/70 s
constexpr uint16_t FLIC_MAGIC_FLC = 0xAF12;  // any size, speed in ms
constexpr size_t FLIC_HEADER_BYTES = 128;

constexpr uint16_t FLIC_PREFIX_CHUNK = 0xF100;
constexpr uint16_t FLIC_FRAME_CHUNK = 0xF1FA;
constexpr size_t FLIC_FRAME_HEADER_BYTES = 16;
constexpr size_t FLIC_CHUNK_HEADER_BYTES = 6;

// Chunk types inside a frame.
constexpr uint16_t FLIC_COLOR_256 = 4;
constexpr uint16_t FLIC_DELTA_FLC = 7;
constexpr uint16_t FLIC_COLOR_64 = 11;
constexpr uint16_t FLIC_DELTA_FLI = 12;
constexpr uint16_t FLIC_BLACK = 13;
constexpr uint16_t FLIC_BYTE_RUN = 15;
constexpr uint16_t FLIC_COPY = 16;
constexpr uint16_t FLIC_PSTAMP = 18;

struct flic_header {
    uint32_t size = 0;
    uint16_t magic = 0;
    uint16_t frames = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t depth = 0;
    uint32_t speed = 0;
    uint32_t first_frame = 0;  // offset of frame 1
};

// Reads the header; an empty string, or why the file is no usable movie.
std::string flic_read_header(const uint8_t* data, size_t size, flic_header& header);

// Offsets of the frame chunks from the first one on (prefix chunks
// skipped), at most max_frames; why not, when a chunk runs past the end.
std::string flic_find_frames(const uint8_t* data, size_t size, size_t first, size_t max_frames,
                             std::vector<uint32_t>& offsets);

// What a frame changed.
struct flic_frame_effect {
    bool palette_changed = false;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // changed box, inclusive; x1 < x0: none
};

// Decodes the frame chunk at `offset` into picture (width x height bytes)
// and palette ({r, g, b} x 256). Empty string, or why the frame is damaged;
// a damaged frame may have changed the picture partly.
std::string flic_decode_frame(const uint8_t* data, size_t size, size_t offset, int width, int height,
                              uint8_t* picture, uint8_t* palette, flic_frame_effect& effect);
