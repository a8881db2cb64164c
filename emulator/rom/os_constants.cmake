# Writes the integrity constants of the OS image (the 32-bit sum and the
# 8-bit exclusive-or of its first 2048 bytes) as a header.
# cmake -DOS_IMAGE=<os.obj> -DOUTPUT=<header> -P os_constants.cmake
file(READ ${OS_IMAGE} hex LIMIT 2048 HEX)
string(LENGTH "${hex}" length)
if(NOT length EQUAL 4096)
  message(FATAL_ERROR "${OS_IMAGE} is shorter than 2048 bytes")
endif()
set(sum 0)
set(xor 0)
foreach(pos RANGE 0 4094 2)
  string(SUBSTRING "${hex}" ${pos} 2 byte)
  math(EXPR value "0x${byte}")
  math(EXPR sum "${sum} + ${value}")
  math(EXPR xor "${xor} ^ ${value}")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from os.obj at build time: the integrity constants of the one
// OS image the emulator accepts.
#pragma once
#include <cstdint>
namespace emu {
inline constexpr uint32_t OS_IMAGE_SUM = ${sum}u;
inline constexpr uint8_t OS_IMAGE_XOR = ${xor};
} // namespace emu
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
