// Reals made ints, checked or held.
#include "core/whole.h"

#include <cmath>

// Turns doubles into ints by dropping the fraction, with the range tested before the cast and
// not-a-number failing the first test made.
bool whole_within(double value, int low, int high, int* out)
{
    const double whole = std::trunc(value);
    if (!(whole >= low && whole <= high))
        return false;
    *out = static_cast<int>(whole);
    return true;
}

int whole_held(double value, int low, int high)
{
    if (!(value > low))
        return low;
    if (!(value < high))
        return high;
    return static_cast<int>(value);
}
