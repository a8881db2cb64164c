// The 8237 DMA controller's four 8-bit channels: address and count
// registers (00h-07h, low byte first through the flip-flop), status
// (08h), single mask (0Ah), mode (0Bh), flip-flop clear (0Ch), master
// clear (0Dh), mask clear (0Eh), all masks (0Fh), and the page
// registers (87h, 83h, 81h, 82h).
#include <algorithm>
#include <cstring>

#include "platform/pc/machine_state.h"

namespace {

// Port writes program the channels, and the two transfer functions then take bytes out of low
// memory as a channel's registers direct, moving its current address and count along. Each channel
// keeps a base pair beside the current one, from which auto-initialize restarts the block. The
// flip-flop and the status byte are shared by all four channels. A program therefore clears the
// flip-flop before it writes a register pair, and unmasks the channel once its registers are set.
constexpr std::uint16_t page_ports[4] = {0x87, 0x83, 0x81, 0x82};

// The first write fills the low byte and the second the high one: 34h then 12h gives 1234h. Each
// write also copies the base into the current register, so a new block starts from its beginning.
void write_word_byte(pc_dma& dma, std::uint16_t& base, std::uint16_t& current, std::uint8_t value)
{
    if (!dma.flip_flop)
        base = static_cast<std::uint16_t>((base & 0xFF00) | value);
    else
        base = static_cast<std::uint16_t>((base & 0x00FF) | (value << 8));
    current = base;
    dma.flip_flop = !dma.flip_flop;
}

// Reads turn the same flip-flop as writes, so a single read leaves the next access, on any
// channel, at the high byte.
std::uint8_t read_word_byte(pc_dma& dma, std::uint16_t value)
{
    std::uint8_t byte =
        dma.flip_flop ? static_cast<std::uint8_t>(value >> 8) : static_cast<std::uint8_t>(value);
    dma.flip_flop = !dma.flip_flop;
    return byte;
}

}  // namespace

std::uint8_t pc_dma_read(pc_machine& m, std::uint16_t port)
{
    pc_dma& dma = m.dma;
    for (int c = 0; c < 4; ++c)
        if (port == page_ports[c])
            return dma.channels[static_cast<std::size_t>(c)].page;
    if (port < 8) {
        // Even ports hold addresses and odd ones counts: port 03h is the count of channel 1.
        pc_dma_channel& channel = dma.channels[port / 2];
        return read_word_byte(dma, port & 1 ? channel.current_count : channel.current_address);
    }
    if (port == 0x08) {
        std::uint8_t status = dma.status;
        // Reading takes the terminal count bits away, so each completion is reported once.
        dma.status = 0;
        return status;
    }
    return 0xFF;
}

void pc_dma_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    pc_dma& dma = m.dma;
    for (int c = 0; c < 4; ++c)
        if (port == page_ports[c]) {
            dma.channels[static_cast<std::size_t>(c)].page = value;
            return;
        }
    if (port < 8) {
        pc_dma_channel& channel = dma.channels[port / 2];
        if (port & 1)
            write_word_byte(dma, channel.base_count, channel.current_count, value);
        else
            write_word_byte(dma, channel.base_address, channel.current_address, value);
        return;
    }
    switch (port) {
    // Bits 0-1 pick the channel and bit 2 is its new mask: 05h masks channel 1, 01h unmasks it.
    case 0x0A: dma.channels[value & 3].masked = (value & 4) != 0; break;
    case 0x0B: dma.channels[value & 3].mode = value; break;
    case 0x0C: dma.flip_flop = false; break;
    // Addresses, counts, modes and pages survive; every channel stays masked until it is unmasked
    // again.
    case 0x0D:
        dma.flip_flop = false;
        dma.status = 0;
        for (pc_dma_channel& channel : dma.channels)
            channel.masked = true;
        break;
    case 0x0E:
        for (pc_dma_channel& channel : dma.channels)
            channel.masked = false;
        break;
    case 0x0F:
        for (int c = 0; c < 4; ++c)
            dma.channels[static_cast<std::size_t>(c)].masked = (value >> c) & 1;
        break;
    default: break;
    }
}

// Moves one byte from memory to the device. A masked channel returns false and leaves `byte` and
// its registers alone.
bool pc_dma_transfer(pc_machine& m, int index, std::uint8_t& byte)
{
    pc_dma_channel& channel = m.dma.channels[static_cast<std::size_t>(index & 3)];
    if (channel.masked)
        return false;
    std::uint32_t address = (static_cast<std::uint32_t>(channel.page) << 16) | channel.current_address;
    byte = address < PC_LOW_MEMORY_BYTES ? m.low[address] : 0xFF;
    const bool decrement = (channel.mode & 0x20) != 0;
    // The 16-bit address wraps without a carry into the page: after 1FFFFh comes 10000h.
    channel.current_address = static_cast<std::uint16_t>(channel.current_address + (decrement ? -1 : 1));
    // The register holds one less than the block's length: a count of 0 still moves one byte, and
    // 00FFh moves 256.
    if (channel.current_count-- == 0) {  // the count wraps past 0: terminal count
        m.dma.status |= static_cast<std::uint8_t>(1u << (index & 3));
        if (channel.mode & 0x10) {
            channel.current_address = channel.base_address;
            channel.current_count = channel.base_count;
        } else {
            channel.masked = true;
        }
    }
    return true;
}

// Has the same effect as calling pc_dma_transfer `count` times, and returns how many bytes came
// before the channel became masked. An auto-initialized channel goes round its block as often as
// `count` needs.
std::size_t pc_dma_transfer_run(pc_machine& m, int index, std::uint8_t* bytes, std::size_t count)
{
    pc_dma_channel& channel = m.dma.channels[static_cast<std::size_t>(index & 3)];
    std::size_t done = 0;
    // Reading upwards, the bytes up to the terminal count or to where the
    // address wraps within its page go in one copy.
    while (done < count && !channel.masked && !(channel.mode & 0x20)) {
        // With 600 bytes wanted, a count of 255 and an address of FFF0h, the limits are 600, 256
        // and 16, so 16 bytes go first and the next round starts at address 0 of the same page.
        const std::size_t stretch = std::min<std::size_t>(
            {count - done, std::size_t{channel.current_count} + 1, 0x10000u - channel.current_address});
        const std::uint32_t address =
            (static_cast<std::uint32_t>(channel.page) << 16) | channel.current_address;
        // The part of the stretch beyond low memory reads as FFh, as in the single transfer.
        const std::size_t inside =
            address < PC_LOW_MEMORY_BYTES ? std::min<std::size_t>(stretch, PC_LOW_MEMORY_BYTES - address) : 0;
        std::memcpy(bytes + done, m.low.data() + address, inside);
        std::memset(bytes + done + inside, 0xFF, stretch - inside);
        done += stretch;
        // Must be worked out before the count is lowered below, since on the last stretch that
        // subtraction wraps to FFFFh.
        const bool terminal = stretch == std::size_t{channel.current_count} + 1;
        channel.current_address = static_cast<std::uint16_t>(channel.current_address + stretch);
        channel.current_count = static_cast<std::uint16_t>(channel.current_count - stretch);
        if (terminal) {
            m.dma.status |= static_cast<std::uint8_t>(1u << (index & 3));
            if (channel.mode & 0x10) {
                channel.current_address = channel.base_address;
                channel.current_count = channel.base_count;
            } else {
                channel.masked = true;
            }
        }
    }
    // Downward transfers go through here byte by byte; for a channel masked above, the first call
    // returns false and ends the loop.
    while (done < count && pc_dma_transfer(m, index, bytes[done]))
        ++done;
    return done;
}
