# wav_second_heard(<WAV file> <second> <what>): a headless run's sound
# file (16-bit stereo at 22,050 Hz: 88,200 bytes a second after the
# 44-byte header) must be a WAV file that reaches past the second (counted
# from 0) and has sound in it; otherwise the script fails, saying that
# <what> is silent.
function(wav_second_heard wav second_index what)
  set(second 88200)
  file(SIZE ${wav} size)
  math(EXPR wanted "44 + (${second_index} + 1) * ${second}")
  if(size LESS wanted)
    message(FATAL_ERROR "the WAV file holds ${size} bytes, too few for ${what}")
  endif()
  file(READ ${wav} header LIMIT 12 HEX)
  if(NOT header MATCHES "^52494646........57415645$")
    message(FATAL_ERROR "the sound file is no WAV file")
  endif()
  math(EXPR from "44 + ${second_index} * ${second}")
  file(READ ${wav} samples OFFSET ${from} LIMIT ${second} HEX)
  string(REGEX MATCH "[1-9a-f]" heard "${samples}")
  if(NOT heard)
    message(FATAL_ERROR "${what} is silent")
  endif()
endfunction()
