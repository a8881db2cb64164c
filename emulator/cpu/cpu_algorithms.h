// The 6502's arithmetic and logic as small pure functions on values and
// flags. N and Z come out as the byte they are set from.
#pragma once

#include <cstdint>

namespace emu::alu {

struct result {
    uint8_t value;  // the new register or memory value
    uint8_t c;      // carry out (0/1)
    uint8_t v;      // overflow (0/1), where the operation sets it
    uint8_t nz;     // the byte N and Z are set from
};

constexpr uint8_t signed_overflow_add(unsigned a, unsigned m, unsigned sum)
{
    return ((~(a ^ m) & (a ^ sum)) & 0x80) ? 1 : 0;
}

constexpr uint8_t signed_overflow_sub(unsigned a, unsigned m, unsigned diff)
{
    return (((a ^ m) & (a ^ diff)) & 0x80) ? 1 : 0;
}

constexpr result adc_binary(uint8_t a, uint8_t m, uint8_t c)
{
    unsigned sum = unsigned(a) + m + c;
    auto r = uint8_t(sum);
    return {r, uint8_t(sum >> 8), signed_overflow_add(a, m, sum), r};
}

// Decimal ADC: N and Z come from the binary sum, the adjustment uses the
// half carry and the carry of that sum. V is the binary overflow.
constexpr result adc_decimal(uint8_t a, uint8_t m, uint8_t c)
{
    unsigned full = unsigned(a) + m + c;
    auto s = uint8_t(full);
    bool h = ((a & 0x0F) + (m & 0x0F) + c) > 0x0F;
    bool carry7 = full > 0xFF;
    unsigned t = s;
    if ((s & 0x0F) > 9 || h)
        t += 0x06;
    uint8_t carry = 0;
    if (s > 0x99 || carry7) {
        t += 0x60;
        carry = 1;
    }
    return {uint8_t(t), carry, signed_overflow_add(a, m, full), s};
}

constexpr result sbc_binary(uint8_t a, uint8_t m, uint8_t c)
{
    int diff = int(a) - m - (1 - c);
    auto r = uint8_t(diff);
    return {r, uint8_t(diff >= 0 ? 1 : 0), signed_overflow_sub(a, m, unsigned(diff)), r};
}

// Decimal SBC: N and Z come from the binary difference; each nibble
// correction that borrows sets the borrow. V is the binary overflow.
constexpr result sbc_decimal(uint8_t a, uint8_t m, uint8_t c)
{
    int full = int(a) - m - (1 - c);
    auto d = uint8_t(full);
    bool h = (int(a & 0x0F) - (m & 0x0F) - (1 - c)) < 0;
    bool borrow = full < 0;
    int t = d;
    if ((d & 0x0F) > 9 || h) {
        t -= 0x06;
        if (t < 0)
            borrow = true;
    }
    if (d > 0x99 || full < 0) {
        t -= 0x60;
        borrow = true;
    }
    return {uint8_t(t), uint8_t(borrow ? 0 : 1), signed_overflow_sub(a, m, unsigned(full)), d};
}

// CMP, CPX, CPY: C = register >= operand, N and Z from the difference.
constexpr result compare(uint8_t reg, uint8_t m)
{
    return {reg, uint8_t(reg >= m ? 1 : 0), 0, uint8_t(reg - m)};
}

constexpr result asl(uint8_t v, uint8_t)
{
    auto r = uint8_t(v << 1);
    return {r, uint8_t(v >> 7), 0, r};
}
constexpr result lsr(uint8_t v, uint8_t)
{
    auto r = uint8_t(v >> 1);
    return {r, uint8_t(v & 1), 0, r};
}
constexpr result rol(uint8_t v, uint8_t c)
{
    auto r = uint8_t((v << 1) | c);
    return {r, uint8_t(v >> 7), 0, r};
}
constexpr result ror(uint8_t v, uint8_t c)
{
    auto r = uint8_t((v >> 1) | (c << 7));
    return {r, uint8_t(v & 1), 0, r};
}

}  // namespace emu::alu
