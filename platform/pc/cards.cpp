// The cards the machine can have.
#include "platform/pc/video.h"

namespace {

struct size_entry {
    std::uint16_t width, height;
    std::uint16_t numbers[3];  // mode numbers at 8, 15 and 16 bits
};

// The standard VESA numbers where the standard has one; the others are
// this BIOS's own.
constexpr size_entry default_sizes[] = {
    {320, 200, {0x150, 0x10D, 0x10E}}, {320, 240, {0x151, 0x152, 0x153}}, {400, 300, {0x154, 0x155, 0x156}},
    {512, 384, {0x157, 0x158, 0x159}}, {640, 400, {0x100, 0x15A, 0x15B}}, {640, 480, {0x101, 0x110, 0x111}},
    {800, 600, {0x103, 0x113, 0x114}},
};

constexpr std::uint8_t depths[3] = {8, 15, 16};

}  // namespace

pc_card_config pc_card_default()
{
    pc_card_config card;
    for (const size_entry& size : default_sizes)
        for (int d = 0; d < 3; ++d) {
            pc_vesa_mode mode;
            mode.number = size.numbers[d];
            mode.width = size.width;
            mode.height = size.height;
            mode.bits = depths[d];
            card.modes.push_back(mode);
        }
    return card;
}

pc_card_config pc_card_vga_only()
{
    pc_card_config card;
    card.vbe_version = 0;
    card.memory_bytes = 256u << 10;
    return card;
}

pc_card_config pc_card_banked_only()
{
    pc_card_config card = pc_card_default();
    for (pc_vesa_mode& mode : card.modes)
        mode.linear = false;
    card.lfb_physical = 0;
    return card;
}
