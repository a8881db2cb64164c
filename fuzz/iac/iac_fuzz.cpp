// Inventory action files (.iac) through the pickup's reader.
#include "fuzz/support/fuzz_support.h"
#include "world/classes/pickup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_archive({{"FUZZ.iac", fuzz_bytes(data, size)}});
    fuzz_trapped([] { iac_free(iac_read("FUZZ")); });
    fuzz_archive_close();
    return 0;
}
