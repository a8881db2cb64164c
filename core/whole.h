// Reals made ints. A cast of a real whose whole part lies past the int's
// range is undefined, so a real that data can push anywhere (a number of
// a file, a frame, a volume) is checked or held before it becomes one.
#pragma once

// The whole part of value (its fraction dropped toward zero) into *out
// when it lies within low..high; false, *out untouched, when it does not
// (not-a-number and the infinities lie within no range).
bool whole_within(double value, int low, int high, int* out);
// The whole part of value held to low..high; not-a-number gives low.
int whole_held(double value, int low, int high);
