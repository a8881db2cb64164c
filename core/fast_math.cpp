// Table-driven reciprocal and reciprocal square root for the light code:
// two table reads and one multiplication, relative error below 2^-12.
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/maths.h"

fast_math_record fast_math;

void math_tables_init()
{
    for (uint32_t e = 0; e < FAST_MATH_EXPONENTS; ++e) {
        // X(e): sign 0, exponent e, mantissa 0 (X(0) = 0, X(255) = infinity).
        const double x = std::bit_cast<float>(e << 23);
        fast_math.fast_recip_exponent[e] = static_cast<float>(1.0 / x);
        fast_math.fast_rsqrt_exponent[e] = static_cast<float>(1.0 / std::sqrt(x));
    }
    for (uint32_t m = 0; m < FAST_MATH_MANTISSAS; ++m) {
        const double y = 1.0 + m / 4096.0;
        fast_math.fast_recip_mantissa[m] = static_cast<float>(1.0 / y);
        fast_math.fast_rsqrt_mantissa[m] = static_cast<float>(1.0 / std::sqrt(y));
    }
}

void math_tables_free() {}

// The sign bit is masked off: a negative input reads the tables as its
// magnitude instead of past their end.
float fast_rsqrt(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    fast_math.fast_math_result = fast_math.fast_rsqrt_exponent[(bits >> 23) & 0xFF] *
                                 fast_math.fast_rsqrt_mantissa[(bits >> 11) & 0xFFF];
    return fast_math.fast_math_result;
}

float fast_recip(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    fast_math.fast_math_result = fast_math.fast_recip_exponent[(bits >> 23) & 0xFF] *
                                 fast_math.fast_recip_mantissa[(bits >> 11) & 0xFFF];
    return fast_math.fast_math_result;
}
