// Writing resource archives and the pieces of the archive format that
// reader and writer share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one key byte of the directory scramble.
constexpr uint8_t WPR_ARCHIVE_KEY = 0x5A;
constexpr int WPR_SIGNATURE_SIZE = 61;
constexpr int WPR_HEADER_SIZE = 64;
constexpr int WPR_ENTRY_SIZE = 32;
// "WPR1.00 ", a 32-character notice, LF CR, an 18-character address, 0x1A.
extern const unsigned char wpr_signature[WPR_SIGNATURE_SIZE];

uint8_t reverse_bits(uint8_t byte);
void reverse_bits_buffer(unsigned char* data, size_t length);
void wpr_entry_descramble(unsigned char entry[WPR_ENTRY_SIZE]);
void wpr_entry_scramble(unsigned char entry[WPR_ENTRY_SIZE]);

// A resource in member form: one gzip stream of the bit-reversed bytes.
std::vector<unsigned char> wpr_compress_member(const unsigned char* data, size_t length);

struct wpr_member {
    std::string name;  // stored name, at most 15 characters
    std::vector<unsigned char> data;
};

// Writes an archive of the members in order, replacing the file whole
// (base/whole_file.h). Returns false (with a reason) when a name is empty
// or longer than 15 characters, a member is larger than MAX_RESOURCE_SIZE
// or the file cannot be written ("write error on PATH: " and why).
bool wpr_write(const char* path, const std::vector<wpr_member>& members, std::string* error);

// Reads every member of an archive with its real name (the packer's list
// and extract). Returns false with a reason on a bad or damaged archive.
bool wpr_read_all(const char* path, std::vector<wpr_member>& members, std::string* error);
