// The system record, host events, the clock, the last error and the
// switched failures.
#include <cstdlib>

#include "platform/win32/win32_state.h"

namespace {

// Null before win32_init or the first win32_state() call, and null again after win32_shutdown, so
// a reference from win32_state() must not be kept across a shutdown or a new init.
std::unique_ptr<win32_system> the_system;

constexpr uint8_t EXTENDED_PREFIX = 0xE0;
constexpr int KEY_ALT = 56;
constexpr int KEY_F10 = 68;

void route_key(win32_system& s, int code, bool pressed)
{
    // The keyboard device gets every key, even without focus; only the window messages below need
    // focus and a foreground window.
    keydev_receive(code, pressed, win32_tick_ms());
    if (!s.focused || !s.foreground)
        return;
    const bool alt_key = code == KEY_ALT || code == KEY_ALT + 128;
    // Any other key press clears the mark: Alt down, F10 down, F10 up, Alt up ends with lparam 0
    // for Alt, while Alt down, Alt up gives 1.
    if (pressed)
        s.alt_alone = alt_key;
    const bool system_key = alt_key || code == KEY_F10;
    // A system key released alone asks for the system menu (lparam 1).
    const bool alone = !pressed && ((alt_key && s.alt_alone) || code == KEY_F10);
    if (!pressed && alt_key)
        s.alt_alone = false;
    const uint32_t id = system_key ? (pressed ? MSG_SYSTEM_KEY_DOWN : MSG_SYSTEM_KEY_UP)
                                   : (pressed ? MSG_KEY_DOWN : MSG_KEY_UP);
    s.queue.push_back({s.foreground, id, uintptr_t(code), alone ? 1 : 0});
}

void route_scancode(win32_system& s, uint8_t byte)
{
    if (byte == EXTENDED_PREFIX) {
        // The prefix is kept in the system record, so it still applies when the next byte comes in
        // a later call. E0 B8 gives 56 + 128 = 184 with the high bit set: a release of the
        // extended Alt.
        s.scancode_prefix = 128;
        return;
    }
    const int code = (byte & 0x7F) + s.scancode_prefix;
    s.scancode_prefix = 0;
    route_key(s, code, (byte & 0x80) == 0);
}

}  // namespace

win32_system& win32_state()
{
    if (!the_system)
        win32_init({});
    return *the_system;
}

void win32_init(const win32_config& config)
{
    win32_shutdown();
    auto s = std::make_unique<win32_system>();
    s->config = config;
    s->host = config.host ? config.host : std::shared_ptr<host_backend>(host_create_from_environment());
    s->surface_options = surf_default_options();
    the_system = std::move(s);
    keydev_set_attached(nullptr, -1);
}

bool win32_shutdown()
{
    if (!the_system)
        return true;
    // The host must finish while the record that holds it still exists.
    const bool finished = the_system->host->finish();
    the_system.reset();
    return finished;
}

void win32_exit(int status)
{
    if (!the_system)
        std::exit(status);
    if (the_system->display)
        surf_present(*the_system->display);
    host_finish_and_exit(*the_system->host, status);
}

bool win32_running() { return the_system != nullptr; }

host_backend& win32_host() { return *win32_state().host; }

void win32_poll()
{
    win32_system& s = win32_state();
    s.host->pump();
    // The host's window gained or lost the focus.
    if (s.host->focused() != s.host_focused) {
        // Only a change on the host's side is passed on, so a focus set directly through
        // win32_set_focus is not undone by the next poll.
        s.host_focused = s.host->focused();
        win32_set_focus(s.host_focused);
    }
    uint8_t byte;
    while (s.host->next_scancode(s.host->now_ns(), byte))
        route_scancode(s, byte);
    if (s.host->quit_requested() && !s.close_sent) {
        // One close request is sent per system: to the first window not destroyed, or as a quit
        // message when there is none.
        s.close_sent = true;
        for (auto& window : s.windows)
            if (!window->destroyed) {
                s.queue.push_back({window.get(), MSG_CLOSE, 0, 0});
                return;
            }
        win32_post_quit_message(0);
    }
}

uint32_t win32_tick_ms() { return uint32_t(win32_state().host->now_ns() / 1'000'000); }

void win32_sleep(uint32_t ms)
{
    host_backend& host = *win32_state().host;
    // Widened before multiplying, since 5000 ms is already 5,000,000,000 ns, more than 32 bits
    // hold.
    const uint64_t ns = uint64_t(ms) * 1'000'000;
    if (host.clock_is_virtual())
        host.advance_ns(ns);
    else
        host.sleep_until(host.now_ns() + ns);
}

uint32_t win32_get_last_error() { return win32_state().last_error; }

void win32_set_last_error(uint32_t code) { win32_state().last_error = code; }

void win32_fail_call(const std::string& name, int32_t code, int times, int after)
{
    win32_state().failures[name] = {code, times, after};
}

void win32_clear_failures() { win32_state().failures.clear(); }

bool win32_call_fails(const char* name, int32_t& code)
{
    auto& failures = win32_state().failures;
    const auto found = failures.find(name);
    if (found == failures.end())
        return false;
    win32_system::switched_failure& f = found->second;
    // With after 2 and times 1, two calls pass, the third fails and the entry is erased. A times
    // of 0 still fails once, as the count is tested after the decrement.
    if (f.after > 0) {
        --f.after;
        return false;
    }
    code = f.code;
    if (--f.times <= 0)
        failures.erase(found);
    return true;
}

void win32_set_focus(bool focused)
{
    win32_system& s = win32_state();
    // Setting the same state again must not queue a second activation message or repeat the
    // losses.
    if (s.focused == focused)
        return;
    s.focused = focused;
    win32_window* window = nullptr;
    for (auto& w : s.windows)
        if (!w->destroyed && (w->style & STYLE_VISIBLE)) {
            window = w.get();
            break;
        }
    if (!focused) {
        s.foreground = nullptr;
        keydev_focus_lost();
        surf_focus_lost();
    } else {
        s.foreground = window;
    }
    // Uses the local window because s.foreground is already null on a loss. Without a visible
    // window no message is queued.
    if (window)
        s.queue.push_back({window, MSG_ACTIVATE_APP, focused ? 1u : 0u, 0});
}

bool win32_has_focus() { return win32_state().focused; }

void win32_on_idle(std::function<void()> hook) { win32_state().idle_hook = std::move(hook); }

void win32_feed_scancodes(std::span<const uint8_t> bytes)
{
    win32_system& s = win32_state();
    for (const uint8_t byte : bytes)
        route_scancode(s, byte);
}
