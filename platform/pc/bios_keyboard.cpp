// The BIOS keyboard: the int 9 handler that turns scan codes into
// {scan code, character} words in the buffer of the BIOS data area, and
// the int 16h services that read them (US layout).
#include <cstdio>

#include "platform/pc/machine_state.h"
#include "platform/pc/ports.h"

namespace {

constexpr std::uint32_t HEAD = 0x41A, TAIL = 0x41C;
constexpr std::uint16_t BUFFER_START = 0x1E, BUFFER_END = 0x3E;
constexpr std::uint32_t SHIFT_FLAGS = 0x417;
constexpr std::uint8_t RIGHT_SHIFT = 0x01, LEFT_SHIFT = 0x02, CTRL = 0x04, ALT = 0x08, CAPS = 0x40;

// Characters of make codes 00h..39h, without and with Shift (Shift-Tab
// types no character: programs read it by its scan code).
constexpr char plain[] = "\0\x1b"
                         "1234567890-=\b\t"
                         "qwertyuiop[]\r\0"
                         "asdfghjkl;'`\0\\"
                         "zxcvbnm,./\0*\0 ";
constexpr char shifted[] = "\0\x1b"
                           "!@#$%^&*()_+\b\0"
                           "QWERTYUIOP{}\r\0"
                           "ASDFGHJKL:\"~\0|"
                           "ZXCVBNM<>?\0*\0 ";
static_assert(sizeof plain == 0x3B && sizeof shifted == 0x3B, "one character per make code");

bool buffer_put(pc_machine& m, std::uint16_t word)
{
    std::uint16_t tail = pc_peek16(m, TAIL);
    std::uint16_t next = static_cast<std::uint16_t>(tail + 2 == BUFFER_END ? BUFFER_START : tail + 2);
    if (next == pc_peek16(m, HEAD))
        return false;  // full: the BIOS would beep
    pc_poke16(m, 0x400 + tail, word);
    pc_poke16(m, TAIL, next);
    return true;
}

bool buffer_peek(const pc_machine& m, std::uint16_t& word)
{
    std::uint16_t head = pc_peek16(m, HEAD);
    if (head == pc_peek16(m, TAIL))
        return false;
    word = pc_peek16(m, 0x400 + head);
    return true;
}

void buffer_drop(pc_machine& m)
{
    std::uint16_t head = pc_peek16(m, HEAD);
    pc_poke16(m, HEAD, static_cast<std::uint16_t>(head + 2 == BUFFER_END ? BUFFER_START : head + 2));
}

// The character a make code types with the current shift state; 0 for
// keys without one (function keys, cursor keys).
std::uint8_t character_of(std::uint8_t code, std::uint8_t flags, bool extended)
{
    if (extended) {
        if (code == 0x1C)
            return '\r';
        if (code == 0x35)
            return '/';
        return 0xE0;  // grey keys: the extended read shows E0h, the plain read 0
    }
    if (flags & ALT)
        return 0;
    if (code == 0x4A)
        return '-';
    if (code == 0x4E)
        return '+';
    if (code >= sizeof plain - 1)
        return 0;
    bool shift = (flags & (LEFT_SHIFT | RIGHT_SHIFT)) != 0;
    std::uint8_t c = static_cast<std::uint8_t>(plain[code]);
    bool letter = c >= 'a' && c <= 'z';
    if (letter && (flags & CAPS))
        shift = !shift;
    if (shift)
        c = static_cast<std::uint8_t>(shifted[code]);
    if ((flags & CTRL) && letter)
        return static_cast<std::uint8_t>(plain[code] - 'a' + 1);
    return c;
}

// No key is left to come: the keyboard holds none, and the host's input
// has ended and its grace has passed (what the program shows meanwhile
// is still shown), or holds at a wait line, which stays held: nothing is
// shown while the program waits here.
bool keys_never_come(const pc_machine& m)
{
    if (!m.keyboard.waiting.empty() || m.keyboard.output_full)
        return false;
    return m.host->input_held() || m.host->no_key_will_come(m.host_base_ns + m.time_ns);
}

}  // namespace

void pc_bios_keyboard_handler()
{
    pc_machine& m = pc_machine_get();
    std::uint8_t byte = inp(0x60);
    bool extended = m.keyboard.bios_extended;
    m.keyboard.bios_extended = byte == 0xE0;
    if (byte != 0xE0) {
        std::uint8_t code = byte & 0x7F;
        bool release = (byte & 0x80) != 0;
        std::uint8_t& flags = m.low[SHIFT_FLAGS];
        std::uint8_t bit = code == 0x2A   ? LEFT_SHIFT
                           : code == 0x36 ? RIGHT_SHIFT
                           : code == 0x1D ? CTRL
                           : code == 0x38 ? ALT
                                          : 0;
        if (bit != 0) {
            // E0 2A / E0 36 are the keyboard's own shift bracketing of grey keys.
            if (!(extended && (bit & (LEFT_SHIFT | RIGHT_SHIFT))))
                flags = static_cast<std::uint8_t>(release ? flags & ~bit : flags | bit);
        } else if (code == 0x3A) {
            if (!release)
                flags ^= CAPS;
        } else if (!release) {
            buffer_put(m, static_cast<std::uint16_t>((code << 8) | character_of(code, flags, extended)));
        }
    }
    outp(0x20, 0x20);
}

void pc_bios_keyboard_service(pc_machine& m, pc_real_mode_regs& regs)
{
    std::uint8_t function = static_cast<std::uint8_t>(regs.eax >> 8);
    std::uint16_t word = 0;
    switch (function) {
    case 0x00:
    case 0x10: {
        bool got = false;
        while (!(got = buffer_peek(m, word))) {
            // The user asked the program to end: the wait gives no key
            // (0), and the program sees the request itself.
            if (m.host->quit_requested())
                break;
            if (keys_never_come(m)) {
                std::fprintf(stderr, "PC: the program waits for a key, and no key is left to come\n");
                pc_machine_exit(3);
            }
            pc_idle();
        }
        if (got) {
            buffer_drop(m);
            host_key_taken(m.keyboard.key_wait);
        }
        if (function == 0x00 && (word & 0xFF) == 0xE0)
            word &= 0xFF00;
        regs.eax = (regs.eax & 0xFFFF0000u) | word;
        break;
    }
    case 0x01:
    case 0x11: {
        pc_poll();
        const bool found = buffer_peek(m, word);
        // A program that keeps polling and finding no key waits for one:
        // with none left to come, the run ends as with a program that
        // waits in its own keyboard handler (status 3).
        if (host_key_polls_wait(m.keyboard.key_wait, *m.host, m.host_base_ns + m.time_ns, found) &&
            !m.host->quit_requested())
            pc_end_if_waiting_in_vain();
        if (found) {
            if (function == 0x01 && (word & 0xFF) == 0xE0)
                word &= 0xFF00;
            regs.eax = (regs.eax & 0xFFFF0000u) | word;
            regs.flags &= static_cast<std::uint16_t>(~PC_FLAG_ZERO);
        } else {
            regs.flags |= PC_FLAG_ZERO;
        }
        break;
    }
    case 0x02:
    case 0x12: regs.eax = (regs.eax & 0xFFFFFF00u) | m.low[SHIFT_FLAGS]; break;
    case 0x05:
        regs.eax = (regs.eax & 0xFFFFFF00u) | (buffer_put(m, static_cast<std::uint16_t>(regs.ecx)) ? 0 : 1);
        break;
    default: break;
    }
}
