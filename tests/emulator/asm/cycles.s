; Programs for the cycle budget, the slice rules and interrupts.
        .include "prologue.inc"

WSYNC = $D40A

; 2 + 3 + 17 x 2 = 39 cycles, then a 7-cycle BRK with 3 cycles left.
brk_overshoot:  cli
                lda $00
                .repeat 17
                nop
                .endrepeat
                brk
                .byte 0
brk_handler:    jmp halt

; Counts loop passes in $80 (8 cycles each).
count_loop:     inc $80
                jmp count_loop

; Stores to WSYNC first, then counts.
wsync_then_count:
                sta WSYNC
@loop:          inc $80
                jmp @loop

; Waits with interrupts disabled, then enables them.
masked_wait:    sei
@loop:          inc $80
                lda $81
                beq @loop
                cli
@spin:          jmp @spin

; Reads RANDOM absolute, through a mirror with X and through a pointer
; with Y; then once more after a WSYNC (one step later).
random_reads:   lda $D20A
                sta $A0
                ldx #$10
                lda $D20A,x
                sta $A1
                lda #$00
                sta $B0
                lda #$D2
                sta $B1
                ldy #$FA
                lda ($B0),y
                sta $A2
                sta WSYNC
                lda $D23A
                sta $A3
@spin:          jmp @spin

nmi_handler:    inc $90
                rti

irq_counter:    inc $91
                rti

        .include "epilogue.inc"
