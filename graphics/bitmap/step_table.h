// Nearest-source step tables of the scaled blitter: for each drawn column
// (or row) the source column (or row) it shows.
#pragma once

#include <cstdint>

// Fills table[0..drawn-1] with source indices 0..source-1, sampled with an
// integer error accumulator that starts at half a step; mirror reverses
// them. drawn must be at least 1 and source at least 1.
void build_step_table(int32_t* table, int source, int drawn, int mirror);
