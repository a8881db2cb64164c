// The writer's statements in the binary form of the model format, for
// binary test files.
#pragma once

#include <string>

#include "graphics/models/clump_element.h"

std::string clump_binary_bytes(const clump_element* list);

// Pieces of binary files, little-endian.
std::string binary_int(int value);
std::string binary_float(float value);
std::string binary_text(int token, const std::string& text);
