// Attribute files: an input of up to three files FUZZ.OAT, BASE.OAT and
// OTHER.OAT (split at separator lines), so that BASEFILE includes reach
// each other. The scope read is walked through its lists, copied, written
// back out and freed.
#include <cstdio>

#include "core/oat.h"
#include "fuzz/support/fuzz_support.h"

namespace {

void walk(oat_scope* scope, int depth)
{
    for (oat_field* f = scope->fields; f; f = f->next) {
        if (f->value->kind != OAT_RECORD || depth > OAT_MAX_RECORD_DEPTH)
            continue;
        oat_list* list = oat_value_list(f->value);
        for (int i = 0; i < list->count; ++i)
            oat_value_kind(list->entries[i].value);
        walk(oat_value_record(f->value), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 3);
    fuzz_archive({{"FUZZ.OAT", parts[0]}, {"BASE.OAT", parts[1]}, {"OTHER.OAT", parts[2]}});
    oat_scope scope;
    oat_init(&scope);
    fuzz_trapped([&] {
        oat_load(&scope, "FUZZ");
        walk(&scope, 0);
        oat_scope* copy = oat_copy(&scope);
        static std::FILE* sink = std::fopen("/dev/null", "w");
        oat_write(sink, copy);
        oat_free(copy);
        delete copy;
    });
    oat_free(&scope);
    fuzz_archive_close();
    return 0;
}
