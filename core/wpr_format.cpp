// The pieces of the archive format that the reader and the writer share:
// the signature, the bit reversal of member bytes and the directory
// scramble.
#include "core/wpr_write.h"

// Supplies the signature and the byte transforms that let archives be written and read back. Bit
// reversal is its own inverse, so one function serves both directions; the directory scramble is
// not, and its two functions run matching steps in opposite order.
const unsigned char wpr_signature[WPR_SIGNATURE_SIZE] = {
    'W', 'P', 'R', '1', '.', '0', '0', ' ',
    // notice: 32 characters naming the year and the maker
    'V', 'u', 'r', 'd', 'a', ' ', 'r', 'e', 's', 'o', 'u', 'r', 'c', 'e', ' ', 'a', 'r', 'c', 'h', 'i', 'v',
    'e', ' ', '2', '0', '2', '6', ' ', 't', 'e', 'a', 'm', 0x0A, 0x0D,
    // address: 18 characters
    'w', 'w', 'w', '.', 'v', 'u', 'r', 'd', 'a', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', '/', 0x1A};

uint8_t reverse_bits(uint8_t byte)
{
    // Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
    byte = static_cast<uint8_t>((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
    byte = static_cast<uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
    byte = static_cast<uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
    return byte;
}

void reverse_bits_buffer(unsigned char* data, size_t length)
{
    static const auto table = [] {
        struct {
            uint8_t v[256];
        } t{};
        for (int i = 0; i < 256; ++i)
            t.v[i] = reverse_bits(static_cast<uint8_t>(i));
        return t;
    }();
    for (size_t i = 0; i < length; ++i)
        data[i] = table.v[data[i]];
}

void wpr_entry_descramble(unsigned char entry[WPR_ENTRY_SIZE])
{
    reverse_bits_buffer(entry, WPR_ENTRY_SIZE);
    for (int i = 0; i < WPR_ENTRY_SIZE / 2; ++i) {
        const unsigned char t = entry[i];
        entry[i] = entry[WPR_ENTRY_SIZE - 1 - i];
        entry[WPR_ENTRY_SIZE - 1 - i] = t;
    }
    // The mask depends on the byte's index, so it is removed after the bytes are back in their own
    // places.
    for (int i = 0; i < WPR_ENTRY_SIZE; ++i)
        entry[i] ^= static_cast<unsigned char>(i) ^ WPR_ARCHIVE_KEY;
}

void wpr_entry_scramble(unsigned char entry[WPR_ENTRY_SIZE])
{
    // A zero at index 1 becomes 0x5B here, moves to index 30 and is stored as 0xDA.
    for (int i = 0; i < WPR_ENTRY_SIZE; ++i)
        entry[i] ^= static_cast<unsigned char>(i) ^ WPR_ARCHIVE_KEY;
    for (int i = 0; i < WPR_ENTRY_SIZE / 2; ++i) {
        const unsigned char t = entry[i];
        entry[i] = entry[WPR_ENTRY_SIZE - 1 - i];
        entry[WPR_ENTRY_SIZE - 1 - i] = t;
    }
    reverse_bits_buffer(entry, WPR_ENTRY_SIZE);
}
