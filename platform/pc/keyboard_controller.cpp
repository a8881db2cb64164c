// The keyboard controller: scan-code bytes from the host (or the test
// hooks) wait in the keyboard's own queue; one at a time moves into the
// output buffer, raising IRQ1, and port 60h reads it out.
#include <cstdio>

#include "platform/pc/machine_state.h"

namespace {

// Keys the keyboard holds: in its output buffer or still waiting.
bool keys_queued(const pc_machine& m) { return m.keyboard.output_full || !m.keyboard.waiting.empty(); }

// The host's input has ended (or holds at a wait that the program's
// screen cannot end), nothing of it waits in the keyboard, and the grace
// after that has passed: a program that still waits for the user waits
// in vain.
bool input_has_ended(const pc_machine& m, std::uint64_t now)
{
    return !keys_queued(m) && m.host->no_key_will_come(now);
}

[[noreturn]] void end_waiting_in_vain()
{
    std::fprintf(stderr,
                 "PC: the key script has ended (or none was given), and the program still waits for keys\n");
    pc_machine_exit(3);
}

// The key script has held at a wait line for longer than any wait may
// take: what it waits for will not come, whatever the program does.
void end_when_a_wait_is_overdue(const pc_machine& m, std::uint64_t now)
{
    const int line = m.host->overdue_wait_line(now);
    if (line == 0)
        return;
    std::fprintf(stderr,
                 "PC: the key script has waited at line %d for ten minutes of machine time, and what it "
                 "waits for has not come\n",
                 line);
    pc_machine_exit(3);
}

// A program that took the keyboard interrupt for itself waits for keys;
// once the host's input has ended and the grace after it has passed, it
// waits in vain, as a blocking BIOS read with nothing to come does.
void end_when_keys_never_come(pc_machine& m)
{
    if (m.vectors[9] == nullptr || m.vectors[9] == &pc_bios_keyboard_handler)
        return;
    if (host_key_wait_in_vain(m.keyboard.key_wait, *m.host, m.host_base_ns + m.time_ns, keys_queued(m)))
        end_waiting_in_vain();
}

}  // namespace

void pc_end_if_waiting_in_vain()
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(0);
    // A script held at a wait line gives nothing before the program shows
    // what it waits for, which a program waiting here never does: after
    // the grace (the program sees the script's last move first) the wait
    // is in vain.
    const std::uint64_t now = m.host_base_ns + m.time_ns;
    const bool held = !keys_queued(m) && m.host->held_for(now, m.host->keys_grace_ns());
    if (held || input_has_ended(m, now))
        end_waiting_in_vain();
}

void pc_keyboard_update(pc_machine& m)
{
    std::uint8_t byte = 0;
    while (m.keyboard.waiting.size() < PC_MAX_KEYBOARD_BYTES &&
           m.host->next_scancode(m.host_base_ns + m.time_ns, byte))
        m.keyboard.waiting.push_back(byte);
    end_when_a_wait_is_overdue(m, m.host_base_ns + m.time_ns);
    end_when_keys_never_come(m);
    if (!m.keyboard.output_full && !m.keyboard.waiting.empty()) {
        m.keyboard.output = m.keyboard.waiting.front();
        m.keyboard.waiting.pop_front();
        m.keyboard.output_full = true;
        pc_machine_raise_irq(1);
    }
}

std::uint8_t pc_keyboard_read(pc_machine& m, std::uint16_t port)
{
    switch (port) {
    case 0x60: m.keyboard.output_full = false; return m.keyboard.output;
    case 0x61: {
        // Bit 4 toggles with each memory refresh cycle (every 15 us).
        std::uint8_t refresh = ((m.time_ns / 15'085) & 1) ? 0x10 : 0;
        return static_cast<std::uint8_t>((m.keyboard.port_b & 0x0F) | refresh);
    }
    default:  // 64h status: bit 0 output buffer full, bit 2 system flag
        return static_cast<std::uint8_t>(0x14 | (m.keyboard.output_full ? 1 : 0));
    }
}

void pc_keyboard_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    if (port == 0x61)
        m.keyboard.port_b = value;
    // 60h and 64h commands (LEDs, rates, resets) change nothing the programs see.
}
