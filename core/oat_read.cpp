// Reading attribute files: the line loop and the typing of values.
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/escaped_text.h"
#include "core/decimal.h"
#include "core/exit.h"
#include "core/memory.h"
#include "core/oat_internal.h"
#include "core/resource.h"

oat_record oat_state;

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The first word of text (after blanks), or empty.
std::string first_word(const char* text)
{
    while (is_blank(*text))
        ++text;
    const char* end = text;
    while (*end && !is_blank(*end))
        ++end;
    return std::string(text, end);
}

// The files being read, includers first (upper case, with extension).
std::vector<std::string> open_files;
int record_depth = 0;

// Marks a file as being read for the life of the object; refuses a file
// that is already being read and includes past the depth limit.
class open_file_mark {
public:
    explicit open_file_mark(const std::string& file_name)
    {
        const std::string name = oat_upper(file_name);
        for (const std::string& open : open_files)
            if (open == name) {
                char message[256];
                std::snprintf(message, sizeof message,
                              "ERROR: file \"%.200s\" includes itself or one of its includers",
                              file_name.c_str());
                oat_fatal(message);
            }
        if (static_cast<int>(open_files.size()) >= OAT_MAX_INCLUDE_DEPTH) {
            char message[128];
            std::snprintf(message, sizeof message, "ERROR: files included more than %d deep",
                          OAT_MAX_INCLUDE_DEPTH);
            oat_fatal(message);
        }
        open_files.push_back(name);
    }
    ~open_file_mark() { open_files.pop_back(); }
    open_file_mark(const open_file_mark&) = delete;
    open_file_mark& operator=(const open_file_mark&) = delete;
};

class record_level {
public:
    record_level()
    {
        if (record_depth >= OAT_MAX_RECORD_DEPTH) {
            char message[128];
            std::snprintf(message, sizeof message, "ERROR: records nested more than %d deep",
                          OAT_MAX_RECORD_DEPTH);
            oat_fatal(message);
        }
        ++record_depth;
    }
    ~record_level() { --record_depth; }
    record_level(const record_level&) = delete;
    record_level& operator=(const record_level&) = delete;
};

// oat_read_file; returns the name of the file read and the number of
// its lines read, or an empty name when there was none.
std::pair<std::string, int> read_file_lines(oat_scope* scope, const char* name, const char* extension,
                                            int required)
{
    if (std::strcmp(name, "NULL") == 0)
        return {};
    if (std::strlen(name) > OAT_MAX_FILE_NAME) {
        // Named with the line that names it, when a file is being read
        // (a BASEFILE line).
        oat_fatal(("ERROR: file name is longer than 8 chars\"" + escaped_text(name) + "\"").c_str());
    }
    const std::string file_name = std::string(name) + extension;
    open_file_mark mark(file_name);
    zfile_ptr file(zopen(file_name.c_str(), "r"));
    if (!file) {
        if (required)
            oat_fatal(("ERROR: couldn't find file \"" + escaped_text(file_name) + "\"").c_str());
        return {};
    }
    const oat_position position(file_name.c_str(), 0);
    oat_parse_lines(scope, file.get());
    return {file_name, oat_state.oat_current_line};
}

}  // namespace

oat_value_ptr oat_new_value(oat_kind kind)
{
    oat_value_ptr value(static_cast<oat_value*>(mem_calloc(1, sizeof(oat_value))));
    value->kind = kind;
    std::snprintf(value->file, sizeof value->file, "%s", oat_state.oat_current_file);
    value->line = oat_state.oat_current_line;
    return value;
}

void oat_copy_checked(char* field, size_t field_size, const char* text, const char* what)
{
    const size_t length = std::strlen(text);
    if (length >= field_size) {
        char message[256];
        std::snprintf(message, sizeof message, "ERROR: %s longer than %zu characters \"%.120s\"", what,
                      field_size - 1, escaped_text(text).c_str());
        oat_fatal(message);
    }
    std::memcpy(field, text, length + 1);
}

void oat_init(oat_scope* scope)
{
    scope->fields = nullptr;
    scope->file[0] = 0;
    scope->line = 0;
    scope->base_file[0] = 0;
    scope->base_line = 0;
}

