; Our OS ROM: $D800-$FFFF. Start-up sets the chips and the OS vectors,
; gives the host-file device its handler table and jumps through the RAM
; vector DOSVEC into the program of the RAM image; without one it shows
; its own text screen and idles. The NMI dispatches display-list and
; vertical-blank interrupts through RAM vectors; the vertical blank
; copies the shadow registers. The escape byte $FF stands at the entry
; points that the emulator serves itself; each is followed by RTS.

        .include "hardware.inc"

SCREEN  = $BC40     ; the OS screen: 24 lines of 40 characters

        .segment "ROM"
        .org $D800

; ---------------------------------------------------------------- reset
reset:  sei
        cld
        ldx #$FF
        txs
        lda #0
        sta NMIEN
        sta DMACTL
        sta IRQEN
        ldx #$1F
@gtia:  sta $D000,x
        dex
        bpl @gtia
        ldx #8
@pokey: sta AUDF1,x
        dex
        bpl @pokey
        lda #3
        sta SKCTL

        ldx #vector_defaults_end - vector_defaults - 1
@vec:   lda vector_defaults,x
        sta VDSLST,x
        dex
        bpl @vec

        lda #$22            ; normal playfield, display-list DMA
        sta SDMCTL
        lda #<os_dlist
        sta SDLSTL
        lda #>os_dlist
        sta SDLSTH
        lda #>CHARSET
        sta CHBAS
        lda #$CA
        sta COLOR1
        lda #$94
        sta COLOR2
        lda #0
        sta COLOR4
        sta GPRIOR

        ; The cassette entry of the device table; its handler init is
        ; where the emulator patches in the host-file device.
        lda #'C'
        sta HATABS+3
        lda #<host_handler
        sta HATABS+4
        lda #>host_handler
        sta HATABS+5
        jsr handler_init

        ldx #$70            ; every I/O control block closed
        lda #$FF
@iocb:  sta ICHID,x
        txa
        sec
        sbc #16
        tax
        lda #$FF
        bcs @iocb

        lda #$40            ; vertical-blank interrupt on
        sta NMIEN
        cli
        lda DOSVEC
        ora DOSVEC+1
        beq os_screen
        jmp (DOSVEC)

; The OS's own screen: a title line and the character set over the rest.
os_screen:
        ldx #0
@fill:  txa
        and #$7F
        sta SCREEN,x
        sta SCREEN+240,x
        sta SCREEN+480,x
        sta SCREEN+720,x
        inx
        cpx #240
        bne @fill
        ldx #title_end - title - 1
@title: lda title,x
        sta SCREEN,x
        dex
        bpl @title
idle:   jmp idle

title:  .byte 0, 0, 54, 33, 46, 52, 53, 0, 47, 51, 0, 0, 50, 37, 33, 36, 57
        .byte 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
title_end:

os_dlist:
        .byte $70, $70, $70
        .byte $42, <SCREEN, >SCREEN
        .repeat 23
        .byte $02
        .endrepeat
        .byte $41, <os_dlist, >os_dlist

; $0200-$0225: display-list interrupt, the IRQ vectors, the timers and
; the two vertical-blank vectors.
vector_defaults:
        .word return_from_interrupt     ; VDSLST
        .word return_from_interrupt     ; VPRCED
        .word return_from_interrupt     ; VINTER
        .word return_from_interrupt     ; VBREAK
        .word return_from_interrupt     ; VKEYBD
        .word return_from_interrupt     ; VSERIN
        .word return_from_interrupt     ; VSEROR
        .word return_from_interrupt     ; VSEROC
        .word return_from_interrupt     ; VTIMR1
        .word return_from_interrupt     ; VTIMR2
        .word return_from_interrupt     ; VTIMR4
        .word return_from_interrupt     ; VIMIRQ
        .word 0, 0, 0, 0, 0             ; CDTMV1-5
        .word SYSVBV                    ; VVBLKI
        .word XITVBV                    ; VVBLKD
vector_defaults_end:

; ---------------------------------------------------------------- interrupts
nmi:    bit NMIST
        bpl @vbi
        jmp (VDSLST)
@vbi:   pha
        txa
        pha
        tya
        pha
        sta NMIRES
        jmp (VVBLKI)

irq:    jmp (VIMIRQ)

return_from_interrupt:
        rti

; The system part of the vertical blank: the frame clock and the shadow
; registers, then the deferred vector.
system_vbi:
        inc RTCLOK+2
        bne @shadow
        inc RTCLOK+1
        bne @shadow
        inc RTCLOK
@shadow:
        lda SDLSTL
        sta DLISTL
        lda SDLSTH
        sta DLISTH
        lda SDMCTL
        sta DMACTL
        lda CHBAS
        sta CHBASE
        lda GPRIOR
        sta PRIOR
        ldx #8
@colour:
        lda PCOLR0,x
        sta COLPM0,x
        dex
        bpl @colour
        lda PORTA
        and #$0F
        sta STICK0
        lda PORTA
        lsr a
        lsr a
        lsr a
        lsr a
        sta STICK1
        lda TRIG0
        sta STRIG0
        jmp (VVBLKD)

exit_vbi:
        pla
        tay
        pla
        tax
        pla
        rti

disk_interface:
        lda #$31
        sta DDEVIC
        jmp SIOV

; ---------------------------------------------------------------- central I/O
; X = control block x 16. Commands: 3 open, 12 close, 5 get record,
; 7 get characters, 9 put record, 11 put characters. The request is
; copied to page zero, served through the device's handler table in
; HATABS, and copied back; Y and the N flag hold the status, ICBLL the
; bytes moved.
central_io:
        stx ICIDNO
        ldy #0
