// The Windows 95 DOS box the machine may run its DOS programs in: the
// multiplex interrupt's answers, and the sound card report of MSSW95,
// the outside program that asks Windows for its sound hardware.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pc/machine_state.h"

namespace {

// Where Windows' API entry point of the sound device (0033h) answers.
constexpr std::uint16_t WINDOWS_SOUND_API_SEGMENT = 0xF000;
constexpr std::uint16_t WINDOWS_SOUND_API_OFFSET = 0x0033;
constexpr std::uint16_t WINDOWS_SOUND_DEVICE = 0x0033;
// MSSW95's exchange block: the lines it writes must fit in it.
constexpr std::size_t REPORT_BLOCK_BYTES = 512;

std::vector<std::string> sound_card_lines(const pc_sound_config& card)
{
    if (!card.present)
        return {};
    char address[32], irq[32], dma[32];
    std::snprintf(address, sizeof address, "  I/O address: %Xh", card.port);
    std::snprintf(irq, sizeof irq, "  IRQ: %d", card.irq);
    std::snprintf(dma, sizeof dma, "  8-bit DMA channel: %d", card.dma);
    return {"Sound Blaster compatible (DSP 3.02)", address, irq, dma, "  16-bit DMA channel: none"};
}

}  // namespace

bool pc_windows95_box_from_environment()
{
    const char* value = std::getenv("VURDA_WIN95");
    const std::string text = value ? value : "";
    if (text == "1")
        return true;
    if (!text.empty() && text != "0")
        std::fprintf(stderr, "PC: VURDA_WIN95 wants 0 or 1, not '%s': plain DOS\n", text.c_str());
    return false;
}

void pc_dos_multiplex(pc_machine& m, pc_real_mode_regs& regs)
{
    const std::uint32_t function = regs.eax & 0xFFFF;
    if (function == 0x1600) {  // Windows' version: AL = 0 under plain DOS
        if (m.config.windows95_box)
            regs.eax = (regs.eax & 0xFFFF0000u) | 0x0004u;
        else
            regs.eax &= 0xFFFFFF00u;
    } else if (function == 0x1684 && m.config.windows95_box && (regs.ebx & 0xFFFF) == WINDOWS_SOUND_DEVICE) {
        regs.es = WINDOWS_SOUND_API_SEGMENT;
        regs.edi = (regs.edi & 0xFFFF0000u) | WINDOWS_SOUND_API_OFFSET;
    }
}

int pc_windows95_sound_report(pc_machine& m, std::uint16_t segment)
{
    if (!m.config.windows95_box)
        return 1;  // no Windows to ask
    const std::uint32_t base = std::uint32_t{segment} * 16;
    if (segment == 0 || base + REPORT_BLOCK_BYTES > PC_DOS_END_SEGMENT * 16u)
        return 1;
    std::uint8_t* block = m.low.data() + base;
    std::size_t used = 0;
    for (const std::string& line : sound_card_lines(m.config.sound)) {
        if (used + line.size() + 2 > REPORT_BLOCK_BYTES)
            break;
        std::memcpy(block + used, line.c_str(), line.size() + 1);
        used += line.size() + 1;
    }
    block[used] = 0;  // the empty string that ends the lines
    return 0;
}
