// The SDL back end: graphics in a window scaled with the picture's
// aspect, text screens in the terminal (or in the window, when the
// program asks), message boxes, keys from both as set-1 scan codes, the
// first joystick, SDL audio and the real clock.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>

#include "host/box_lines.h"
#include "host/host.h"
#include "host/interrupts.h"
#include "host/sdl_message_box.h"
#include "host/terminal_text.h"
#include "host/text_render.h"
#include "host/window_keys.h"
#include "host/x_connection.h"
#include "host/x_keyboard_hold.h"
#include "host/x_picture.h"

namespace {

// Standard error points at /dev/null while one of these lives.
class stderr_muted {
public:
    stderr_muted()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~stderr_muted()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    stderr_muted(const stderr_muted&) = delete;
    stderr_muted& operator=(const stderr_muted&) = delete;

private:
    int saved_ = -1;
};

class sdl_host final : public host_backend {
public:
    sdl_host() : start_(std::chrono::steady_clock::now())
    {
        // A second signal acts in the handler: the program's thread may be
        // where it never looks at a quit request.
        host_catch_interrupts(host_interrupt_repeat::ends_now, true);
        // The window system's own events: its key events tell the key
        // releases SDL drops (host/window_keys.h).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        if (SDL_NumJoysticks() > 0)
            joystick_ = SDL_JoystickOpen(0);
    }

    ~sdl_host() override
    {
        audio_close();
        if (joystick_)
            SDL_JoystickClose(joystick_);
        x_picture_.reset();
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        give_terminal_back();
        SDL_Quit();
    }

    void present(const host_frame& frame) override
    {
        host_backend::present(frame);
        in_text_mode_ = false;
        text_shown_ = false;
        give_terminal_back();
        show(last_frame(), frame.aspect_x, frame.aspect_y);
    }

    void present_text(const host_text_screen& screen) override
    {
        host_backend::present_text(screen);
        if (text_in_window_) {
            in_text_mode_ = false;  // typed at the window
            if (text_shown_ && std::memcmp(&shown_text_, &screen, sizeof screen) == 0)
                return;
            host_text_to_rgb(screen, text_picture_);
            show(text_picture_, 4, 3);
            shown_text_ = screen;
            text_shown_ = true;
            return;
        }
        in_text_mode_ = true;
        if (window_)
            SDL_HideWindow(window_);  // text screens show in the terminal
        terminal_.draw(screen);
    }

    void show_text_in_window(bool on) override { text_in_window_ = on; }
    bool text_in_window() const override { return text_in_window_; }

    bool next_scancode(std::uint64_t, std::uint8_t& code) override
    {
        if (codes_.empty())
            return false;
        code = codes_.front();
        codes_.pop_front();
        return true;
    }

    host_joystick joystick(std::uint64_t) override
    {
        host_joystick state;
        if (!joystick_)
            return state;
        state.present = true;
        state.x = SDL_JoystickGetAxis(joystick_, 0);
        state.y = SDL_JoystickGetAxis(joystick_, 1);
        for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(joystick_); ++b)
            if (SDL_JoystickGetButton(joystick_, b))
                state.buttons |= 1u << b;
        return state;
    }

    bool audio_open(int rate, int channels, host_audio_pull pull, void* user) override
    {
        audio_close();
        if (no_audio_device_)
            return false;
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &sdl_host::audio_callback;
        want.userdata = this;
        pull_ = pull, user_ = user, channels_ = channels;
        {
            // The sound libraries under SDL report each device they fail
            // to open on stderr; the run says it once below instead.
            const stderr_muted muted;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
                audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (audio_ == 0) {
            pull_ = nullptr;
            no_audio_device_ = true;
            say(std::string("host: no audio device (") + SDL_GetError() + "); the run is silent\n");
            return false;
        }
        SDL_PauseAudioDevice(audio_, audio_held_ ? 1 : 0);
        return true;
    }

    void audio_hold(bool held) override
    {
        audio_held_ = held;
        if (audio_ != 0)
            SDL_PauseAudioDevice(audio_, held ? 1 : 0);
    }

    void audio_close() override
    {
        if (audio_ != 0)
            SDL_CloseAudioDevice(audio_);
        audio_ = 0;
        pull_ = nullptr;
    }

    std::uint64_t now_ns() override
    {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                .count());
    }

    void sleep_until(std::uint64_t until) override
    {
        std::uint64_t now = now_ns();
        if (until > now)
            std::this_thread::sleep_for(std::chrono::nanoseconds(until - now));
    }