@in:    lda IOCB,x
        sta ZIOCB,y
        inx
        iny
        cpy #12
        bne @in
        lda ICCOMZ
        cmp #3
        beq cio_open
        lda ICHIDZ
        bmi cio_not_open
        jsr handler_pointer
        lda ICCOMZ
        cmp #12
        beq cio_close
        cmp #5
        beq cio_get
        cmp #7
        beq cio_get
        cmp #9
        beq cio_put
        cmp #11
        beq cio_put
        ldy #132            ; command not known
        jmp cio_done
cio_not_open:
        ldy #133
        jmp cio_done

cio_open:
        ldy #0
        lda (ICBALZ),y
        sta CIOCHR
        iny
        lda (ICBALZ),y      ; a unit digit after the letter, else unit 1
        sec
        sbc #'0'
        cmp #10
        bcc @unit
        lda #1
@unit:  sta ICDNOZ
        ldy #0
@find:  lda HATABS,y
        cmp CIOCHR
        beq @found
        iny
        iny
        iny
        cpy #33
        bcc @find
        ldy #130            ; no such device
        jmp cio_done
@found: sty ICHIDZ
        jsr handler_pointer
        ldy #0
        jsr call_entry
        cpy #128
        bcc cio_done
        lda #$FF            ; a failed open leaves the block closed
        sta ICHIDZ
        jmp cio_done

cio_close:
        ldy #2
        jsr call_entry
        lda #$FF
        sta ICHIDZ
        jmp cio_done

cio_get:
        jsr transfer_begin
@next:  lda CIOLEN
        ora CIOLEN+1
        beq transfer_done
        ldy #4
        jsr call_entry
        cpy #128
        bcs transfer_end
        ldy #0
        sta (CIOPTR),y
        jsr transfer_step
        cmp #$9B            ; a record ends with its end-of-line
        bne @next
        lda ICCOMZ
        cmp #5
        bne @next
        beq transfer_done

cio_put:
        jsr transfer_begin
@next:  lda CIOLEN
        ora CIOLEN+1
        beq transfer_done
        ldy #0
        lda (CIOPTR),y
        sta CIOTMP
        ldy #6
        jsr call_entry
        cpy #128
        bcs transfer_end
        jsr transfer_step
        lda CIOTMP
        cmp #$9B
        bne @next
        lda ICCOMZ
        cmp #9
        bne @next
transfer_done:
        ldy #1
transfer_end:
        ; ICBLL = the bytes moved
        sec
        lda ICBLLZ
        sbc CIOLEN
        sta ICBLLZ
        lda ICBLLZ+1
        sbc CIOLEN+1
        sta ICBLLZ+1
cio_done:
        sty ICSTAZ
        ldx ICIDNO
        ldy #0
@out:   lda ZIOCB,y
        sta IOCB,x
        inx
        iny
        cpy #12
        bne @out
        ldx ICIDNO
        ldy ICSTAZ
        rts

transfer_begin:
        lda ICBALZ
        sta CIOPTR
        lda ICBALZ+1
        sta CIOPTR+1
        lda ICBLLZ
        sta CIOLEN
        lda ICBLLZ+1
        sta CIOLEN+1
        rts

; One byte moved: the pointer on, the count down (A kept).
transfer_step:
        inc CIOPTR
        bne @low
        inc CIOPTR+1
@low:   ldy CIOLEN
        bne @dec
        dec CIOLEN+1
@dec:   dec CIOLEN
        rts

; OSPTR = the handler table of the block's device.
handler_pointer:
        ldy ICHIDZ
        lda HATABS+1,y
        sta OSPTR
        lda HATABS+2,y
        sta OSPTR+1
        rts

; Calls the handler entry at offset Y of the table (entries hold the
; address - 1), so that the entry's RTS returns to our caller.
call_entry:
        lda (OSPTR),y
        sta CIOTMP+1
        iny
        lda (OSPTR),y
        pha
        lda CIOTMP+1
        pha
        lda CIOTMP
        ldx ICIDNO
        rts

        .res $E000 - *, 0
; ---------------------------------------------------------------- $E000 characters
        .include "font.inc"

; ---------------------------------------------------------------- $E400 vectors
        .res $E440 - *, 0
; Handler table of the host-file device (entries hold address - 1).
host_handler:
        .word $EF4C - 1         ; open
        .word $F02B - 1         ; close
        .word $EFD6 - 1         ; get byte
        .word $F010 - 1         ; put byte
        .word $F028 - 1         ; status
        .word $EF4B - 1         ; special
handler_init:                   ; $E44C: device-table patch
        .byte $FF
        rts
        .res $E453 - *, 0
        jmp disk_interface      ; $E453 DSKINV
        jmp central_io          ; $E456 CIOV
        jmp sio                 ; $E459 SIOV
        jmp return_from_interrupt ; $E45C SETVBV (not offered)
        jmp system_vbi          ; $E45F SYSVBV
        jmp exit_vbi            ; $E462 XITVBV
        .res $E474 - *, 0
        jmp reset               ; $E474 WARMSV
        jmp reset               ; $E477 COLDSV

; ---------------------------------------------------------------- trapped entries
        .res $E959 - *, 0
sio:    .byte $FF               ; serial-bus routine (disk sectors)
        rts
        .res $EF4B - *, 0
        .byte $FF               ; return at once
        .byte $FF               ; H: open
        rts
        .res $EFD6 - *, 0
        .byte $FF               ; H: get byte
        rts
        .res $F010 - *, 0
        .byte $FF               ; H: put byte
        rts
        .res $F028 - *, 0
        .byte $FF               ; H: status
        rts
        .res $F02B - *, 0
        .byte $FF               ; H: close
        rts

; ---------------------------------------------------------------- 6502 vectors
        .res $FFFA - *, 0
        .word nmi
        .word reset
        .word irq
