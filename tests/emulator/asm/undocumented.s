; The undocumented opcodes with a fixed behaviour of this system.
        .include "prologue.inc"

one_byte_nops:  .byte $1A, $3A, $FA
                lda #$01
                jmp halt
skip_byte:      lda #$00
                .byte $82, $A9      ; skips the $A9
                .byte $C2, $A9
                .byte $E2, $A9
                ldx #$02
                jmp halt
and_immediate:  lda #$F3
                .byte $0B, $0F
                ldx #$FF
                .byte $2B, $0F      ; X unchanged, A and $0F again
                jmp halt
zero_a_and_x:   ldx #$05
                lda #$80            ; N set, and stays set
                .byte $AB, $77
                jmp halt
undefined_site: lda #$12
                ldx #$34
                ldy #$56
                .byte $02
                jmp halt
escape_continues:
                lda #$12
                ldx #$00            ; Z set before the escape
                .byte $FF
                jmp halt

        .include "epilogue.inc"
