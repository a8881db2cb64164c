// Driver images: the files that DIG.INI and MDI.INI name. The kit reads
// their header; what a driver does is the kit's own (the digital driver
// feeds the software mixer, the MIDI driver the synthesizer).
//
//   offset  size  field
//   0       7     "AIL3DIG" or "AIL3MDI" (compared without regard to case)
//   8       4     version (little-endian)
//   12      4     offset (low word) and segment (high word) of the list of
//                 I/O configurations; segment 0: an offset into the image
//   16      2     number of I/O configurations (24 bytes each)
//   186     61    device name, NUL-terminated (version 112h and later)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kits/sound/ail.h"

constexpr std::size_t DRIVER_HEADER_SIZE = 18;
constexpr std::size_t DRIVER_NAME_OFFSET = 186;
constexpr std::size_t DRIVER_NAME_SIZE = 61;
constexpr uint32_t DRIVER_NAMED_VERSION = 0x112;

enum class driver_kind { digital, midi };

struct driver_image {
    driver_kind kind = driver_kind::digital;
    uint32_t version = 0;
    std::string device_name;  // empty before version 112h
    int io_configurations = 0;
    ail_io_parms first_io{};  // valid when io_configurations > 0 and the list lies in the image
    bool first_io_known = false;
};

// False with the reason in `error` when the bytes are no driver image.
bool driver_image_parse(const uint8_t* bytes, std::size_t size, driver_image& out, std::string& error);
