// The machine's life and time: start-up, the clock, poll points, idle
// waits and the test hooks.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pc/machine_state.h"

namespace {

std::unique_ptr<pc_machine> the_machine;

constexpr std::uint64_t PUMP_INTERVAL_NS = 1'000'000;
constexpr std::uint64_t IDLE_SLICE_NS = 1'000'000;
// A longer gap between two poll points, beyond what the machine waited
// for, is a stall of the host, not time the machine spent: longer than
// any frame the game simulates (0.2 s), far shorter than a stopped
// process or a sleeping computer.
constexpr std::uint64_t HOST_STALL_NS = 250'000'000;
// How far machine time may run ahead of the host's clock. A burst of port
// accesses (a retrace wait, a palette upload, one reading of the
// joystick: a few milliseconds of bus time) puts the machine ahead, and
// its next wait lets the host catch up. A program that polls a port for
// seconds (the joystick calibration) would run up a debt that a later
// wait sleeps off: beyond this lead, the machine's time is not owed.
constexpr std::uint64_t MACHINE_LEAD_NS = 50'000'000;
// A wait sleeps at most this long at a time: between two slices it looks
// at the host (the window's events, a quit request, a second signal).
constexpr std::uint64_t SLEEP_SLICE_NS = 10'000'000;

// An interrupt gate: interrupts stay off while the handler runs, and the
// state comes back even when the handler leaves by an exception.
struct handler_scope {
    pc_machine& m;
    explicit handler_scope(pc_machine& machine) : m(machine)
    {
        m.in_handler = true;
        m.interrupts_enabled = false;
    }
    ~handler_scope()
    {
        m.in_handler = false;
        m.interrupts_enabled = true;
    }
};

void deliver_interrupts(pc_machine& m)
{
    while (m.interrupts_enabled && !m.in_handler) {
        int vector = pc_pic_acknowledge(m);
        if (vector < 0)
            return;
        pc_interrupt_handler handler = m.vectors[static_cast<std::size_t>(vector)];
        if (!handler) {  // nobody listens: end the interrupt so others may follow
            pc_pic_write(m, vector >= 0x70 ? 0xA0 : 0x20, 0x20);
            if (vector >= 0x70)
                pc_pic_write(m, 0x20, 0x20);
            continue;
        }
        handler_scope scope(m);
        handler();
    }
}

// On the real clock, machine time follows the host's. Port accesses take
// bus time even on a fast host: the machine runs ahead of the host during
// bursts and waits for it after, but never by more than MACHINE_LEAD_NS:
// the rest of a longer lead is dropped from the host's time for good. A
// host stall (the process stopped, the computer asleep) must not reach
// the machine either: when the host's time has gone more than
// HOST_STALL_NS past what the machine expected (its costs and what it
// waited for), the machine takes only what it expected and the rest is
// dropped from the host's time for good.
void sync_time(pc_machine& m, std::uint32_t cost_ns, std::uint64_t waited_ns = 0)
{
    if (m.host->clock_is_virtual()) {
        m.host->advance_ns(cost_ns);
        m.time_ns = m.host->now_ns() - m.host_base_ns;
        return;
    }
    std::uint64_t host_time = m.host->now_ns() - m.host_base_ns;
    const std::uint64_t expected = m.time_ns + cost_ns + waited_ns;
    if (host_time > expected + HOST_STALL_NS) {
        m.host_base_ns += host_time - expected;
        host_time = expected;
    }
    m.time_ns = std::max(host_time, m.time_ns + cost_ns);
    if (m.time_ns > host_time + MACHINE_LEAD_NS)
        m.host_base_ns -= m.time_ns - host_time - MACHINE_LEAD_NS;
}

// Lets the host handle its events (between two slices of a wait, and at
// poll points); never from inside its own pump.
void look_at_host(pc_machine& m)
{
    if (m.servicing)
        return;
    m.servicing = true;
    m.host->pump();
    m.servicing = false;
}

// Real clock: sleeps until machine time `until`, in slices with a look at
// the host between them, then takes the time the host has reached. A quit
// request ends the sleep at once, and the machine takes the time it
// waited for: a program on its way out never waits on the clock. After
// the last slice the callers look at the host themselves.
void sleep_to_machine_time(pc_machine& m, std::uint64_t until)
{
    const auto host_time = [&m] { return m.host->now_ns() - m.host_base_ns; };
    while (!m.host->quit_requested() && host_time() < until) {
        m.host->sleep_until(m.host_base_ns + std::min(until, host_time() + SLEEP_SLICE_NS));
        if (host_time() < until)
            look_at_host(m);
    }
    sync_time(m, 0, until > m.time_ns ? until - m.time_ns : 0);
    m.time_ns = std::max(m.time_ns, until);
}

// The first thing due after now (timer period, end of a sound block,
// scripted input), at most `limit`.
std::uint64_t next_event_ns(pc_machine& m, std::uint64_t limit)
{
    std::uint64_t input = m.host->next_input_time();
    // Before the machine started, an input time becomes one far beyond any
    // limit (host_base_ns counts modulo 2^64).
    if (input != UINT64_MAX)
        input -= m.host_base_ns;
    std::uint64_t next = limit;
    for (std::uint64_t event : {pc_pit_next_tick_ns(m), pc_sound_next_event_ns(m), input})
        if (event > m.time_ns && event < next)
            next = event;
    return next;
}

}  // namespace

