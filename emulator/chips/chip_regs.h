// The emulator's record of the custom-chip registers: the last value the
// 6502 wrote, and the read-side state that the chips mirror into memory.
// One byte per register name, in alphabetical order.
#pragma once

#include <cstdint>

namespace emu {

struct chip_register_record {
    uint8_t ALLPOT;
    uint8_t AUDC1, AUDC2, AUDC3, AUDC4;
    uint8_t AUDCTL;
    uint8_t AUDF1, AUDF2, AUDF3, AUDF4;
    uint8_t CHACTL, CHBASE;
    uint8_t COLBK;
    uint8_t COLPF0, COLPF1, COLPF2, COLPF3;
    uint8_t COLPM0, COLPM1, COLPM2, COLPM3;
    uint8_t CONSOL;
    uint8_t DLISTH, DLISTL, DMACTL;
    uint8_t GRACTL, GRAFM;
    uint8_t GRAFP0, GRAFP1, GRAFP2, GRAFP3;
    uint8_t HITCLR;
    uint8_t HPOSM0, HPOSM1, HPOSM2, HPOSM3;
    uint8_t HPOSP0, HPOSP1, HPOSP2, HPOSP3;
    uint8_t HSCROL, IRQEN, IRQST, KBCODE;
    uint8_t M0PF, M0PL, M1PF, M1PL, M2PF, M2PL, M3PF, M3PL;
    uint8_t NMIEN, NMIRES, NMIST;
    uint8_t P0PF, P0PL, P1PF, P1PL, P2PF, P2PL, P3PF, P3PL;
    uint8_t PACTL, PAL, PBCTL, PDVS, PENH, PENV, PMBASE, PORTA, PORTB;
    uint8_t POT0, POT1, POT2, POT3, POT4, POT5, POT6, POT7;
    uint8_t POTGO, PRIOR, RANDOM, SERIN, SEROUT;
    uint8_t SIZEM;
    uint8_t SIZEP0, SIZEP1, SIZEP2, SIZEP3;
    uint8_t SKCTL, SKREST, SKSTAT, STIMER;
    uint8_t TRIG0, TRIG1, TRIG2, TRIG3;
    uint8_t VCOUNT, VDELAY, VSCROL, WSYNC;
};

extern chip_register_record chip_regs;

// A register write that only keeps the value in the mirror.
template <uint8_t chip_register_record::*Field> void chip_store(uint8_t value) { chip_regs.*Field = value; }

// Register addresses (the lowest copy) the emulator reads or writes.
enum chip_address : int {
    ADDR_M0PF = 0xD000,
    ADDR_P0PF = 0xD004,
    ADDR_M0PL = 0xD008,
    ADDR_P0PL = 0xD00C,
    ADDR_TRIG0 = 0xD010,
    ADDR_TRIG1 = 0xD011,
    ADDR_TRIG2 = 0xD012,
    ADDR_TRIG3 = 0xD013,
    ADDR_PAL = 0xD014,
    ADDR_GTIA_1D = 0xD01D,
    ADDR_CONSOL = 0xD01F,
    ADDR_ALLPOT = 0xD208,
    ADDR_RANDOM = 0xD20A,
    ADDR_SERIN = 0xD20D,
    ADDR_IRQST = 0xD20E,
    ADDR_SKSTAT = 0xD20F,
    ADDR_PORTA = 0xD300,
    ADDR_PORTB = 0xD301,
    ADDR_PACTL = 0xD302,
    ADDR_PBCTL = 0xD303,
    ADDR_VCOUNT = 0xD40B,
    ADDR_ANTIC_0E = 0xD40E,
    ADDR_NMIST = 0xD40F,
};

// The record at start-up: read-side defaults (CONSOL 7, IRQST $FF, PAL
// 1, PORTA $FF, SKSTAT $FF, TRIG0-3 1), everything else 0; with it
// portb_state and the GRACTL latch.
void chip_regs_reset();

// PORTB state of the memory control: the previous port value, the input
// mask and the direction-register flag.
struct portb_control {
    uint8_t previous;
    uint8_t input_mask;
    uint8_t direction_next;
};
extern portb_control portb_state;

// One handler per register (mirrors share it). Each takes the stored byte.
void gtia_write_hposp0(uint8_t), gtia_write_hposp1(uint8_t), gtia_write_hposp2(uint8_t),
    gtia_write_hposp3(uint8_t);
void gtia_write_hposm0(uint8_t), gtia_write_hposm1(uint8_t), gtia_write_hposm2(uint8_t),
    gtia_write_hposm3(uint8_t);
void gtia_write_sizep0(uint8_t), gtia_write_sizep1(uint8_t), gtia_write_sizep2(uint8_t),
    gtia_write_sizep3(uint8_t), gtia_write_sizem(uint8_t);
void gtia_write_grafp0(uint8_t), gtia_write_grafp1(uint8_t), gtia_write_grafp2(uint8_t),
    gtia_write_grafp3(uint8_t), gtia_write_grafm(uint8_t);
void gtia_write_colpm0(uint8_t), gtia_write_colpm1(uint8_t), gtia_write_colpm2(uint8_t),
    gtia_write_colpm3(uint8_t);
void gtia_write_colpf0(uint8_t), gtia_write_colpf1(uint8_t), gtia_write_colpf2(uint8_t),
    gtia_write_colpf3(uint8_t), gtia_write_colbk(uint8_t);
void gtia_write_prior(uint8_t), gtia_write_vdelay(uint8_t), gtia_write_gractl(uint8_t),
    gtia_write_hitclr(uint8_t), gtia_write_consol(uint8_t);

void emu_write_joystick_mode(uint8_t);  // $D100
void emu_write_pdvs(uint8_t);           // $D1FF

void pokey_write_audf1(uint8_t), pokey_write_audc1(uint8_t), pokey_write_audf2(uint8_t),
    pokey_write_audc2(uint8_t), pokey_write_audf3(uint8_t), pokey_write_audc3(uint8_t),
    pokey_write_audf4(uint8_t), pokey_write_audc4(uint8_t), pokey_write_audctl(uint8_t);
void pokey_write_skrest(uint8_t), pokey_write_potgo(uint8_t), pokey_write_serout(uint8_t),
    pokey_write_irqen(uint8_t), pokey_write_skctl(uint8_t);

void portb_write(uint8_t);
void pia_write_pactl(uint8_t), pia_write_pbctl(uint8_t);

void antic_write_dmactl(uint8_t), antic_write_dlistl(uint8_t), antic_write_dlisth(uint8_t),
    antic_write_hscrol(uint8_t), antic_write_vscrol(uint8_t), antic_write_pmbase(uint8_t),
    antic_write_chbase(uint8_t), antic_write_wsync(uint8_t), antic_write_nmien(uint8_t),
    antic_write_nmires(uint8_t);

// Forgets the previous GRACTL value (trigger latch edge).
void gtia_gractl_forget();

// The cold reset of the Esc key.
void machine_cold_reset();

}  // namespace emu
