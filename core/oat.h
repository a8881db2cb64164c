// Attribute files: text files of lines pairing a name with a value, with
// nested records, read into scopes of typed values, and the typed
// getters that end the program with the file and line of a bad field.
#pragma once

#include <cstdio>
#include <vector>

#include "core/maths.h"
#include "core/reading.h"

struct zfile;

enum oat_kind : unsigned char {
    OAT_NONE = 0,
    OAT_STRING = 1,
    OAT_VECTOR = 2,
    OAT_REAL = 3,
    OAT_BOOLEAN = 4,
    OAT_RECORD = 5,
};

// Type names of the kinds, as messages show them.
extern const char* const oat_kind_names[6];

constexpr int OAT_MAX_STRING = 255;        // characters of a String value
constexpr int OAT_MAX_NAME = 31;           // characters of a field name
constexpr int OAT_MAX_PATH = 127;          // characters of a field path
constexpr int OAT_MAX_KEYWORD = 255;       // characters of a line's keyword
constexpr int OAT_MAX_FILE_NAME = 8;       // characters of NAME in NAME.OAT
constexpr int OAT_MAX_INCLUDE_DEPTH = 16;  // files open at once through BASEFILE
constexpr int OAT_MAX_RECORD_DEPTH = 64;   // records nested inside each other

struct oat_field;
struct oat_value;
struct oat_list;

struct oat_scope {
    oat_field* fields;  // newest first; null when empty
    char file[16];      // the loaded file (NAME.OAT), or the file of a nested record
    int line;           // 0 for a loaded scope, the line of the "{" for a nested one
    // The last file read into the scope by a BASEFILE line and the last
    // line read from it (empty and 0 when none): a field missing from the
    // scope may be one that file lacks.
    char base_file[16];
    int base_line;
};

struct oat_field {
    oat_field* next;
    char name[32];
    oat_value* value;  // owned
};

struct oat_value {
    oat_kind kind;
    char text[OAT_MAX_STRING + 1];  // String (upper case)
    vec3 vector;                    // Vector
    float real;                     // Real
    int boolean;                    // Boolean 0 or 1
    oat_scope record;               // OAT_Record
    oat_list* list;                 // the record's cached list, null until asked for
    char file[16];                  // attribute file being read when the value was made
    int line;
};

struct oat_list_entry {
    const char* name;
    oat_value* value;
};

// The fields of a record in list order (newest first: the last entry is
// the field that came first in the file).
struct oat_list {
    int count;
    std::vector<oat_list_entry> entries;
};

// Result of oat_resolve.
struct oat_resolved {
    oat_value* value;
    oat_scope* scope;
    const char* name;  // last name of the path, inside the caller's path
};

struct oat_record {
    // Current position: the file being read ("UNKNOWN" when none) and its
    // line (-1 when none).
    const char* oat_current_file = "UNKNOWN";
    int oat_current_line = -1;
    // Numbers the fields named "?" across the whole run.
    int oat_anonymous_counter = 0;
};
extern oat_record oat_state;

// The current position set to a file and line for the life of the
// object (a file read, or a line of another file whose text the reader
// takes); the position before comes back at its end, also when a fatal
// error unwinds through it.
class oat_position {
public:
    oat_position(const char* file, int line)
        : saved_file_(oat_state.oat_current_file), saved_line_(oat_state.oat_current_line),
          reading_(line < 0 ? "" : file, line)
    {
        oat_state.oat_current_file = file;
        oat_state.oat_current_line = line;
    }
    ~oat_position()
    {
        oat_state.oat_current_file = saved_file_;
        oat_state.oat_current_line = saved_line_;
    }
    oat_position(const oat_position&) = delete;
    oat_position& operator=(const oat_position&) = delete;

private:
    const char* saved_file_;
    int saved_line_;
    file_reading reading_;
};

// The line a value was read from named as the place being read for the
// life of the object (none for a value code made): what the value names
// is loaded long after its file was read (a model, a sound, an icon
// list), and a refusal of it with no place of its own names that line.
class oat_value_reading {
public:
    explicit oat_value_reading(const oat_value* value)
        : reading_(value && value->line >= 0 ? value->file : "", value ? value->line : 0)
    {
    }

private:
    file_reading reading_;
};

