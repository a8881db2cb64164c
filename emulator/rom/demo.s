; The demo program of the RAM image m.bin ($0000-$BFFF). It shows a
; display list that mixes text and map modes, a display-list interrupt
; that paints a colour band and recolours the lines below it, and the
; players and missiles: player 0 and its missile follow the stick or the
; arrow keys, player 1 and missile 1 bounce, players 2 and 3 stand over
; the maps. Fire steps PRIOR through its four priorities, then through
; them again with the missiles in the fifth-player colour; START (F1)
; puts player 0 back, SELECT (F2) enters the emulator's monitor (jump to
; $FFFF; the monitor's "p 2000" and "x" start the demo again, which
; reads its disk anew). OPTION (P) calibrates the PC's joystick through
; the emulator's register JOYCAL: the stick at rest is its middle, the
; top lines ask for its corners and back, and fire ends the calibration
; (the emulator keeps it in joy.cfg). The status lines show PRIOR and the
; collision registers.
; Sounds: a rising sweep at start, a blip on fire, a falling tone on
; START, noise when player 0 comes to touch the playfield. Two text lines show
; the first line of the file on the disk in D1: (read by sector through
; the OS's disk routine) and of host.txt on the host device H: (read
; through the OS's central I/O).

        .include "hardware.inc"

PM      = $4000             ; player/missile memory, double-line resolution
MISSILES = PM + $180
PLAYER0 = PM + $200
PLAYER1 = PM + $280
PLAYER2 = PM + $300
PLAYER3 = PM + $380

p0x     = $80
p0y     = $81
p1x     = $82
p1dx    = $83
m1x     = $84
m1dx    = $85
prior_index = $86
last_trig = $87
dli_count = $88
frame   = $89
last_consol = $8A
calibrating = $8B           ; 1 while the stick is calibrated
hits_p0pf = $8C
hits_p0pl = $8D
hits_m0pl = $8E
hits_m1pf = $8F
hits_p1pl = $90
sfx_pitch = $91
sfx_slide = $92
sfx_volume = $93
noise_volume = $94
text_ptr = $95              ; 2 bytes
last_p0pf = $97

        .segment "RAM"
        .org $0000
        .res DOSVEC - *, 0
        .word start
        .res $2000 - *, 0

; ---------------------------------------------------------------- start
start:  lda #0
        sta NMIEN
        ldx #0
        txa
@clear: sta PM,x
        sta PM+$100,x
        sta PM+$200,x
        sta PM+$300,x
        inx
        bne @clear

        lda #>PM
        sta PMBASE
        lda #$2E            ; normal playfield, missiles, players, display list
        sta SDMCTL
        lda #3
        sta GRACTL
        lda #<dlist
        sta SDLSTL
        lda #>dlist
        sta SDLSTH

        ldx #8
@colours:
        lda colours,x
        sta PCOLR0,x
        dex
        bpl @colours
        lda #1
        sta SIZEP0+2        ; player 2 double width
        lda #3
        sta SIZEP0+3        ; player 3 four times as wide
        lda #0
        sta SIZEM
        sta prior_index
        jsr calibration_end ; a start again ends one the monitor cut short
        lda #<idle          ; the main loop waits on itself
        sta idle+1
        lda #>idle
        sta idle+2
        lda #1
        sta GPRIOR
        sta last_trig
        lda #7
        sta last_consol

        jsr home
        lda #60
        sta p1x
        lda #1
        sta p1dx
        lda #90
        sta m1x
        lda #$FF
        sta m1dx

        lda #112
        sta HPOSP0+2
        lda #150
        sta HPOSP0+3
        lda #<dli
        sta VDSLST
        lda #>dli
        sta VDSLST+1
        lda #<vbi
        sta VVBLKD
        lda #>vbi
        sta VVBLKD+1
        jsr draw_statics
        jsr read_disk_line
        jsr read_host_line
        lda #0
        sta AUDCTL
        lda #3
        sta SKCTL
        lda #20             ; the start sweep
        sta sfx_pitch
        lda #4
        sta sfx_slide
        lda #15
        sta sfx_volume
        lda #$C0            ; display-list and vertical-blank interrupts
        sta NMIEN
        cli
        ; The main loop only waits: the interrupts do the work. It is a
        ; jump to itself, which the emulator lets pass without running
        ; it; SELECT re-aims the jump at enter_monitor (vertical blank).
idle:   jmp idle

enter_monitor:
        lda #<idle
        sta idle+1
        lda #>idle
        sta idle+2
        jmp $FFFF           ; the emulator stops here and enters its monitor

home:   lda #70
        sta p0x
        lda #28
        sta p0y
        rts

colours:
        .byte $3A, $88, $C8, $28    ; players 0-3
        .byte $46, $CA, $94, $1C    ; playfield 0-3
        .byte $00                   ; background

; Players 2 and 3 stand still; they are drawn once.
draw_statics:
        ldx #24
        lda #$FF
@p2:    sta PLAYER2+36,x
        dex
        bpl @p2
        ldx #14
        lda #$3C
@p3:    sta PLAYER3+44,x
        dex
        bpl @p3
        rts

; ---------------------------------------------------------------- DLI
; First interrupt: a colour band in the background for 16 scanlines and
; the map colours. Second: the colours of the status lines.
dli:    pha
        txa
        pha
        lda dli_count
        bne @second
        inc dli_count
        lda #$36
        sta COLPF0
        lda #$C6
        sta COLPF1
        lda #$1A
        sta COLPF2
        ldx #0
@band:  txa
        clc
        adc frame
        asl a
        asl a
        asl a
        asl a
        ora #$04
        sta WSYNC
        sta COLBK
        inx
        cpx #16
        bne @band
        lda #0
        sta WSYNC
        sta COLBK
        jmp @done
@second:
        lda #$0E
        sta COLPF1
        lda #$84
        sta COLPF2
        lda #$46
        sta COLPF0
@done:  pla
        tax
        pla
        rti

; ---------------------------------------------------------------- VBI
vbi:    lda #0
        sta dli_count
        inc frame

        lda P0PF
        sta hits_p0pf
        lda P0PL
        sta hits_p0pl
        lda M0PL
        sta hits_m0pl
        lda M0PF+1
        sta hits_m1pf
        lda P0PL+1
        sta hits_p1pl
        sta HITCLR

        ; While the stick is calibrated it moves nothing.
        lda calibrating
        bne @no_right
        lda STICK0
        lsr a
        bcs @no_up
        ldx p0y
        cpx #17
        bcc @no_up
        dec p0y
@no_up: lsr a
        bcs @no_down
        ldx p0y
        cpx #106
        bcs @no_down
        inc p0y
@no_down:
        lsr a
        bcs @no_left
        ldx p0x
        cpx #49
        bcc @no_left
        dec p0x
@no_left:
        lsr a
        bcs @no_right
        ldx p0x
        cpx #200
        bcs @no_right
        inc p0x
@no_right:

        ; Fire pressed: the next priority, or the calibration's end.
        lda STRIG0
        cmp last_trig
        beq @trig_same
        sta last_trig
        cmp #0
        bne @trig_same
        lda calibrating
        beq @next_priority
        jsr calibration_end
        jmp @trig_same
@next_priority:
        inc prior_index
        lda prior_index
        and #7
        sta prior_index
        asl a
        asl a
        asl a
        asl a
        adc #40
        sta sfx_pitch
        lda #1
        sta sfx_slide
        lda #15
        sta sfx_volume
@trig_same:
        ; OPTION pressed: the stick's calibration; START: player 0 home;
        ; SELECT: the monitor.
        lda CONSOL
        tax
        eor last_consol
        and last_consol
        stx last_consol
        tay
        and #4
        beq @no_option
        jsr calibration_start
@no_option:
        tya
        and #2
        beq @no_select
        lda #<enter_monitor
        sta idle+1
        lda #>enter_monitor
        sta idle+2
@no_select:
        tya
        and #1
        beq @no_start
        jsr home
        lda #60
        sta sfx_pitch
        lda #$FD
        sta sfx_slide
        lda #15
        sta sfx_volume
@no_start:
        ldx prior_index
        lda priorities,x
        sta GPRIOR

        ; Player 1 and missile 1 bounce.
        lda p1x
        clc
        adc p1dx
        sta p1x
        cmp #48
        beq @turn1
        cmp #200
        bne @moved1
@turn1: lda p1dx
        eor #$FF
        clc
        adc #1
        sta p1dx
@moved1:
        lda m1x
        clc
        adc m1dx
        sta m1x
        cmp #48
        beq @turn2
        cmp #205
        bne @moved2
@turn2: lda m1dx
        eor #$FF
        clc
        adc #1
        sta m1dx
@moved2:
        jsr draw_moving
        jsr show_status
        jsr sound_step
        jmp XITVBV

; Channel 1: a pure tone that slides and fades; channel 2: a burst of
; noise when player 0 comes to touch the playfield.
sound_step:
        lda sfx_volume
        beq @quiet
        dec sfx_volume
        lda sfx_pitch
        clc
        adc sfx_slide
        sta sfx_pitch
        sta AUDF1
        lda sfx_volume
        ora #$A0
@quiet: sta AUDC1
        lda hits_p0pf
        beq @untouched
        ldx last_p0pf
        bne @untouched
        ldx #8
        stx noise_volume
@untouched:
        sta last_p0pf
        lda noise_volume
        beq @silent
        dec noise_volume
        lda #$30
        sta AUDF1+2
        lda noise_volume
@silent:
        sta AUDC1+2
        rts

; ---------------------------------------------------------------- disk
; The disk's directory in sector 1: "VD", a file count, then per file its
; first sector, its length and its name. The first file's first sector
; becomes the disk line.
read_disk_line:
        lda #1
        ldx #0
        jsr read_sector
        bmi @error
        lda sector_buffer
        cmp #'V'
        bne @error
        lda sector_buffer+1
        cmp #'D'
        bne @error
        lda sector_buffer+2
        beq @error
        lda sector_buffer+3
        ldx sector_buffer+4
        jsr read_sector
        bmi @error
        lda #<(disk_line+4)
        ldx #>(disk_line+4)
        jmp show_text
@error: ldx #no_disk_end - no_disk - 1
@copy:  lda no_disk,x
        sta disk_line+4,x
        dex
        bpl @copy
        rts

; Reads sector A (low), X (high) of D1: into sector_buffer; N set on error.
read_sector:
        sta DAUX1
        stx DAUX1+1
        lda #1
        sta DUNIT
        lda #'R'
        sta DCOMND
        lda #<sector_buffer
        sta DBUFLO
        lda #>sector_buffer
        sta DBUFLO+1
        lda #128
        sta DBYTLO
        lda #0
        sta DBYTLO+1
        jsr DSKINV
        cpy #0
        rts

; ---------------------------------------------------------------- host file
read_host_line:
        ldx #$10            ; control block 1
        lda #3
        sta ICCOM,x
        lda #4
        sta ICAX1,x
        lda #<host_name
        sta ICBAL,x
        lda #>host_name
        sta ICBAL+1,x
        jsr CIOV
        bmi @error
        lda #7              ; get characters
        sta ICCOM,x
        lda #<sector_buffer
        sta ICBAL,x
        lda #>sector_buffer
        sta ICBAL+1,x
        lda #36
        sta ICBLL,x
        lda #0
        sta ICBLL+1,x
        jsr CIOV
        lda #12
        sta ICCOM,x
        jsr CIOV
        lda #<(host_line+4)
        ldx #>(host_line+4)
        jmp show_text
@error: ldx #no_file_end - no_file - 1
@copy:  lda no_file,x
        sta host_line+4,x
        dex
        bpl @copy
        rts

; Copies the text in sector_buffer up to its line end (36 characters at
; most) to the screen line at A (low), X (high), as screen codes.
show_text:
        sta text_ptr
        stx text_ptr+1
        ldy #0
@next:  lda sector_buffer,y
        cmp #13
        beq @done
        cmp #10
        beq @done
        cmp #$9B
        beq @done
        cmp #32
        bcs @printable
        adc #64
        bne @store
@printable:
        cmp #96
        bcs @store
        sbc #31             ; carry is set: A - 32
@store: sta (text_ptr),y
        iny
        cpy #36
        bne @next
@done:  rts

host_name:
        .byte "H:HOST.TXT", $9B

; The four priorities, then each with the fifth player.
priorities:
        .byte $01, $02, $04, $08, $11, $12, $14, $18

; The joystick's calibration: the emulator takes the stick's reading at
; the next frame as its middle and widens its extremes with every frame
; until JOYCAL is 0 again. The top lines show the prompt meanwhile.
calibration_start:
        lda calibrating
        bne @on
        lda #1
        sta calibrating
        sta JOYCAL
        lda #<prompt
        sta title_lms+1
        lda #>prompt
        sta title_lms+2
        lda #<prompt_fire
        sta medium_lms+1
        lda #>prompt_fire
        sta medium_lms+2
@on:    rts

calibration_end:
        lda #0
        sta calibrating
        sta JOYCAL
        lda #<title
        sta title_lms+1
        lda #>title
        sta title_lms+2
        lda #<medium
        sta medium_lms+1
        lda #>medium
        sta medium_lms+2
        rts

; Player 0 and 1 shapes and missiles 0 and 1, redrawn every frame.
draw_moving:
        lda p0x
        sta HPOSP0
        clc
        adc #9
        sta HPOSM0
        lda p1x
        sta HPOSP0+1
        lda m1x
        sta HPOSM0+1
        lda #160
        sta HPOSM0+2
        lda #170
        sta HPOSM0+3
        ldx #127
        lda #0
@clear: sta PLAYER0,x
        sta PLAYER1,x
        sta MISSILES,x
        dex
        bpl @clear
        ldx p0y
        ldy #0
@shape0:
        lda ship,y
        sta PLAYER0,x
        lda #$03
        sta MISSILES,x
        inx
        iny
        cpy #8
        bne @shape0
        ldx #20
        ldy #0
@shape1:
        lda ball,y
        sta PLAYER1,x
        inx
        iny
        cpy #8
        bne @shape1
        ldx #44
@m1:    lda #$0C | $30 | $C0   ; missiles 1, 2 and 3
        sta MISSILES,x
        inx
        cpx #52
        bne @m1
        rts

ship:   .byte $18, $3C, $7E, $FF, $FF, $7E, $24, $66
ball:   .byte $3C, $7E, $FF, $FF, $FF, $FF, $7E, $3C

; "PRIOR=xx P0PF=x P0PL=x M0PL=x M1PF=x P1PL=x" on the status line.
show_status:
        lda GPRIOR
        ldx #6
        jsr hex_byte
        lda hits_p0pf
        ldx #14
        jsr hex_digit
        lda hits_p0pl
        ldx #21
        jsr hex_digit
        lda hits_m0pl
        ldx #28
        jsr hex_digit
        lda hits_m1pf
        ldx #35
        jsr hex_digit
        lda hits_p1pl
        ldx #46
        jsr hex_digit
        rts

hex_byte:
        pha
        lsr a
        lsr a
        lsr a
        lsr a
        jsr hex_digit
        pla
        inx
hex_digit:
        and #$0F
        cmp #10
        bcc @digit
        adc #33 - 10 - 16 - 1
@digit: adc #16
        sta status,x
        rts

; ---------------------------------------------------------------- display list
        .res $3000 - *, 0
dlist:  .byte $70, $70, $70
title_lms:
        .byte $42, <title, >title           ; text
        .byte $47, <big, >big               ; large text, double height
medium_lms:
        .byte $46, <medium, >medium         ; large text
        .byte $F0                           ; 8 blank lines, interrupt
        .byte $4E, <map14, >map14           ; four-colour map, 48 lines
        .repeat 47
        .byte $0E
        .endrepeat
        .byte $4D, <map13, >map13           ; four-colour map, double lines
        .repeat 11
        .byte $0D
        .endrepeat
        .byte $48, <map8, >map8             ; big dots
        .byte $4A, <map10, >map10
        .byte $8A                           ; interrupt on its last line
        .byte $42, <status, >status         ; two status lines
        .byte $02
        .byte $44, <four, >four             ; four-colour characters
        .byte $42, <disk_line, >disk_line   ; the disk's and the host's lines
        .byte $02
        .byte $41, <dlist, >dlist

        .res $3100 - *, 0
; Screen codes: 0 space, 16-25 digits, 33-58 letters.
.macro screen_text text
        .repeat .strlen(text), I
        .if .strat(text, I) = ' '
        .byte 0
        .elseif .strat(text, I) >= '0' .and .strat(text, I) <= '9'
        .byte .strat(text, I) - '0' + 16
        .elseif .strat(text, I) >= 'A' .and .strat(text, I) <= 'Z'
        .byte .strat(text, I) - 'A' + 33
        .elseif .strat(text, I) = '='
        .byte 29
        .elseif .strat(text, I) = ':'
        .byte 26
        .elseif .strat(text, I) = '/'
        .byte 15
        .elseif .strat(text, I) = ','
        .byte 12
        .else
        .byte 0
        .endif
        .endrepeat
.endmacro

title:  screen_text " DEMO: STICK/ARROWS FIRE F1 P:CALIBRATE "
big:    screen_text "  PLAYERS "
        .byte $40 | 45, $40 | 41, $40 | 51, $40 | 51, $80 | 41, $80 | 44, $80 | 37, $80 | 51, 0, 0
medium: .byte $C0 | 48, $C0 | 50, $C0 | 41, $C0 | 47, $C0 | 50, $C0 | 41, $C0 | 52, $C0 | 57
        screen_text " AND HITS   "
status: screen_text "PRIOR=00 P0PF=0 P0PL=0 M0PL=0 M1PF=0    "
        screen_text " P1PL=0                                 "
disk_line:
        screen_text "D1:                                     "
host_line:
        screen_text "H:                                      "
no_disk:
        screen_text "NO DISK"
no_disk_end:
no_file:
        screen_text "NO FILE"
no_file_end:
prompt: screen_text " MOVE THE STICK TO ITS CORNERS AND BACK "
prompt_fire:
        screen_text "  THEN PRESS FIRE   "
four:   .repeat 40, COL
        .byte 64 + (COL .mod 32) + (COL / 20) * $80
        .endrepeat

        .res $3380 - *, 0
sector_buffer:
        .res 128, 0
        .res $3400 - *, 0
; A walled field with two blocks: colour 1 wall, colours 2 and 3 blocks.
map14:  .repeat 48, ROW
        .repeat 40, COL
        .if ROW = 0 .or ROW = 47 .or COL = 0 .or COL = 39
        .byte $55
        .elseif COL >= 10 .and COL < 15 .and ROW >= 8 .and ROW < 32
        .byte $AA
        .elseif COL >= 24 .and COL < 30 .and ROW >= 18 .and ROW < 44
        .byte $FF
        .else
        .byte $00
        .endif
        .endrepeat
        .endrepeat

; Diagonal stripes of all four colours.
map13:  .repeat 12, ROW
        .repeat 40, COL
        .byte ((COL + ROW) .mod 4) * $55
        .endrepeat
        .endrepeat

map8:   .byte $1B, $E4, $1B, $E4, $1B, $E4, $1B, $E4, $1B, $E4
map10:  .repeat 20, COL
        .byte ((COL .mod 4) * $55) ^ $1B
        .endrepeat
