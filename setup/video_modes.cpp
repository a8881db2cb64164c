// The video modes the VESA BIOS offers and the VGA mode, the sorted list
// of them and the dialog that chooses the game's mode.
#include "setup/video_modes.h"

#include <cstdio>
#include <cstring>

#include "platform/pc/dpmi.h"
#include "platform/pc/machine.h"
#include "setup/config.h"
#include "setup/form.h"
#include "setup/texts.h"

// Asks the VESA BIOS for its modes, keeps those within the limits checked here and lets the player
// pick one. vbe_enum_modes hands each accepted mode to a callback; vmode_build_list passes
// vmode_add, which fills vmodes.list, then sorts the list and looks up the configured mode in it.
// vmode_dialog rebuilds the list, shows it and writes the pick to setup_config.chosen_video_mode.
// The BIOS runs in real mode, so its answers land in two DOS memory blocks that later calls reuse.
vmode_state vmodes;

namespace {

constexpr int MAX_MODE_NUMBERS = 1024;  // a mode list without its end mark stops here

struct lowmem_block {
    std::uint16_t segment = 0;
    bool allocated = false;
};

// Two blocks, because the mode list that the controller data points to may lie inside the
// controller block itself; mode data written there could overwrite the list during the walk.
lowmem_block controller_block, mode_block;

// Allocates on the first call and returns the same memory afterwards. The size is not compared
// with the first one, so a block must be asked for with one fixed size. DOS counts in 16-byte
// paragraphs, rounded up: 512 bytes are 32. Null when DOS has no memory left to give.
std::uint8_t* lowmem(lowmem_block& block, std::uint32_t size)
{
    if (!block.allocated) {
        std::uint16_t selector;
        if (!pc_dpmi_allocate_dos_memory((size + 15) / 16, block.segment, selector))
            return nullptr;
        block.allocated = true;
    }
    return pc_linear_ptr(block.segment * 16u, size);
}

// Calls the video interrupt with ES:DI at the start of the segment es. A VBE function answers AX =
// 0x004F: 4F in AL means supported, 0 in AH means success. Any other value counts as failure.
bool vbe_call(std::uint32_t function, std::uint32_t cx, std::uint16_t es, pc_real_mode_regs& regs)
{
    regs = pc_real_mode_regs{};
    regs.eax = function;
    regs.ecx = cx;
    regs.es = es;
    regs.edi = 0;
    return pc_dpmi_real_mode_interrupt(0x10, regs) && (regs.eax & 0xFFFF) == 0x004F;
}

std::uint16_t word_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The controller block's corrected version, 0 without a usable VBE.
int controller_info(std::uint8_t*& block)
{
    block = lowmem(controller_block, 512);
    if (!block)
        return 0;
    std::memset(block, 0, 512);
    // This signature, set before the call, asks a VBE 2.0 BIOS for its longer 512-byte answer; on
    // success the BIOS replaces it with "VESA", which is checked below.
    std::memcpy(block, "VBE2", 4);
    pc_real_mode_regs regs;
    if (!vbe_call(0x4F00, 0, controller_block.segment, regs))
        return 0;
    // The major version is in the high byte, the minor in the low one. 0x110 and 0x120 are turned
    // into 1.1 and 1.2 in that form, so the comparison and the dialog's split into bytes work.
    int version = word_at(block + 4);
    if (version == 0x110)
        version = 0x101;
    if (version == 0x120)
        version = 0x102;
    if (version < 0x101 || std::memcmp(block, "VESA", 4) != 0)
        return 0;
    return version;
}

int colours_of(int colour_class) { return colour_class == 0 ? 256 : colour_class == 1 ? 32768 : 65536; }

// The text with this number must hold one %s and then three %d, in this order. Results over 127
// characters are cut.
std::string format_mode(int text, const char* kind, int width, int height, int colours)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, setup_text(text).c_str(), kind, width, height, colours);
    return buffer;
}

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-') + "\n"; }

std::string r_line_shown()
{
    std::string line = setup_config.current_r_line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line.empty() ? line : line + "\n";
}

