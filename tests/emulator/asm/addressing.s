; Every addressing mode, the page-zero pointer rule ($FF takes its high
; byte from $0100) and JMP through a pointer at $xxFF.
        .include "prologue.inc"

zero_page:      lda #$11
                sta $30
                lda #0
                lda $30
                jmp halt
zero_page_x_wraps:
                lda #$22
                sta $0F
                lda #0
                ldx #$10
                lda $FF,x           ; $0F, not $010F
                jmp halt
zero_page_y:    lda #$10
                sta $10
                ldy #$20
                ldx $F0,y
                jmp halt
absolute:       lda #$33
                sta $1234
                lda #0
                lda $1234
                jmp halt
absolute_x_wraps:
                lda #$44
                sta $01
                lda #0
                ldx #$02
                lda $FFFF,x         ; $0001
                jmp halt
absolute_y:     lda #$55
                sta $1244
                ldy #$10
                lda $1234,y
                jmp halt
indirect_x_at_ff:
                lda #$00
                sta $FF
                lda #$30
                sta $0100
                lda #$66
                sta $3000
                lda #0
                ldx #0
                lda ($FF,x)         ; pointer from $00FF and $0100
                jmp halt
indirect_x:     lda #$10
                sta $48
                lda #$30
                sta $49
                lda #$77
                sta $3010
                ldx #$04
                lda ($44,x)
                jmp halt
indirect_y:     lda #$F0
                sta $50
                lda #$30
                sta $51
                lda #$88
                sta $3110
                ldy #$20
                lda ($50),y
                jmp halt
indirect_y_at_ff:
                lda #$00
                sta $FF
                lda #$31
                sta $0100
                lda #$99
                sta $3105
                ldy #$05
                lda ($FF),y
                jmp halt
jump_indirect_page_end:
                lda #<jump_target
                sta $10FF
                lda #>jump_target
                sta $1100
                lda #$00
                sta $1000           ; the wrong high byte, if it were used
                jmp ($10FF)
jump_target:    lda #$AA
                jmp halt
stores:         lda #$01
                sta $0400           ; absolute
                ldx #$02
                lda #$02
                sta $0400,x         ; absolute,x
                ldy #$03
                lda #$03
                sta $0400,y         ; absolute,y
                lda #$08
                sta $60
                lda #$04
                sta $61
                lda #$04
                ldx #$00
                sta ($60,x)         ; $0408
                ldy #$01
                lda #$05
                sta ($60),y         ; $0409
                ldy #$06
                ldx #$06
                stx $70,y           ; $76
                sty $70,x           ; $76 again
                ldx #$07
                stx $0410
                ldy #$09
                sty $0411
                jmp halt

        .include "epilogue.inc"