void oat_load(oat_scope* scope, const char* name) { oat_load_optional(scope, name, ".OAT", 1); }

void oat_load_optional(oat_scope* scope, const char* name, const char* extension, int required)
{
    // Named as the file is (with its extension), for a whole file's
    // missing field.
    std::snprintf(scope->file, sizeof scope->file, "%s%s", name, extension);
    scope->line = 0;
    oat_read_file(scope, name, extension, required);
}

void oat_read_file(oat_scope* scope, const char* name, const char* extension, int required)
{
    read_file_lines(scope, name, extension, required);
}

bool oat_parse_lines(oat_scope* scope, zfile* file)
{
    // Each line is read whole: a line of any length is one line. Its
    // parts keep their own limits (a keyword, a field path, a string
    // value) and are refused past them; a number or the blanks between
    // the parts have none, so the line as a whole has none either.
    std::string text;
    while (zgetline(file, text)) {
        reading_at(++oat_state.oat_current_line);
        size_t begin = 0;
        while (begin < text.size() && is_blank(text[begin]))
            ++begin;
        if (begin < text.size() && text[begin] == '#')
            continue;
        // A NUL byte would cut the line short there, and what is left of
        // it may still read as a value: a line holding one is damaged.
        reading_refuse_nul(text);
        size_t end_of_line = text.size();
        while (end_of_line > begin && is_blank(text[end_of_line - 1]))
            --end_of_line;
        if (end_of_line == begin)
            continue;
        text.resize(end_of_line);
        const char* p = text.c_str() + begin;

        const char* end = p;
        while (*end && !is_blank(*end))
            ++end;
        if (end - p > OAT_MAX_KEYWORD)
            oat_fatal("ERROR: keyword longer than 255 characters");
        const std::string keyword = oat_upper(std::string(p, end));
        while (is_blank(*end))
            ++end;
        const char* value_text = end;

        if (keyword == "}")
            return true;
        if (keyword == "BASEFILE") {
            const auto [base, lines] = read_file_lines(scope, value_text, ".OAT", 1);
            if (!base.empty()) {
                std::snprintf(scope->base_file, sizeof scope->base_file, "%s", base.c_str());
                scope->base_line = lines;
            }
            continue;
        }
        oat_set_field(scope, keyword.c_str(), value_text, file);
    }
    return false;
}

oat_value* oat_parse_value(const char* text, zfile* file)
{
    float numbers[3];
    if (decimal_scan_floats(text, numbers, 3) == 3) {
        oat_value_ptr value = oat_new_value(OAT_VECTOR);
        value->vector = {numbers[0], numbers[1], numbers[2]};
        return value.release();
    }
    if (decimal_parse_float(text, &numbers[0])) {
        oat_value_ptr value = oat_new_value(OAT_REAL);
        value->real = numbers[0];
        return value.release();
    }
    const std::string word = oat_upper(first_word(text));
    if (word.empty()) {
        char message[256];
        std::snprintf(message, sizeof message, "ERROR: bad OAT value \"%.200s\"", escaped_text(text).c_str());
        oat_fatal(message);
    }
    if (word == "{") {
        oat_value_ptr value = oat_new_value(OAT_RECORD);
        std::snprintf(value->record.file, sizeof value->record.file, "%s", oat_state.oat_current_file);
        value->record.line = oat_state.oat_current_line;
        if (file) {
            record_level level;
            // A file cut short ends inside its records.
            if (!oat_parse_lines(&value->record, file)) {
                char message[128];
                std::snprintf(message, sizeof message, "ERROR: the file ends inside the record of line %d",
                              value->record.line);
                oat_fatal(message);
            }
        }
        return value.release();
    }
    if (word == "TRUE" || word == "FALSE") {
        oat_value_ptr value = oat_new_value(OAT_BOOLEAN);
        value->boolean = word == "TRUE" ? 1 : 0;
        return value.release();
    }
    while (is_blank(*text))
        ++text;
    std::string string = oat_upper(text);
    while (!string.empty() && is_blank(string.back()))
        string.pop_back();
    oat_value_ptr value = oat_new_value(OAT_STRING);
    oat_copy_checked(value->text, sizeof value->text, string.c_str(), "string value");
    return value.release();
}

std::string oat_upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
