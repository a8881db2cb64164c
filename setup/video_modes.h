// The game's video mode: the VESA BIOS modes the game can use, the VGA
// mode, and the dialog that chooses one of them.
#pragma once

#include <string>
#include <vector>

constexpr int MAX_VIDEO_MODES = 128;

struct vmode_entry {
    int kind = 0;  // 0 standard VGA, 1 VESA
    int mode = 0;
    int width = 0, height = 0;
    int colours = 256;
    int linear = 0;
    int page_flip = 0;
};

// The modes the dialog offers.
struct vmode_state {
    std::vector<vmode_entry> list;
    // The entry matching the R line, -1 when none.
    int current = -1;
};
extern vmode_state vmodes;

using vmode_callback = int (*)(int kind, int mode, int width, int height, int colour_class, int linear,
                               int page_flip);
void vbe_enum_modes(vmode_callback callback);
int vmode_add(int kind, int mode, int width, int height, int colour_class, int linear, int flip);
bool vmode_compare(const vmode_entry& a, const vmode_entry& b);
// 0 when the BIOS offers no usable VESA mode.
int vmode_build_list();
int vbe_version();
void vmode_dialog();
// The list text of an entry.
std::string vmode_item_text(const vmode_entry& entry);
