// Icon lists (.iil): the input is FUZZ.iil, an archive member beside two
// of the demo world's pictures (hat and health2) that its lines can name;
// the list is read as a pickup's icon is, read again from the cache, and
// every cached list is freed.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "graphics/bitmap/image_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string hat = fuzz_read_source("fuzz/bmp/corpus/hat.BMP");
    static const std::string health = fuzz_read_source("fuzz/bmp/corpus/health2.BMP");
    fuzz_begin();
    fuzz_archive({{"FUZZ.iil", fuzz_bytes(data, size)}, {"hat.BMP", hat}, {"health2.BMP", health}});
    fuzz_trapped([] {
        const bitmap_list* first = image_list_load("FUZZ");
        // Round the circle once, as the icon's animation does.
        for (const bitmap_list* node = first->next; node != first; node = node->next) {
        }
        image_list_load("fuzz");
    });
    image_lists_free();
    fuzz_archive_close();
    return 0;
}
