// Shared between the attribute-file sources of the core.
#pragma once

#include <memory>
#include <string>

#include "core/oat.h"

// A value owned until it is attached to a scope (freed on unwinding).
struct oat_value_deleter {
    void operator()(oat_value* v) const { oat_value_free(v); }
};
using oat_value_ptr = std::unique_ptr<oat_value, oat_value_deleter>;

// A new value of the kind, stamped with the current file and line.
oat_value_ptr oat_new_value(oat_kind kind);
// Copies text into a fixed field; text that does not fit is fatal
// through oat_fatal with `what` naming the field.
void oat_copy_checked(char* field, size_t field_size, const char* text, const char* what);
// text in upper case (names and keywords are compared that way).
std::string oat_upper(std::string text);
