// Loose compressed resources (a name ending in '_' beside the archives),
// read as the game reads the crypt's runes' inventory actions: zopen finds
// no archive member and unpacks the loose file.
#include "fuzz/support/fuzz_support.h"
#include "world/classes/pickup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file("FUZZ.ia_", fuzz_bytes(data, size));
    fuzz_trapped([] { iac_free(iac_read("FUZZ")); });
    return 0;
}
