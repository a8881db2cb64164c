// The exit text "exitmsg.bin" as the Windows game shows it after a quit:
// read, descrambled and shown in a message box.
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/common/exit_text.h"
#include "platform/win/win_entry.h"
#include "platform/win32/system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    if (!win32_running()) {
        win32_config config;
        config.host = host_create_headless({});
        win32_init(config);
    }
    fuzz_write_file(EXIT_TEXT_FILE_NAME, fuzz_bytes(data, size));
    fuzz_trapped([] {
        try {
            show_exit_message();
        } catch (const platform_exit_landing&) {
        }
    });
    return 0;
}
