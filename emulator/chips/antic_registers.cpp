// ANTIC write handlers ($D400-$D40F and mirrors).
#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"

namespace emu {

namespace {

using R = chip_register_record;

}  // namespace

void antic_write_dmactl(uint8_t v) { chip_store<&R::DMACTL>(v); }
void antic_write_dlistl(uint8_t v) { chip_store<&R::DLISTL>(v); }
void antic_write_dlisth(uint8_t v) { chip_store<&R::DLISTH>(v); }
void antic_write_hscrol(uint8_t v) { chip_store<&R::HSCROL>(v); }
void antic_write_vscrol(uint8_t v) { chip_store<&R::VSCROL>(v); }
void antic_write_pmbase(uint8_t v) { chip_store<&R::PMBASE>(v); }
void antic_write_chbase(uint8_t v) { chip_store<&R::CHBASE>(v); }
void antic_write_nmien(uint8_t v) { chip_store<&R::NMIEN>(v); }

// The CPU slice of this scanline ends at once; the line finishes with
// the short slice.
void antic_write_wsync(uint8_t)
{
    emu_state.cpu_budget = 0;
    emu_state.wsync_pending = 1;
}

// NMIST clears for the emulator now; its read image follows at the next
// refresh by the scanline step.
void antic_write_nmires(uint8_t) { chip_regs.NMIST = 0; }

}  // namespace emu
