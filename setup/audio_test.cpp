// The MIDI and digital audio tests, and the Windows 95 sound report.
#include <cstring>
#include <string>
#include <vector>

#include "kits/sound/ail.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "setup/form.h"
#include "setup/setup.h"
#include "setup/sound_dialogs.h"
#include "setup/texts.h"

namespace {

constexpr int MAX_REPORT_LINES = 128;
// The conventional-memory block MSSW95 writes its lines into.
constexpr std::uint32_t REPORT_BLOCK_PARAGRAPHS = 32;
constexpr std::uint32_t REPORT_BLOCK_BYTES = REPORT_BLOCK_PARAGRAPHS * 16;
constexpr const char* REPORT_PROGRAM = "MSSW95";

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

// MSSW95 beside the setup program itself (the program's path up to its
// last folder separator), or "" when the path names no folder.
std::string report_program_beside_setup()
{
    const std::size_t separator = setup.program_path.find_last_of("\\/");
    if (separator == std::string::npos || separator == 0)
        return "";
    return setup.program_path.substr(0, separator + 1) + REPORT_PROGRAM;
}

// Runs MSSW95 with the block's segment; false when it cannot be started
// from the program's folder nor from the current one.
bool run_report_program(std::uint16_t segment)
{
    const std::vector<std::string> arguments = {"MEDIA", "ADDR:", std::to_string(segment)};
    const std::string beside = report_program_beside_setup();
    if (!beside.empty() && pc_dos_exec(beside, arguments) != -1)
        return true;
    return pc_dos_exec(REPORT_PROGRAM, arguments) != -1;
}

// The NUL-terminated lines from the start of the block up to the empty
// one (a line cut by the block's end ends there).
std::vector<std::string> report_lines(const std::uint8_t* block)
{
    std::vector<std::string> lines;
    std::uint32_t at = 0;
    while (at < REPORT_BLOCK_BYTES && block[at] != 0 && static_cast<int>(lines.size()) < MAX_REPORT_LINES) {
        const void* end = std::memchr(block + at, 0, REPORT_BLOCK_BYTES - at);
        const std::uint32_t length =
            end ? static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(end) - (block + at))
                : REPORT_BLOCK_BYTES - at;
        lines.emplace_back(reinterpret_cast<const char*>(block + at), length);
        at += length + 1;
    }
    return lines;
}

// The Windows 95 sound configuration as the outside program MSSW95
// reports it, or one line saying why there is none.
std::vector<std::string> win95_query()
{
    std::uint16_t segment = 0, selector = 0;
    if (!pc_dpmi_allocate_dos_memory(REPORT_BLOCK_PARAGRAPHS, segment, selector))
        return {setup_text(76)};
    cursor_shape(0x20, 0);
    cursor_set(0, 0);
    std::uint8_t* block = pc_linear_ptr(std::uint32_t{segment} * 16, REPORT_BLOCK_BYTES);
    block[0] = 0;
    std::memcpy(block + 1, "MSS Comm", sizeof "MSS Comm");
    std::vector<std::string> lines;
    if (!run_report_program(segment))
        lines = {setup_text(74)};
    else if ((lines = report_lines(block)).empty())
        lines = {setup_text(75)};
    cursor_shape(6, 7);
    pc_dpmi_free_dos_memory(selector);
    return lines;
}

}  // namespace

void audio_test(const char* file_name)
{
    AIL_shutdown();
    if (!AIL_quick_startup(1, 1, 0, 0, 0)) {
        setup_error_box(SETUP_ERROR_HARDWARE);
        AIL_startup();
        return;
    }
    HAUDIO audio = AIL_quick_load_and_play(file_name, 0, 0);  // loops until a key
    if (!audio) {
        setup.sound_error_note = setup_text(89);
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
