// The model files' one entry: the format from the name's extension, then
// the tokenizer opened and that format's reader run.
#include "graphics/models/clump_file_read.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "core/exit.h"
#include "graphics/models/clump_statements.h"
#include "graphics/models/rwx_reader.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/models/vrx_tokenizer.h"

namespace {

enum class model_format { vrx, binary, rwx, mnt, unsupported };

model_format format_of(const char* file_name)
{
    const char* dot = std::strrchr(file_name, '.');
    if (!dot)
        return model_format::unsupported;
    // Works on a copy so that blanks can be cut: "car.RWX  " becomes ".RWX" and matches.
    std::string extension(dot);
    while (!extension.empty() && extension.back() == ' ')
        extension.pop_back();
    const char* e = extension.c_str();
    if (strcasecmp(e, ".rwx") == 0)
        return model_format::rwx;
    if (strcasecmp(e, ".mnt") == 0)
        return model_format::mnt;
    if (strcasecmp(e, ".vrx") == 0)
        return model_format::vrx;
    if (strcasecmp(e, ".bv") == 0)
        return model_format::binary;
    return model_format::unsupported;
}

}  // namespace

clump_header* clump_file_read(const char* file_name)
{
    const model_format format = format_of(file_name);
    // Refused before the state of an earlier read is touched.
    if (format == model_format::unsupported)
        graceful_exit("Unsupported extension type.");
    vrx_set_message_name(file_name);
    clump_read_reset();
    const vrx_closer closer;
    vrx_open(file_name, format == model_format::binary);
    // Loads the first token, since statement readers expect their keyword to be current already.
    clump_token_next();
    clump_header* header = nullptr;
    switch (format) {
    case model_format::rwx: header = rwx_read(file_name, rwx_variant::rwx); break;
    case model_format::mnt: header = rwx_read(file_name, rwx_variant::mnt); break;
    default: header = vrx_read(file_name); break;
    }
    clump_header_finish(header);
    vrx_close();
    return header;
}
