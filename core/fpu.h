// Single precision for the floating-point unit around 3D rendering.
#pragma once

#include <cstdint>

struct fpu_record {
    // The control word saved by fpu_set_single_precision.
    uint16_t fpu_saved_control = 0;
};
extern fpu_record fpu_state;

// Saves the control word and loads a copy with the precision-control
// field (bits 8 and 9) cleared: 24-bit precision; rounding and exception
// masks stay as they were. On hosts without the x87 control word only
// the bookkeeping is done.
void fpu_set_single_precision();
// Loads the saved control word.
void fpu_restore_control();