    void pump() override
    {
        // A part of the window uncovered shows what the program showed
        // last, whatever it waits in: a screen that waits for a key draws
        // nothing until then.
        bool exposed = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                quit_ = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused_ = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                focused_ = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                exposed = true;
            unsigned code = 0;
            bool pressed = false;
            host_window_keys::system_keys down;
            if (event.type == SDL_SYSWMEVENT && host_x_key_event(event.syswm.msg, code, pressed))
                keys_.system_key(code, pressed, codes_);
            if (event.type == SDL_SYSWMEVENT && host_x_keymap_event(event.syswm.msg, down))
                keys_.system_keys_down(down, codes_);
            if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
                keys_.sdl_key(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0,
                              codes_);
        }
        if (exposed && shown_ && !in_text_mode_)
            draw(*shown_, shown_aspect_x_, shown_aspect_y_);
        if (in_text_mode_) {
            terminal_.follow_resize();
            terminal_.read_keys(codes_);
            quit_ = quit_ || terminal_.interrupted();
        }
    }

    bool quit_requested() const override { return quit_ || host_interrupt_signal() != 0; }
    bool focused() const override { return focused_; }

    void set_title(const std::string& title) override
    {
        title_ = title;
        if (window_)
            SDL_SetWindowTitle(window_, title_.c_str());
    }

    bool message_box(const std::string& caption, const std::string& text) override
    {
        if (quit_requested())
            return false;
        // Keys typed at the window behind the box are not the program's.
        // Its Enter and Esc answer the box, as they would in the box: a
        // desktop without a window manager gives the box no focus, and
        // the user types where the program had it. A key held as the box
        // comes up answers nothing until it is let go and pressed again,
        // its auto-repeat neither: while Enter or Esc is down, the keyboard
        // is the window's, not the box's (host/x_keyboard_hold.h); where it
        // cannot be held, the box waits until they are let go.
        const std::size_t keys_before = codes_.size();
        const host_pc_keys held = keys_.held();
        host_x_keyboard_hold hold(window_);
        while (hold.take() == host_x_keyboard_hold::state::blocked) {
            pump();
            if (quit_requested())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const host_pc_keys held_as_shown = held | hold.held();
        bool answered = false;
        std::string why;
        keys_.box_shown(true);
        const host_sdl_box_end end = host_sdl_message_box(caption, host_box_lines(text), [&] {
            pump();
            hold.read(codes_);
            ask_keys_held();
            answered = answered || host_box_answer_typed(codes_, keys_before, held_as_shown);
            return answered || quit_requested();
        }, why);
        keys_.box_shown(false);
        ask_keys_held();
        codes_.resize(keys_before);
        // The keys let go meanwhile are let go for the program too.
        keys_.put_released(held, codes_);
        if (end == host_sdl_box_end::closed_from_outside)
            say("host: the message box was closed from outside\n");
        if (end == host_sdl_box_end::not_shown)
            say("host: the message box cannot be shown (" + why + ")\n");
        return end != host_sdl_box_end::not_shown;
    }

private:
    // The keys SDL let go of as its box came up and the window system
    // still held: let go where the window system no longer holds them. A
    // window manager gives the box the focus, and the window system sends
    // their releases there.
    void ask_keys_held()
    {
        host_window_keys::system_keys down;
        if (keys_.awaits_system_release() && host_x_keys_down(down))
            keys_.system_keys_down(down, codes_);
    }

    // A line for standard error. While the text screen is in the terminal
    // it would be written over the screen: it waits until the terminal is
    // given back.
    void say(const std::string& line)
    {
        if (in_text_mode_) {
            held_lines_ += line;
            return;
        }
        std::fputs(line.c_str(), stderr);
    }

    // The terminal as it was before the text screen, then the lines held.
    void give_terminal_back()
    {
        terminal_.release();
        std::fputs(held_lines_.c_str(), stderr);
        held_lines_.clear();
    }

    static void audio_callback(void* self, Uint8* stream, int bytes)
    {
        auto* host = static_cast<sdl_host*>(self);
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
        if (host->pull_)
            host->pull_(host->user_, reinterpret_cast<std::int16_t*>(stream), bytes / (2 * host->channels_));
    }

    // Shows an RGB picture in the window, scaled to its aspect. The
    // picture is the host's own (the last frame or text screen), kept to
    // be drawn again.
    void show(const host_rgb_image& picture, int aspect_x, int aspect_y)
    {
        if (picture.width == 0 || !open_window(picture.width, picture.height, aspect_x, aspect_y))
            return;
        SDL_ShowWindow(window_);
        shown_ = &picture;
        shown_aspect_x_ = aspect_x, shown_aspect_y_ = aspect_y;
        draw(picture, aspect_x, aspect_y);
    }

    // Draws the picture on the open window.
    void draw(const host_rgb_image& picture, int aspect_x, int aspect_y)
    {
        if (x_picture_) {
            x_picture_->draw(picture, aspect_x, aspect_y);
            return;
        }
        SDL_UpdateTexture(texture_, nullptr, picture.rgb.data(), picture.width * 3);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    bool open_window(int width, int height, int aspect_x, int aspect_y)
    {
        int logical_w = width;
        int logical_h = width * aspect_y / (aspect_x ? aspect_x : 1);
        if (!window_) {
            // The window carries the name of the program that runs in it.
            window_ = SDL_CreateWindow(title_.empty() ? program_invocation_short_name : title_.c_str(),
                                       SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                       SDL_WINDOW_RESIZABLE);
            if (!window_)
                return false;
            // SDL's software renderer: it needs no thread, where a GL
            // driver may want threads that a process limit refuses and
            // then wait for them for ever (Mesa's llvmpipe does).
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            // The renderer may have made the window anew.
            host_x_watch_window(window_);
            if (!renderer_) {
                // SDL knows no pixel format of the X server's visual (an
                // 8-bit display): the picture is put with Xlib.
                const std::string sdl_why = SDL_GetError();
                std::string why;
                x_picture_ = host_x_picture_open(window_, why);
                if (!x_picture_)
                    host_end_undrawn("SDL: " + sdl_why + "; " + why);
            }
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        }
        if (x_picture_)
            return true;
        if (!texture_ || texture_w_ != width || texture_h_ != height) {
            if (texture_)
                SDL_DestroyTexture(texture_);
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
            texture_w_ = width, texture_h_ = height;
            SDL_RenderSetLogicalSize(renderer_, logical_w, logical_h);
        }
        return texture_ != nullptr;
    }

    std::chrono::steady_clock::time_point start_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<host_x_picture> x_picture_;  // drawn with Xlib, where SDL has no renderer
    int texture_w_ = 0, texture_h_ = 0;
    SDL_Joystick* joystick_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    bool no_audio_device_ = false;  // tried once and failed: later opens stay silent
    bool audio_held_ = false;
    host_audio_pull pull_ = nullptr;
    void* user_ = nullptr;
    int channels_ = 1;
    host_window_keys keys_;
    std::deque<std::uint8_t> codes_;
    host_terminal terminal_;
    bool in_text_mode_ = false;  // the text screen is in the terminal
    std::string held_lines_;     // for standard error once it is not
    bool text_in_window_ = false;
    bool text_shown_ = false;  // the window shows shown_text_
    host_text_screen shown_text_;
    host_rgb_image text_picture_;
    // What the window shows: the last frame or text_picture_ (null before
    // the first), and its aspect.
    const host_rgb_image* shown_ = nullptr;
    int shown_aspect_x_ = 4, shown_aspect_y_ = 3;
    bool quit_ = false;
    bool focused_ = true;
    std::string title_;
};

}  // namespace

