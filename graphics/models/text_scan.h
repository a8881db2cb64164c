// A sscanf for the text model, texture-animation and animation files that
// reads decimal numbers only: "INF", "NAN" and hexadecimal forms are
// words, not numbers. Supports %d, %f (float*), %lf (double*), %s
// (char* of at least 256 bytes), %*s, blanks (any run of white space) and
// literal characters. Returns the number of fields assigned, or -1 when
// the text ends before the first conversion (as sscanf does). A number
// out of its field's range (an int, a finite float) fails its conversion
// as a malformed one does.
#pragma once

int text_scanf(const char* text, const char* format, ...);

// One decimal number at the start of word (after white space): 1 and the
// value, else 0.
int text_scan_float(const char* word, float* out);
int text_scan_double(const char* word, double* out);
int text_scan_int(const char* word, int* out);
