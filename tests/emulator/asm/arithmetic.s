; ADC, SBC (binary and decimal), compares, BIT, logic, shifts,
; increments and transfers. Each case ends at halt.
        .include "prologue.inc"

adc_overflow:   clc
                lda #$50
                adc #$50
                jmp halt
adc_carry_out:  sec
                lda #$FF
                adc #$00
                jmp halt
adc_negative_overflow:
                clc
                lda #$90
                adc #$90
                jmp halt
adc_decimal_listed:
                sed
                sec
                lda #$58
                adc #$46
                jmp halt
adc_decimal_plain:
                sed
                clc
                lda #$15
                adc #$27
                jmp halt
adc_decimal_wrap:
                sed
                clc
                lda #$99
                adc #$01
                jmp halt
sbc_borrow:     sec
                lda #$50
                sbc #$F0
                jmp halt
sbc_overflow:   sec
                lda #$50
                sbc #$B0
                jmp halt
sbc_no_carry_in:
                clc
                lda #$05
                sbc #$02
                jmp halt
sbc_decimal_plain:
                sed
                sec
                lda #$42
                sbc #$15
                jmp halt
sbc_decimal_borrow:
                sed
                sec
                lda #$10
                sbc #$20
                jmp halt
cmp_listed:     lda #$01
                cmp #$FF
                jmp halt
cmp_equal:      lda #$40
                cmp #$40
                jmp halt
cpx_greater:    ldx #$80
                cpx #$01
                jmp halt
cpy_less:       ldy #$00
                cpy #$01
                jmp halt
bit_flags:      lda #$C0
                sta $10
                lda #$01
                bit $10
                jmp halt
bit_absolute:   lda #$41
                sta $1000
                lda #$01
                bit $1000
                jmp halt
and_zero:       lda #$F0
                and #$0F
                jmp halt
ora_negative:   lda #$F0
                ora #$0F
                jmp halt
eor_zero:       lda #$FF
                eor #$FF
                jmp halt
asl_carry:      lda #$81
                asl a
                jmp halt
lsr_to_zero:    lda #$01
                lsr a
                jmp halt
rol_carry_in:   sec
                lda #$80
                rol a
                jmp halt
ror_carry_in:   sec
                lda #$01
                ror a
                jmp halt
asl_memory:     lda #$40
                sta $20
                asl $20
                jmp halt
rol_absolute_x: lda #$81
                sta $1010
                ldx #$10
                clc
                rol $1000,x
                jmp halt
inc_wrap:       lda #$FF
                sta $21
                inc $21
                jmp halt
dec_wrap:       lda #$00
                sta $22
                dec $22
                jmp halt
inx_wrap:       ldx #$FF
                inx
                jmp halt
dey_negative:   ldy #$00
                dey
                jmp halt
txs_no_flags:   ldx #$80
                lda #$01
                txs
                jmp halt
tsx_flags:      ldx #$00
                txs
                lda #$01
                ldx #$33
                tsx
                jmp halt
tay_tya:        lda #$85
                tay
                lda #$00
                tya
                jmp halt
clv_clears:     clc
                lda #$7F
                adc #$01
                clv
                jmp halt

        .include "epilogue.inc"
