// Floor division with a non-negative remainder, the step of every exact
// edge DDA of the back end.
#pragma once

#include <cstdint>

// Quotient rounded towards minus infinity and remainder in 0..b-1 (b > 0).
inline void floor_divmod(int64_t a, int64_t b, int32_t* quotient, int32_t* remainder)
{
    int64_t q = a / b;
    int64_t r = a % b;
    if (r < 0) {
        q -= 1;
        r += b;
    }
    *quotient = static_cast<int32_t>(q);
    *remainder = static_cast<int32_t>(r);
}

// ceil(v / 16) of a 28.4 value, exact for v >= -1615 (the front end clamps
// screen coordinates to -8 and above).
inline int32_t ceil_28_4(int32_t v) { return (v + 1615) / 16 - 100; }
