# A headless run's sound file (16-bit stereo at 22,050 Hz: 88,200 bytes a
# second after the 44-byte header), which holds the run's audio sessions
# (one per level) one after another, with a cue point where each starts.

# wav_le32(<var> <hex>): the little-endian number of 8 hex digits.
function(wav_le32 var hex)
  string(REGEX REPLACE "^(..)(..)(..)(..)$" "0x\\4\\3\\2\\1" number "${hex}")
  math(EXPR number "${number}")
  set(${var} ${number} PARENT_SCOPE)
endfunction()

# wav_data_bytes(<var> <WAV file>): the bytes of samples the file holds;
# fails when it is no WAV file.
function(wav_data_bytes var wav)
  file(READ ${wav} header LIMIT 44 HEX)
  if(NOT header MATCHES "^52494646........57415645.*64617461(........)$")
    message(FATAL_ERROR "the sound file ${wav} is no WAV file")
  endif()
  wav_le32(bytes ${CMAKE_MATCH_1})
  set(${var} ${bytes} PARENT_SCOPE)
endfunction()

# wav_heard_at(<WAV file> <byte of the samples> <what>): the second of
# sound from there on must reach past the file's samples and hold sound;
# otherwise the script fails, saying that <what> is silent.
function(wav_heard_at wav from what)
  set(second 88200)
  wav_data_bytes(data ${wav})
  math(EXPR wanted "${from} + ${second}")
  if(data LESS wanted)
    message(FATAL_ERROR "the WAV file holds ${data} bytes of sound, too few for ${what}")
  endif()
  math(EXPR offset "44 + ${from}")
  file(READ ${wav} samples OFFSET ${offset} LIMIT ${second} HEX)
  string(REGEX MATCH "[1-9a-f]" heard "${samples}")
  if(NOT heard)
    message(FATAL_ERROR "${what} is silent")
  endif()
endfunction()

# wav_second_heard(<WAV file> <second> <what>): the second (counted from 0)
# of the file must hold sound.
function(wav_second_heard wav second_index what)
  math(EXPR from "${second_index} * 88200")
  wav_heard_at(${wav} ${from} "${what}")
endfunction()

# wav_sessions_heard(<WAV file> <sessions> <what>): the file must hold
# <sessions> sessions, each with sound in its second second.
function(wav_sessions_heard wav sessions what)
  wav_data_bytes(data ${wav})
  math(EXPR cue "44 + ${data}")
  file(READ ${wav} cue_chunk OFFSET ${cue} HEX)
  if(NOT cue_chunk MATCHES "^63756520........(........)")
    message(FATAL_ERROR "the WAV file has no cue chunk after its samples")
  endif()
  wav_le32(points ${CMAKE_MATCH_1})
  if(NOT points EQUAL sessions)
    message(FATAL_ERROR "the WAV file holds ${points} sessions, not ${sessions} (${what})")
  endif()
  foreach(point RANGE 1 ${points})
    # A point's sample offset: the last of its six numbers.
    math(EXPR at "24 + (${point} - 1) * 48 + 40")
    string(SUBSTRING "${cue_chunk}" ${at} 8 hex)
    wav_le32(frame ${hex})
    math(EXPR from "${frame} * 4 + 88200")
    wav_heard_at(${wav} ${from} "the second second of ${what}, session ${point},")
  endforeach()
endfunction()