// The decimal number that starts at text[at] (digits only).
int decimal_at(const std::string& text, std::size_t at)
{
    int value = 0;
    for (std::size_t i = at; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Reads the R line by fixed columns: width at 1, height at 5, colours at 9, page flip as the last
// character. "R640 480 65536 1" gives 640, 480, 65536 and 1. The columns hold because listed
// widths and heights have three digits. The line names neither kind nor linear, so the first match
// wins, which for 320x200 in 256 colours without flip is the VGA entry.
void find_current_entry()
{
    vmodes.current = -1;
    std::string line = setup_config.current_r_line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.size() < 10)
        return;
    const int width = decimal_at(line, 1);
    const int height = decimal_at(line, 5);
    const int colours = decimal_at(line, 9);
    const int flip = line.back() - '0';
    for (std::size_t i = 0; i < vmodes.list.size(); ++i) {
        const vmode_entry& e = vmodes.list[i];
        if (e.width == width && e.height == height && e.colours == colours && e.page_flip == flip) {
            vmodes.current = static_cast<int>(i);
            return;
        }
    }
}

}  // namespace

void vbe_enum_modes(vmode_callback callback)
{
    // The VGA mode goes first and needs no VBE, so it is offered even when the controller call
    // fails.
    if (callback(0, 0x13, 320, 200, 0, 1, 0))
        return;
    std::uint8_t* controller;
    if (!controller_info(controller))
        return;
    const std::uint16_t list_offset = word_at(controller + 14);
    const std::uint16_t list_segment = word_at(controller + 16);
    std::uint32_t list = list_segment * 16u + list_offset;
    for (int n = 0; n < MAX_MODE_NUMBERS; ++n, list += 2) {
        const std::uint8_t* entry = pc_linear_ptr(list, 2);
        if (!entry)
            return;
        const int mode = word_at(entry);
        if (mode == 0xFFFF)
            return;
        std::uint8_t* info = lowmem(mode_block, 256);
        if (!info)
            return;
        // Older BIOSes leave the newer fields untouched; cleared, they read as 0, and a base
        // address of 0 means no linear frame buffer.
        std::memset(info, 0, 256);
        pc_real_mode_regs regs;
        if (!vbe_call(0x4F01, static_cast<std::uint32_t>(mode), mode_block.segment, regs))
            continue;
        const int attributes = word_at(info);
        // Bits 0, 3 and 4 must all be set: supported by the hardware, colour, and graphics rather
        // than text.
        if ((attributes & 0x19) != 0x19)
            continue;
        int width = word_at(info + 18), height = word_at(info + 20);
        int bits = info[25], model = info[27];
        // Without bit 1 the BIOS has not filled in size and depth, so they are supplied for three
        // standard 256-colour modes and other numbers are passed over.
        if (!(attributes & 0x02)) {
            if (mode == 0x100)
                width = 640, height = 400;
            else if (mode == 0x101)
                width = 640, height = 480;
            else if (mode == 0x103)
                width = 800, height = 600;
            else
                continue;
            bits = 8, model = 4;
        }
        if (width == 0 || height == 0)
            continue;
        const std::uint32_t base =
            word_at(info + 40) | (static_cast<std::uint32_t>(word_at(info + 42)) << 16);
        const int linear = (attributes & 0x80) && base != 0;
        // Bit 6 is inverted: set means that the mode has no banked window.
        const int banked = !(attributes & 0x40);
        if (!linear && !banked)
            continue;
        if (model != 4 && model != 6)
            continue;
        if (width < 320 || width > 800 || height < 200 || height > 600)
            continue;
        int colour_class;
        if (bits == 8 && model == 4)
            colour_class = 0;
        else if (bits == 15 && model == 6)
            colour_class = 1;
        else if (bits == 16 && model == 6)
            colour_class = 2;
        else
            continue;
        // The field counts the images beyond the first, so 2 means room for three. Flipping is
        // offered only with a linear frame buffer.
        const int flip = linear && info[29] >= 2;
        if (callback(1, mode, width, height, colour_class, linear, flip))
            return;
    }
}

// The callback that fills vmodes.list; 1 stops the enumeration once the list is full. Mode numbers
// are not compared, so of two modes alike in everything else the first stays. A mode that can flip
// gives two entries, without and with page flip, and the second is dropped if the first took the
// last place.
int vmode_add(int kind, int mode, int width, int height, int colour_class, int linear, int flip)
{
    if (static_cast<int>(vmodes.list.size()) >= MAX_VIDEO_MODES)
        return 1;
    const int colours = colours_of(colour_class);
    auto present = [&](int page_flip) {
        for (const vmode_entry& e : vmodes.list)
            if (e.kind == kind && e.width == width && e.height == height && e.linear == linear &&
                e.colours == colours && e.page_flip == page_flip)
                return true;
        return false;
    };
    if (!present(0))
        vmodes.list.push_back({kind, mode, width, height, colours, linear, 0});
    if (flip && !present(1) && static_cast<int>(vmodes.list.size()) < MAX_VIDEO_MODES)
        vmodes.list.push_back({kind, mode, width, height, colours, linear, 1});
    return 0;
}