pc_machine& pc_machine_get()
{
    if (!the_machine)
        pc_machine_init(pc_machine_config_from_environment());
    return *the_machine;
}

pc_machine_config pc_machine_config_from_environment()
{
    pc_machine_config config;
    const char* card = std::getenv("VURDA_CARD");
    std::string name = card ? card : "";
    if (name == "vga")
        config.card = pc_card_vga_only();
    else if (name == "banked")
        config.card = pc_card_banked_only();
    else if (!name.empty() && name != "default")
        std::fprintf(stderr, "PC: unknown VURDA_CARD '%s', using the default card\n", name.c_str());
    config.windows95_box = pc_windows95_box_from_environment();
    return config;
}

void pc_machine_init(const pc_machine_config& config)
{
    pc_machine_shutdown();
    auto m = std::make_unique<pc_machine>();
    m->config = config;
    m->host = config.host ? config.host : std::shared_ptr<host_backend>(host_create_from_environment());
    m->host_base_ns = m->host->now_ns();
    m->low.assign(PC_LOW_MEMORY_BYTES, 0);
    m->sound.config = config.sound;
    the_machine = std::move(m);
    pc_machine& machine = *the_machine;
    pc_vga_init(machine);
    pc_bios_init(machine);
}

bool pc_machine_shutdown()
{
    if (!the_machine)
        return true;
    pc_vga_present(*the_machine);
    bool finished = the_machine->host->finish();
    the_machine.reset();
    return finished;
}

void pc_machine_exit(int status)
{
    if (!the_machine)
        std::exit(status);
    pc_vga_present(*the_machine);
    host_finish_and_exit(*the_machine->host, status);
}

host_backend& pc_host() { return *pc_machine_get().host; }

std::uint64_t pc_time_ns() { return pc_machine_get().time_ns; }

void pc_machine_service()
{
    pc_machine& m = pc_machine_get();
    if (!m.servicing && (m.time_ns - m.last_pump_ns >= PUMP_INTERVAL_NS || m.time_ns < m.last_pump_ns)) {
        look_at_host(m);
        m.last_pump_ns = m.time_ns;
    }
    pc_keyboard_update(m);
    pc_pit_update(m);
    pc_sound_update(m);
    pc_vga_update(m);
    deliver_interrupts(m);
}

void pc_machine_tick(std::uint32_t cost_ns)
{
    pc_machine& m = pc_machine_get();
    sync_time(m, cost_ns);
    pc_machine_service();
}

void pc_machine_raise_irq(int irq)
{
    pc_machine& m = pc_machine_get();
    if (irq == 2)
        irq = 9;  // the AT routes the old IRQ 2 line to the slave's IRQ 9
    if (irq < 8)
        m.pic.master.request |= static_cast<std::uint8_t>(1u << irq);
    else
        m.pic.slave.request |= static_cast<std::uint8_t>(1u << (irq - 8));
}

void pc_poll() { pc_machine_tick(0); }

void pc_idle()
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(0);
    std::uint64_t next =
        next_event_ns(m, m.time_ns + (m.host->clock_is_virtual() ? UINT64_MAX / 4 : IDLE_SLICE_NS));
    if (next <= m.time_ns)
        return;
    if (m.host->clock_is_virtual())
        m.host->advance_ns(next - m.time_ns);
    else
        sleep_to_machine_time(m, next);
    m.last_pump_ns = m.time_ns - PUMP_INTERVAL_NS;  // an idle machine always looks at the host
    pc_machine_tick(0);
}

void pc_advance_time(std::uint64_t ns)
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(0);
    const std::uint64_t target = m.time_ns + ns;
    while (m.time_ns < target) {
        std::uint64_t next = next_event_ns(m, target);
        if (m.host->clock_is_virtual())
            m.host->advance_ns(next - m.time_ns);
        else
            sleep_to_machine_time(m, next);
        pc_machine_tick(0);
    }
}

void pc_feed_scancodes(std::span<const std::uint8_t> bytes)
{
    pc_machine& m = pc_machine_get();
    for (std::uint8_t byte : bytes)
        if (m.keyboard.waiting.size() < PC_MAX_KEYBOARD_BYTES)
            m.keyboard.waiting.push_back(byte);
    pc_machine_service();
}

void pc_feed_scancode(std::uint8_t byte) { pc_feed_scancodes(std::span<const std::uint8_t>(&byte, 1)); }

void pc_keyboard_set_replay_query(bool (*replaying)())
{
    pc_machine_get().keyboard.key_wait.replaying = replaying;
}

void pc_set_joystick(const host_joystick& joystick)
{
    pc_machine& m = pc_machine_get();
    m.game_port.joystick_override = true;
    m.game_port.joystick = joystick;
}

void pc_disable_interrupts() { pc_machine_get().interrupts_enabled = false; }

void pc_enable_interrupts()
{
    pc_machine& m = pc_machine_get();
    if (m.in_handler)
        return;  // the gate opens again when the handler returns
    m.interrupts_enabled = true;
    pc_machine_service();
}

bool pc_interrupts_enabled() { return pc_machine_get().interrupts_enabled; }

pc_interrupt_handler pc_get_vector(int number)
{
    return pc_machine_get().vectors[static_cast<std::size_t>(number & 0xFF)];
}

void pc_set_vector(int number, pc_interrupt_handler handler)
{
    pc_machine_get().vectors[static_cast<std::size_t>(number & 0xFF)] = handler;
}
