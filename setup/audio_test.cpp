// The MIDI and digital audio tests, and the Windows 95 sound report.
#include <string>
#include <vector>

#include "kits/sound/ail.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "setup/form.h"
#include "setup/setup.h"
#include "setup/sound_dialogs.h"
#include "setup/texts.h"

namespace {

constexpr int MAX_REPORT_LINES = 128;

void audio_test_box(HAUDIO audio)
{
    const std::string text = "[CJ][TT]" + setup_text(90) + "[ET]\n\n" + setup_text(91);
    form.focus = 1;
    form_layout(-1, -1, text, 6);
    for (;;) {
        if (AIL_quick_status(audio) == AIL_QUICK_DONE)
            break;
        if (key_waiting()) {
            if (key_read() == 0)
                key_read();
            break;
        }
        status_clock_update();
        pc_idle();
    }
    win_close();
}

// The DOS multiplex interrupt's device entry point of the Windows 95
// sound device: answered only inside a Windows 95 DOS box.
bool windows_device_answers()
{
    pc_real_mode_regs regs;
    regs.eax = 0x1684;
    regs.ebx = 0x0033;
    regs.es = 0;
    regs.edi = 0;
    if (!pc_dpmi_real_mode_interrupt(0x2F, regs))
        return false;
    return regs.es != 0 || (regs.edi & 0xFFFF) != 0;
}

// The lines of the outside Windows 95 configuration program. It cannot
// run on this machine (no Windows answers), so the report says so.
std::vector<std::string> win95_query() { return {setup_text(74)}; }

}  // namespace

void audio_test(const char* file_name)
{
    AIL_shutdown();
    if (!AIL_quick_startup(1, 1, 0, 0, 0)) {
        setup_error_box(SETUP_ERROR_HARDWARE);
        AIL_startup();
        return;
    }
    HAUDIO audio = AIL_quick_load_and_play(file_name, 1, 0);
    if (!audio) {
        sound_error_note = setup_text(89);
        setup_error_box(SETUP_ERROR_HARDWARE);
        AIL_quick_shutdown();
        AIL_startup();
        return;
    }
    audio_test_box(audio);
    AIL_quick_unload(audio);
    AIL_quick_shutdown();
    AIL_startup();
}

bool win95_available() { return windows_device_answers(); }

void win95_view()
{
    std::vector<std::string> lines = win95_query();
    if (static_cast<int>(lines.size()) > MAX_REPORT_LINES)
        lines.resize(MAX_REPORT_LINES);
    std::string text = "[ES01]\n";
    for (int n = 77; n <= 83; ++n)
        text += setup_text(n);
    text += form_report_box() + setup_text(84);
    form_layout(-1, 3, text, 3);
    form.focus = 1;
    form.list.items = &lines;
    form.list.count = static_cast<int>(lines.size());
    form.list.selected = 0;
    form.list.top_index = 0;
    list_draw_rows();
    form_run_to_end();
    win_close();
    form.list.items = nullptr;
}
