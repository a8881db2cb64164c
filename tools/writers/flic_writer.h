// Writer of FLIC movies (.FLI 320x200 and .FLC of any size), 256 colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How a frame's pixels are stored.
enum class flic_chunk_kind {
    automatic,  // first frame byte runs, later frames word deltas (.FLC) or line deltas (.FLI)
    byte_run,
    copy,
    black,      // the frame must be all colour 0
    delta_flc,  // word deltas against the previous frame
    delta_fli,  // line deltas against the previous frame
};

struct flic_source_frame {
    std::vector<uint8_t> pixels;         // width x height palette indices
    std::array<uint8_t, 768> palette{};  // {r, g, b} 0..255; written when it changes
};

struct flic_write_options {
    bool fli = false;                    // .FLI header (speed in 1/70 s) instead of .FLC
    uint32_t frame_ms = 70;              // time per frame
    bool six_bit_palette = false;        // COLOR_64 chunks instead of COLOR_256
    bool postage_stamp = false;          // a small stamp chunk in the first frame
    bool ring_frame = true;              // the frame that leads from the last back to the first
    std::vector<flic_chunk_kind> kinds;  // per frame; missing entries are automatic
};

// The movie's bytes.
std::vector<uint8_t> flic_encode(int width, int height, const std::vector<flic_source_frame>& frames,
                                 const flic_write_options& options);
// Replaces the file with the bytes (base/whole_file.h); false on failure.
bool flic_write_file(const std::string& path, const std::vector<uint8_t>& bytes);