bool host_sdl_driver_shows_nothing(const std::string& driver)
{
    return SDL_strcasecmp(driver.c_str(), "offscreen") == 0 || SDL_strcasecmp(driver.c_str(), "dummy") == 0;
}

namespace {

// SDL tries its Wayland driver where the X display cannot be opened. The
// Wayland library finds its display by XDG_RUNTIME_DIR unless it is handed
// a socket or an absolute path; without them it can only complain on
// standard error ahead of the host's own message, so SDL is told to try
// its other drivers alone, in its own order. A hint, unlike the variable,
// reaches no child process, and a user's SDL_VIDEODRIVER still wins.
void leave_out_unreachable_wayland()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const auto absolute = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0] == '/';
    };
    if (set("WAYLAND_SOCKET") || absolute("WAYLAND_DISPLAY") || absolute("XDG_RUNTIME_DIR"))
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (SDL_strcasecmp(driver, "wayland") != 0)
            drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// SDL with its video started; false, with SDL's reason in `why`, when it
// cannot start.
bool start_sdl(std::string& why)
{
    leave_out_unreachable_wayland();
    // Ctrl-C, SIGTERM and SIGHUP are the host's (sdl_host), not turned
    // into SDL's quit event, which a program stuck outside its loop never
    // reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface, which the software renderer draws on, is
    // SDL's own image, not a GL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0)
        host_x_watch_connection();
    return true;
}

}  // namespace

std::unique_ptr<host_backend> host_create_sdl_on_display(std::string& why)
{
    why.clear();
    if (!start_sdl(why))
        return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || host_sdl_driver_shows_nothing(driver)) {
        SDL_Quit();
        return nullptr;
    }
    return std::make_unique<sdl_host>();
}

std::unique_ptr<host_backend> host_create_sdl()
{
    std::string why;
    if (!start_sdl(why)) {
        std::fprintf(stderr, "SDL: %s\n", why.c_str());
        return nullptr;
    }
    return std::make_unique<sdl_host>();
}
