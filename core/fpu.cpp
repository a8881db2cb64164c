// The x87 control word's precision bits cleared for single precision and
// restored after; on other processors a stored word stands in for it.
#include "core/fpu.h"

fpu_record fpu_state;

namespace {

// Precision control of the x87 control word: bits 8 and 9.
constexpr uint16_t FPU_PRECISION_MASK = 0x0300;

#if defined(__i386__) || defined(__x86_64__)
uint16_t read_control()
{
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void write_control(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
#else
uint16_t emulated_control = 0x037F;
uint16_t read_control() { return emulated_control; }
void write_control(uint16_t word) { emulated_control = word; }
#endif

}  // namespace

void fpu_set_single_precision()
{
    fpu_state.fpu_saved_control = read_control();
    write_control(static_cast<uint16_t>(fpu_state.fpu_saved_control & ~FPU_PRECISION_MASK));
}

void fpu_restore_control() { write_control(fpu_state.fpu_saved_control); }
