// The binary form of the .vrx format (".bv" files): the same statements,
// every word binary. A token, count or index is a 32-bit little-endian
// integer, a number a 32-bit little-endian float (a quadric coefficient a
// 64-bit double); a token of 40 (a word that is no keyword) or 1000 (a
// comment line) is followed by its text as a 32-bit length and that many
// bytes, at most VRX_LINE_SIZE - 1. What the file does not hold, a longer
// text or a number that is not finite is fatal "Clump subcommand error in
// binary file.". Messages count tokens in place of lines.
#pragma once

// The next token and its word, as clump_token_next does for text.
int vrx_binary_token();
float vrx_binary_float();
double vrx_binary_double();
int vrx_binary_int();
