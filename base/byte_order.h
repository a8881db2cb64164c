// Little-endian integers in byte buffers, the byte order of every file
// format of the system. Header-only, so that the kits and the tools use
// them without linking the core.
#pragma once

#include <cstdint>

inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void put_le16(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

inline void put_le32(uint8_t* p, uint32_t value)
{
    put_le16(p, value & 0xFFFF);
    put_le16(p + 2, value >> 16);
}

// Appends to a byte container (std::vector<uint8_t>, std::string).
template <typename Bytes> void append_le16(Bytes& out, uint32_t value)
{
    using byte = typename Bytes::value_type;
    out.push_back(byte(value & 0xFF));
    out.push_back(byte((value >> 8) & 0xFF));
}

template <typename Bytes> void append_le32(Bytes& out, uint32_t value)
{
    append_le16(out, value & 0xFFFF);
    append_le16(out, value >> 16);
}
