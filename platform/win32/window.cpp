// Window classes, windows, the message queue and the default handling.
#include "platform/win32/win32_state.h"

namespace {

// Keeps the window records, their classes and one message queue, all in the shared system record.
// A class must be registered before a window can be created from it, and the window copies the
// class's procedure. Posted messages wait in the queue until a peek hands them out and a dispatch
// passes them to that procedure, while destroying and updating a window call it directly. Peeking
// and waiting both poll the system first.
const win32_registered_class* find_class(const win32_system& s, const char* name)
{
    for (const auto& c : s.classes)
        if (name && c.name == name)
            return &c;
    return nullptr;
}

// A destroyed window's record stays in the window list with its flag set, so an old handle can
// still be tested here.
bool alive(const win32_window* window) { return window && !window->destroyed; }

}  // namespace

intptr_t win32_call_proc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam)
{
    if (!alive(window) || !window->proc)
        return 0;
    return window->proc(window, id, wparam, lparam);
}

bool win32_register_class(const win32_window_class& window_class)
{
    win32_system& s = win32_state();
    if (!window_class.name || !window_class.proc || find_class(s, window_class.name))
        return false;
    s.classes.push_back({window_class.name, window_class.proc, window_class.style, window_class.icon});
    return true;
}

win32_window* win32_create_window(uint32_t, const char* class_name, const char* title, uint32_t style, int,
                                  int, int, int, win32_instance)
{
    win32_system& s = win32_state();
    int32_t code;
    if (win32_call_fails("win32_create_window", code))
        return nullptr;
    const win32_registered_class* window_class = find_class(s, class_name);
    if (!window_class)
        return nullptr;
    auto window = std::make_unique<win32_window>();
    window->class_name = class_name;
    window->title = title ? title : "";
    window->proc = window_class->proc;
    window->style = style;
    // The plain pointer is taken before the move. The list owns the record through a unique_ptr,
    // so the handle stays valid when the vector grows.
    win32_window* made = window.get();
    s.windows.push_back(std::move(window));
    s.host->set_title(made->title);
    // Without the focus, even a visible window neither becomes the foreground window nor gets an
    // activation message.
    if ((style & STYLE_VISIBLE) && s.focused) {
        s.foreground = made;
        s.queue.push_back({made, MSG_ACTIVATE_APP, 1, 0});
    }
    return made;
}

void win32_destroy_window(win32_window* window)
{
    if (!alive(window))
        return;
    win32_system& s = win32_state();
    // The procedure runs while the window still counts as alive, since win32_call_proc ignores
    // destroyed ones. Messages it posts to this window meanwhile are erased below.
    win32_call_proc(window, MSG_DESTROY, 0, 0);
    window->destroyed = true;
    if (s.foreground == window)
        s.foreground = nullptr;
    // Messages still queued for it are dropped.
    std::erase_if(s.queue, [&](const win32_message& m) { return m.window == window; });
}

void win32_update_window(win32_window* window) { win32_call_proc(window, MSG_PAINT, 0, 0); }

void win32_set_window_text(win32_window* window, const char* text)
{
    if (!alive(window))
        return;
    window->title = text ? text : "";
    win32_state().host->set_title(window->title);
}

std::string win32_get_window_text(const win32_window* window)
{
    return alive(window) ? window->title : std::string();
}

void win32_show_window(win32_window* window, win32_show how)
{
    if (alive(window))
        window->minimised = how == win32_show::minimised;
}

bool win32_window_minimised(const win32_window* window) { return alive(window) && window->minimised; }

win32_window* win32_get_foreground_window() { return win32_state().foreground; }

bool win32_set_foreground_window(win32_window* window)
{
    win32_system& s = win32_state();
    if (!alive(window) || !s.focused)
        return false;
    s.foreground = window;
    return true;
}

bool win32_peek_message(win32_message* message, bool remove)
{
    win32_system& s = win32_state();
    win32_poll();
    if (s.queue.empty()) {
        // The quit is a flag, not a queue entry, so it is reported only once the queue is empty. A
        // peek that doesn't remove it leaves it set for the next one.
        if (!s.quit_posted)
            return false;
        *message = {nullptr, MSG_QUIT, uintptr_t(s.quit_code), 0};
        if (remove)
            s.quit_posted = false;
        return true;
    }
    *message = s.queue.front();
    if (remove)
        s.queue.pop_front();
    return true;
}

void win32_wait_message()
{
    win32_system& s = win32_state();
    constexpr uint32_t WAIT_STEP_MS = 10;
    for (;;) {
        win32_poll();
        if (!s.queue.empty() || s.quit_posted)
            return;
        // Reached only when the poll brought neither a message nor a quit, so a run with something
        // left to handle is not ended here.
        win32_end_if_keys_never_come();
        if (s.idle_hook)
            s.idle_hook();
        win32_sleep(WAIT_STEP_MS);
    }
}

void win32_translate_message(const win32_message* message)
{
    // The command joins the back of the queue, so messages already waiting are taken first.
    if (message->id == MSG_SYSTEM_KEY_UP && message->lparam == 1)
        win32_post_message(message->window, MSG_SYSTEM_COMMAND, SYSCOMMAND_KEY_MENU, 0);
}

intptr_t win32_dispatch_message(const win32_message* message)
{
    // A quit message has a null window, so dispatching it calls no procedure and gives 0.
    return win32_call_proc(message->window, message->id, message->wparam, message->lparam);
}

bool win32_post_message(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam)
{
    if (!alive(window))
        return false;
    win32_state().queue.push_back({window, id, wparam, lparam});
    return true;
}

void win32_post_quit_message(int code)
{
    win32_system& s = win32_state();
    s.quit_posted = true;
    // A second post before the quit is taken replaces the code: after 0 and then 3, one quit with
    // 3 arrives.
    s.quit_code = code;
}

intptr_t win32_default_window_proc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t)
{
    win32_system& s = win32_state();
    // The close command is posted as MSG_CLOSE instead of destroying the window at once, so the
    // window's own procedure sees it first and can keep it from reaching this default.
    if (id == MSG_CLOSE)
        win32_destroy_window(window);
    else if (id == MSG_SYSTEM_COMMAND && wparam == SYSCOMMAND_KEY_MENU)
        ++s.system_menu_openings;
    else if (id == MSG_SYSTEM_COMMAND && wparam == SYSCOMMAND_CLOSE)
        win32_post_message(window, MSG_CLOSE, 0, 0);
    return 0;
}

int win32_system_menu_openings() { return win32_state().system_menu_openings; }
