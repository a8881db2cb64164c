// The line tokenizer of the .vrx reader: words separated by white space,
// '#' comments, keywords matched without regard to case.
#pragma once

#include <string>

#include "graphics/models/vrx_reader.h"

struct zfile;

struct vrx_tokenizer {
    zfile* file = nullptr;
    char line[VRX_LINE_SIZE] = {};
    char* cursor = nullptr;      // where the next word starts
    char comment[VRX_LINE_SIZE] = {};
    const char* word = nullptr;  // the current word, null when none
    int token = VRX_TOKEN_NEW_LINE;
    int line_number = 0;
    int eof = 0;
    std::string message_name;    // the file name in messages
};

extern vrx_tokenizer vrx;

void vrx_set_message_name(const char* name);
void vrx_open(const char* file_name);
void vrx_close();
