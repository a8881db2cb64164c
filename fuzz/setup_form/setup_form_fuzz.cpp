// Form mark-up laid out on the PC's text screen, then its list drawn and
// every field painted focused and unfocused.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/pc/machine.h"
#include "setup/form.h"
#include "setup/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    static bool started = false;
    if (!started) {
        host_headless_options host;
        host.virtual_clock = true;
        pc_machine_config config;
        config.host = host_create_headless(host);
        pc_machine_init(config);
        screen_init();
        started = true;
    }
    const std::string text(fuzz_bytes(data, size > 8192 ? 8192 : size));
    // The first byte both picks the style and stays in the mark-up. Byte 65 gives 65 % 6 = 5, so
    // style 6; empty input gets style 2.
    const int style = text.empty() ? 2 : 1 + static_cast<unsigned char>(text[0]) % 6;
    char value[64] = "220";
    // The form is global, so this also drops the pointer to the previous call's local items.
    form = form_state{};
    for (int n = 1; n < MAX_FORM_FIELDS; ++n)
        form.fields[static_cast<std::size_t>(n)].text = value;
    std::vector<std::string> items{"first", "second", std::string(200, 'x')};
    // Style 4 is laid out as style 2, so a first byte of 3 (1 + 3 = 4) ends up there.
    form_layout(-1, -1, text, style == 4 ? 2 : style);
    form.list.items = &items;
    form.list.count = 3;
    if (form.list_mode)
        list_draw_rows();
    // Fields count from 1, matching the loop that filled in their text.
    for (int n = 1; n <= form.last_field; ++n) {
        field_focus(n);
        field_unfocus(n);
    }
    win_close_all();
    return 0;
}
