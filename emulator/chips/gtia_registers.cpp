// GTIA write handlers ($D000-$D01F and mirrors) and the emulator-only
// addresses of page $D1.
#include "emulator/chips/chip_regs.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "emulator/pokey_sound.h"
#include "emulator/video/playfield.h"

namespace emu {

namespace {

// Raises the dirty flags only when the value really changes, so a program that rewrites the same
// colour causes no extra work. The flags are ORed in and add up with those of earlier writes.
template <uint8_t chip_register_record::*Field, uint8_t Flags> void colour(uint8_t value)
{
    if (chip_regs.*Field == value)
        return;
    chip_regs.*Field = value;
    video.colour_dirty |= Flags;
}

using R = chip_register_record;

}  // namespace

// The handlers from here to COLPM3 only update the record; unlike the playfield colours below,
// they raise no dirty flag.
void gtia_write_hposp0(uint8_t v) { chip_store<&R::HPOSP0>(v); }
void gtia_write_hposp1(uint8_t v) { chip_store<&R::HPOSP1>(v); }
void gtia_write_hposp2(uint8_t v) { chip_store<&R::HPOSP2>(v); }
void gtia_write_hposp3(uint8_t v) { chip_store<&R::HPOSP3>(v); }
void gtia_write_hposm0(uint8_t v) { chip_store<&R::HPOSM0>(v); }
void gtia_write_hposm1(uint8_t v) { chip_store<&R::HPOSM1>(v); }
void gtia_write_hposm2(uint8_t v) { chip_store<&R::HPOSM2>(v); }
void gtia_write_hposm3(uint8_t v) { chip_store<&R::HPOSM3>(v); }
void gtia_write_sizep0(uint8_t v) { chip_store<&R::SIZEP0>(v); }
void gtia_write_sizep1(uint8_t v) { chip_store<&R::SIZEP1>(v); }
void gtia_write_sizep2(uint8_t v) { chip_store<&R::SIZEP2>(v); }
void gtia_write_sizep3(uint8_t v) { chip_store<&R::SIZEP3>(v); }
void gtia_write_sizem(uint8_t v) { chip_store<&R::SIZEM>(v); }
void gtia_write_grafp0(uint8_t v) { chip_store<&R::GRAFP0>(v); }
void gtia_write_grafp1(uint8_t v) { chip_store<&R::GRAFP1>(v); }
void gtia_write_grafp2(uint8_t v) { chip_store<&R::GRAFP2>(v); }
void gtia_write_grafp3(uint8_t v) { chip_store<&R::GRAFP3>(v); }
void gtia_write_grafm(uint8_t v) { chip_store<&R::GRAFM>(v); }
void gtia_write_colpm0(uint8_t v) { chip_store<&R::COLPM0>(v); }
void gtia_write_colpm1(uint8_t v) { chip_store<&R::COLPM1>(v); }
void gtia_write_colpm2(uint8_t v) { chip_store<&R::COLPM2>(v); }
void gtia_write_colpm3(uint8_t v) { chip_store<&R::COLPM3>(v); }
void gtia_write_colpf0(uint8_t v) { colour<&R::COLPF0, DIRTY_COLPF0>(v); }
// High-resolution pixels combine the luminance of COLPF1 with the hue of COLPF2, so a change to
// either of those two also raises DIRTY_HIRES.
void gtia_write_colpf1(uint8_t v) { colour<&R::COLPF1, DIRTY_COLPF1 | DIRTY_HIRES>(v); }
void gtia_write_colpf2(uint8_t v) { colour<&R::COLPF2, DIRTY_COLPF2 | DIRTY_HIRES>(v); }
void gtia_write_colpf3(uint8_t v) { colour<&R::COLPF3, DIRTY_COLPF3>(v); }
void gtia_write_colbk(uint8_t v) { colour<&R::COLBK, DIRTY_COLBK>(v); }
void gtia_write_prior(uint8_t v) { chip_store<&R::PRIOR>(v); }
void gtia_write_vdelay(uint8_t v) { chip_store<&R::VDELAY>(v); }

namespace {
// The last GRACTL value, kept to detect bit 2 falling. It lies outside chip_regs, so clearing the
// record does not reset it; gtia_gractl_forget does.
uint8_t previous_gractl = 0;
}

// Only the 1 to 0 edge of bit 2 acts: $07 followed by $03 sets both triggers to 1 (not pressed),
// while $03 followed by $00 leaves them alone. The record and the memory image change together,
// because the 6502 reads the image.
void gtia_write_gractl(uint8_t value)
{
    chip_regs.GRACTL = value;
    // Turning the trigger latch off releases the latched buttons.
    if ((previous_gractl & 0x04) && !(value & 0x04)) {
        chip_regs.TRIG0 = 1;
        chip_regs.TRIG1 = 1;
        reg_image_set(ADDR_TRIG0, 1);
        reg_image_set(ADDR_TRIG1, 1);
    }
    // Must come after the test above, which needs the old value to see the edge.
    previous_gractl = value;
}

void gtia_gractl_forget() { previous_gractl = 0; }

// The written byte is ignored; any write clears all sixteen collision registers.
void gtia_write_hitclr(uint8_t)
{
    // Listed in address order, not in the record's alphabetical order, so that index i matches
    // $D000 + i: entry 4 is P0PF at $D004 and entry 15 is P3PL at $D00F.
    uint8_t* collisions[16] = {
        &chip_regs.M0PF, &chip_regs.M1PF, &chip_regs.M2PF, &chip_regs.M3PF, &chip_regs.P0PF, &chip_regs.P1PF,
        &chip_regs.P2PF, &chip_regs.P3PF, &chip_regs.M0PL, &chip_regs.M1PL, &chip_regs.M2PL, &chip_regs.M3PL,
        &chip_regs.P0PL, &chip_regs.P1PL, &chip_regs.P2PL, &chip_regs.P3PL,
    };
    for (int i = 0; i < 16; ++i) {
        *collisions[i] = 0;
        reg_image_set(ADDR_M0PF + i, 0);
    }
}

// The byte is not stored, since CONSOL in the record holds the read-side state. A click needs bits
// 3 to 7 clear: $00 clicks, $08 does not.
void gtia_write_consol(uint8_t value)
{
    if (value <= 7)
        speaker_click();
}

void emu_write_joystick_mode(uint8_t value) { joystick.calibration_mode = value; }

void emu_write_pdvs(uint8_t value) { chip_regs.PDVS = value; }

}  // namespace emu
