; Subroutines, the stack, status pushes and pulls, branches, BRK and RTI.
        .include "prologue.inc"

jsr_rts:        lda #0
                jsr set_five
                jmp halt
set_five:       lda #5
                rts
jsr_pushes_last_byte:
jsr_site:       jsr read_return
                jmp halt
read_return:    pla
                sta $40
                pla
                sta $41
                jmp halt
php_pushes:     lda #$80
                sec
                php
                pla
                jmp halt
plp_loads:      lda #$CF
                pha
                plp
                jmp halt
pha_pla:        lda #$7E
                pha
                lda #$00
                pla
                jmp halt
branch_loop:    ldx #3
@loop:          dex
                bne @loop
                jmp halt
branch_forward_skip:
                lda #$80
                bmi @neg
                lda #$01
@neg:           bpl @not_taken
                ldx #$42
                jmp halt
@not_taken:     ldx #$24
                jmp halt
branch_carry_overflow:
                clc
                bcs @wrong
                sec
                bcc @wrong
                clv
                bvs @wrong
                lda #$7F
                adc #$00            ; C=1 in: $80, V=1
                bvc @wrong
                lda #$33
                jmp halt
@wrong:         lda #$EE
                jmp halt
brk_with_i_set: sei
                brk
                lda #$42            ; BRK is one byte: this runs next
                jmp halt
brk_taken:      cli
brk_site:       brk
                .byte $00
                lda #$99
                jmp halt
brk_handler:    php
                pla
                sta $60             ; P as PHP sees it after BRK
                tsx
                stx $61
                rti
rti_restores:   lda #>rti_back
                pha
                lda #<rti_back
                pha
                lda #$C3
                pha
                lda #0
                rti
rti_back:       jmp halt

        .include "epilogue.inc"
