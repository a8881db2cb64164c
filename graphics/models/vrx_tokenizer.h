// The tokenizer of the model readers: words separated by white space,
// '#' comments, keywords matched without regard to case; or, in a binary
// file, the words of vrx_binary.h.
#pragma once

#include <memory>
#include <string>

#include "core/reading.h"
#include "graphics/models/vrx_reader.h"

struct zfile;

struct vrx_tokenizer {
    zfile* file = nullptr;
    char line[VRX_LINE_SIZE] = {};
    char* cursor = nullptr;  // where the next word starts
    char comment[VRX_LINE_SIZE] = {};
    const char* word = nullptr;  // the current word, null when none
    int token = VRX_TOKEN_NEW_LINE;
    int line_number = 0;
    int eof = 0;
    bool binary = false;       // every word binary (".bv" files)
    std::string message_name;  // the file name in messages
    std::string text;          // the text line last read, whole
    // The open text file as the file being read; its line follows
    // line_number (the whole file once its end is reached).
    std::unique_ptr<file_reading> reading;
};

void vrx_set_message_name(const char* name);
// Opens the file for reading; fatal when it does not exist.
void vrx_open(const char* file_name, bool binary = false);
void vrx_close();
// Closes the open file at the end of the scope, also when a fatal error
// unwinds through it, so neither the file nor its reading place outlives
// the read.
struct vrx_closer {
    vrx_closer() = default;
    vrx_closer(const vrx_closer&) = delete;
    vrx_closer& operator=(const vrx_closer&) = delete;
    ~vrx_closer() { vrx_close(); }
};
// The keyword of a token, null for a token that is none.
const char* vrx_keyword(int token);