// Reading and building.
void oat_init(oat_scope* scope);
// NAME.OAT into the scope; a missing file is fatal.
void oat_load(oat_scope* scope, const char* name);
void oat_load_optional(oat_scope* scope, const char* name, const char* extension, int required);
// "NULL" reads nothing; a NAME longer than 8 characters is fatal; a
// missing required file is fatal, a missing optional one changes nothing.
// A file that is already being read (one that includes itself or one of
// its includers) and files open more than OAT_MAX_INCLUDE_DEPTH deep are
// fatal with the includer's file and line.
void oat_read_file(oat_scope* scope, const char* name, const char* extension, int required);
// The line loop, until "}" or the end of the file; true when a "}" ended it.
bool oat_parse_lines(oat_scope* scope, zfile* file);
// A new value typed from the text (a "{" reads the record's lines from
// file; records nested more than OAT_MAX_RECORD_DEPTH deep, and a file that
// ends before the record's "}", are fatal).
oat_value* oat_parse_value(const char* text, zfile* file);
// Sets or replaces the field at the path (upper-cased; "?" numbered).
void oat_set_field(oat_scope* scope, const char* path, const char* text, zfile* file);
// oat_set_field without a file (a "{" gives an empty record).
void oat_set_text(oat_scope* scope, const char* path, const char* text);
// Replaces the value pointer of the field named exactly `name` (the old
// value is not freed), else adds a field at the front; returns value.
oat_value* oat_set_value(oat_scope* scope, const char* name, oat_value* value);
// The value of the field named exactly `name` in this scope, or null.
oat_value* oat_find(oat_scope* scope, const char* name);
// Walks a ':' path; an intermediate name that is not a record is fatal
// "ERROR: no OAT scope \"%s\""; a missing last value is fatal
// "ERROR: no value for field \"%s\"" when required, else null.
oat_resolved oat_resolve(oat_scope* scope, const char* path, int required);
// Frees every field and value of the scope; the scope record stays.
void oat_free(oat_scope* scope);
// Frees a scope's fields (oat_free) when it goes out of scope, also when
// a fatal error unwinds through it; the scope must be set up (oat_init)
// before.
class oat_scope_freed {
public:
    explicit oat_scope_freed(oat_scope* scope) : scope_(scope) {}
    ~oat_scope_freed() { oat_free(scope_); }
    oat_scope_freed(const oat_scope_freed&) = delete;
    oat_scope_freed& operator=(const oat_scope_freed&) = delete;

private:
    oat_scope* scope_;
};
// A new deep copy (cached lists not copied); free with oat_free and delete.
oat_scope* oat_copy(const oat_scope* scope);
oat_value* oat_value_copy(const oat_value* value);
// Frees a value and all it holds.
void oat_value_free(oat_value* value);

// Typed getters. A present field of another kind is fatal
// "ERROR: expecting field \"%s\" to have type %s".
int oat_get_bool(oat_scope* scope, const char* path, int default_value);
int oat_need_bool(oat_scope* scope, const char* path);
float oat_get_real(oat_scope* scope, const char* path, float default_value);
float oat_need_real(oat_scope* scope, const char* path);
// Whole numbers: a Real field the game holds as an int. The fraction is
// dropped toward zero; a number whose whole part lies outside low..high
// is fatal "ERROR: field \"NAME\" must lie from LOW to HIGH, not N" at
// the value's line, so no number of a file passes the range of the int
// (or of what the field counts) unnoticed.
int oat_get_int(oat_scope* scope, const char* path, int default_value, int low, int high);
int oat_need_int(oat_scope* scope, const char* path, int low, int high);
// A null default makes the field required.
const char* oat_get_string(oat_scope* scope, const char* path, const char* default_value);
const vec3* oat_get_vector(oat_scope* scope, const char* path, const vec3* default_value);
oat_scope* oat_need_record(oat_scope* scope, const char* path);
// The record's list (built and kept on first use); the shared empty list
// when the field is absent.
oat_list* oat_get_list(oat_scope* scope, const char* path);
oat_list* oat_need_list(oat_scope* scope, const char* path);
// The value's kind, OAT_NONE when absent.
oat_kind oat_field_kind(oat_scope* scope, const char* path);
oat_value* oat_need_value(oat_scope* scope, const char* path);

// Value accessors; a kind mismatch is fatal "ERROR: tried to read %s as %s".
oat_kind oat_value_kind(const oat_value* value);
const char* oat_value_string(oat_value* value);
const vec3* oat_value_vector(oat_value* value);
oat_scope* oat_value_record(oat_value* value);
oat_list* oat_value_list(oat_value* value);
int oat_value_bool(oat_value* value);
float oat_value_real(oat_value* value);

// Error reports (never return).
// The message; the fatal path adds the line being read.
[[noreturn]] void oat_fatal(const char* message);
// The message, then the place of the scope, of its base file and of the
// value, those given and read from a file, one line each; the fatal path
// adds the line being read.
[[noreturn]] void oat_error(const char* message, const oat_scope* scope, const oat_value* value);

// Prints a scope back in the attribute syntax.
void oat_write(FILE* out, const oat_scope* scope);