// True when a belongs after b, so the list rises by colours, then width, then height. Equal
// entries must give false, or the sort would keep swapping them.
bool vmode_compare(const vmode_entry& a, const vmode_entry& b)
{
    if (a.colours != b.colours)
        return a.colours > b.colours;
    if (a.width != b.width)
        return a.width > b.width;
    return a.height > b.height;
}

int vmode_build_list()
{
    vmodes.list.clear();
    vbe_enum_modes(vmode_add);
    // A single entry is the VGA mode alone. The size is taken here, but sorting does not change
    // it.
    int result = vmodes.list.size() == 1 ? 0 : 1;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < vmodes.list.size(); ++i) {
            if (!vmode_compare(vmodes.list[i], vmodes.list[i + 1]))
                continue;
            std::swap(vmodes.list[i], vmodes.list[i + 1]);
            swapped = true;
            // A pair still out of order after its swap means that the comparison contradicts
            // itself and the loop might never end, so the program leaves with a message.
            if (vmode_compare(vmodes.list[i], vmodes.list[i + 1])) {
                std::fputs(setup_text(92).c_str(), stdout);
                pc_machine_exit(0);
            }
        }
    }
    // Only now, since the index must refer to the sorted order.
    find_current_entry();
    return result;
}

int vbe_version()
{
    std::uint8_t* controller;
    return controller_info(controller);
}

std::string vmode_item_text(const vmode_entry& e)
{
    std::string text = format_mode(106, e.kind ? "VBE" : "VGA", e.width, e.height, e.colours);
    if (e.page_flip)
        text += setup_text(107);
    if (e.kind == 1)
        text += setup_text(e.linear ? 108 : 109);
    return text;
}

void vmode_dialog()
{
    form.list.selected = form.list.top_index = 0;
    if (!vmode_build_list()) {
        setup_config.chosen_video_mode = {320, 200, 256, 0};
        const std::string text = setup_text(93) + r_line_shown() + dashes(50) + setup_text(94) +
                                 setup_text(95) + dashes(50) + setup_text(96);
        form_layout(-1, 4, text, 6);
        wait_key_or_mouse();
        win_close();
        return;
    }
    int selected = 0, top = 0;
    const int count = static_cast<int>(vmodes.list.size());
    if (vmodes.current >= 0) {
        const vmode_entry& a = vmodes.list[static_cast<std::size_t>(vmodes.current)];
        // The configured mode becomes the choice at once, so it stands if the dialog is left
        // without a pick.
        setup_config.chosen_video_mode = {a.width, a.height, a.colours, a.page_flip};
        selected = top = vmodes.current;
        if (vmodes.current > count - 4)
            top = vmodes.current - 4 > 0 ? vmodes.current - 4 : 0;
    }
    std::string header = setup_text(97);
    if (vmodes.current < 0) {
        header += setup_text(98);
    } else {
        const video_mode_choice& c = setup_config.chosen_video_mode;
        // The choice does not record its kind, so VGA is recognised by its size, colours and lack
        // of page flip.
        const bool vga = c.width == 320 && c.height == 200 && c.colours == 256 && !c.page_flip;
        header += format_mode(99, vga ? setup_text(100).c_str() : "VBE", c.width, c.height, c.colours);
        if (c.page_flip)
            header += setup_text(101);
        header += "\n";
    }
    header += std::string(48, '-') + "\n";
    const int version = vbe_version();
    char line[96];
    // Version 0x102 gives 1 and 2.
    std::snprintf(line, sizeof line, setup_text(102).c_str(), version >> 8, version & 0xFF);
    header += line;

    std::vector<std::string> items;
    for (const vmode_entry& e : vmodes.list)
        items.push_back(vmode_item_text(e));

    form_layout(-1, 3, header, 6);
    const std::string text = form_list_box(setup_text(103)) + setup_text(104) + setup_text(105);
    form_layout(-1, 11, text, 3);
    form.escape_field = 2;
    form.focus = 1;
    form.list.items = &items;
    form.list.count = count;
    form.list.selected = selected;
    form.list.top_index = top;
    list_draw_rows();
    const int result = form_run_to_end();
    // Two windows are open, the header and the list, so two are closed.
    win_close();
    win_close();
    if (result == 0) {
        const vmode_entry& e = vmodes.list[static_cast<std::size_t>(form.list.selected)];
        setup_config.chosen_video_mode = {e.width, e.height, e.colours, e.page_flip};
    }
    // The items are a local vector; the form must not keep a pointer to it after the return.
    form.list.items = nullptr;
}
