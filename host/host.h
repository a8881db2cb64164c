// The host: the one place where the programs meet the machine they really
// run on. A display for graphics frames and 80x25 text screens, keys as
// PC scan codes, a joystick, an audio stream and a clock. Two back ends
// implement it: SDL2 (window, text in the terminal or the window, real
// clock) and headless
// (frames kept in memory and saved as PNG, scripted keys, optional
// virtual clock, audio to a null sink or a WAV file).
//
// Environment variables (see README, "Environment variables"):
//   VURDA_HEADLESS=0 or 1     shown (0: a window, or the terminal for a
//                             program of text screens, else an error) or
//                             headless (1); unset: shown when it can be
//   VURDA_KEYS=<file>         key script for the headless back end
//   VURDA_SCREENSHOT=<file>   save the last frame as PNG when the host closes
//   VURDA_TEXT_SCREEN=<file>  save the last text screen as UTF-8 text then
//   VURDA_VIRTUAL_CLOCK=1     headless clock that moves only when driven
//   VURDA_AUDIO_WAV=<file>    the whole run's headless audio in a WAV file
//   VURDA_JOYSTICK=x,y,b      headless joystick (axes -32768..32767, button bits)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One picture as the display card scans it out. Pixels are not owned.
struct host_frame {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;           // bytes between two lines
    int bits_per_pixel = 8;  // 8 (palette), 15 or 16 (channel masks)
    // 8-bit frames: 256 entries of {red, green, blue}, 0..255 each.
    const std::uint8_t* palette = nullptr;
    // 15/16-bit frames: the channel bits inside a little-endian pixel.
    std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
    // Shape of the picture on the monitor (4:3 for every PC mode).
    int aspect_x = 4, aspect_y = 3;
};

// The 80x25 text screen: 2000 cells of {character (code page 437), attribute}.
constexpr int HOST_TEXT_COLUMNS = 80;
constexpr int HOST_TEXT_ROWS = 25;
constexpr int HOST_TEXT_BYTES = HOST_TEXT_COLUMNS * HOST_TEXT_ROWS * 2;

struct host_text_screen {
    std::array<std::uint8_t, HOST_TEXT_BYTES> cells{};
    int cursor_column = 0;
    int cursor_row = 0;
    bool cursor_visible = true;
};

struct host_joystick {
    bool present = false;
    int x = 0, y = 0;      // -32768 .. 32767, 0 = centre
    unsigned buttons = 0;  // bit n: button n + 1 held
};

// A frame kept by the host: an owned copy converted to 8-bit RGB.
struct host_rgb_image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width x height x {r, g, b}
};

// Called with room for `frames` frames of interleaved signed 16-bit
// samples. SDL calls it from its audio thread; headless calls it from
// pump(), on the caller's thread.
using host_audio_pull = void (*)(void* user, std::int16_t* samples, int frames);

// Host time that a key script's wait line may hold it before the run
// ends (ten minutes): longer than any level takes to load.
constexpr std::uint64_t HOST_SCRIPT_WAIT_LIMIT_NS = 600'000'000'000u;

class host_backend {
public:
    virtual ~host_backend();

    // --- display ---
    // Shows a graphics frame; the pixels are read during the call only.
    virtual void present(const host_frame& frame);
    // Shows the text screen.
    virtual void present_text(const host_text_screen& screen);
    // Text screens are drawn in the program's window and typed there
    // (on) rather than in the terminal it was started from (off, the
    // start). Only a back end with a window makes a difference.
    virtual void show_text_in_window(bool) {}
    // Whether text screens show in the program's window (asked for, and a
    // back end with a window): there the user reads them, and types.
    virtual bool text_in_window() const { return false; }
    // The last graphics frame shown, as RGB (empty before the first).
    const host_rgb_image& last_frame() const;
    const host_text_screen& last_text() const { return last_text_; }
    // Saves the last graphics frame as an 8-bit RGB PNG; false on failure
    // or when no frame was shown.
    bool save_png(const std::string& path) const;

    // --- input ---
    // Takes the next set-1 scan-code byte that is due at time now_ns
    // (extended keys come as 0xE0 and the code). False when none is due.
    virtual bool next_scancode(std::uint64_t now_ns, std::uint8_t& code) = 0;
    // Time of the next scripted input event (UINT64_MAX when none is
    // known): lets an idle machine jump to it on a virtual clock.
    virtual std::uint64_t next_input_time() const { return UINT64_MAX; }
    // True when no input will ever come any more (a key script that ended).
    virtual bool input_exhausted() const { return false; }
    // True when the key script holds at a wait line ("wait level", "wait
    // menu") whose level or menu has not been shown: no input comes before
    // the program shows it, so a program blocked in a key read waits in vain.
    virtual bool input_held() const { return false; }
    // Host time after which a program that still waits for keys waits in
    // vain (UINT64_MAX: never): the script has ended some time before, or
    // it holds at a wait line and the program showed the other kind (a
    // menu while it waits for a level, or the other way round), ready for
    // keys, some time before.
    virtual std::uint64_t input_deadline_ns() const { return UINT64_MAX; }
    // How long a program may wait for keys after its input has ended
    // (UINT64_MAX: for ever).
    virtual std::uint64_t keys_grace_ns() const { return UINT64_MAX; }
    // The script has ended or holds at a wait line: no key comes now.
    bool input_stopped() const { return input_exhausted() || input_held(); }
    // No key will come: the input has stopped and its deadline has passed
    // by now_ns; a program that still waits for keys waits in vain.
    bool no_key_will_come(std::uint64_t now_ns) const
    {
        return input_stopped() && now_ns >= input_deadline_ns();
    }
    // When the key script came to the wait line it holds at (UINT64_MAX:
    // it holds at none), and that line's number in the script (0: none).
    virtual std::uint64_t held_since_ns() const { return UINT64_MAX; }
    virtual int held_line() const { return 0; }
    // The key script has held at a wait line for `ns` by now_ns.
    bool held_for(std::uint64_t now_ns, std::uint64_t ns) const
    {
        const std::uint64_t since = held_since_ns();
        return since != UINT64_MAX && now_ns >= since && now_ns - since >= ns;
    }
    // The line of a wait that has held the script for
    // HOST_SCRIPT_WAIT_LIMIT_NS by now_ns, whatever the program does
    // meanwhile (0: none is that late): the run ends there.
    int overdue_wait_line(std::uint64_t now_ns) const
    {
        return held_for(now_ns, HOST_SCRIPT_WAIT_LIMIT_NS) ? held_line() : 0;
    }
    virtual host_joystick joystick(std::uint64_t now_ns) = 0;
    // The program has shown a level's first frame: a key script that waits
    // for it ("wait level") goes on from here.
    virtual void level_shown() {}
    // The program shows a menu or a question ready for keys: a key script
    // that waits for it ("wait menu") goes on from here.
    virtual void menu_shown() {}

    // --- audio ---
    // Opens a stream of `channels` interleaved 16-bit channels at `rate`
    // frames per second, pulled through `pull`. False when it cannot.
    virtual bool audio_open(int rate, int channels, host_audio_pull pull, void* user) = 0;
    virtual void audio_close() = 0;
    // Holds the stream (nothing is pulled, nothing heard) or lets it go on
    // where it stood: the program waits while another application has the
    // focus. A stream opened while held starts held. A back end that loses
    // no focus (headless) ignores it.
    virtual void audio_hold(bool) {}

    // --- clock and events ---
    // Monotonic nanoseconds since the host opened.
    virtual std::uint64_t now_ns() = 0;
    virtual bool clock_is_virtual() const { return false; }
    // Moves a virtual clock forward; no effect on a real clock.
    virtual void advance_ns(std::uint64_t) {}
    // Waits until about `until_ns` (real clock) or returns at once (virtual).
    virtual void sleep_until(std::uint64_t until_ns) = 0;
    // Handles window events and feeds pending audio; called often.
    virtual void pump() = 0;
    // The user closed the window, or Ctrl-C, SIGTERM or a hang-up (SIGHUP,
    // the terminal closed) came: the program ends as its own quit does. A
    // second signal, a second or more after the first, ends it without
    // asking (host/interrupts.h): in a window or the terminal at once,
    // whatever the program is stuck in.
    virtual bool quit_requested() const { return false; }
    // The window has the keyboard focus (always, headless).
    virtual bool focused() const { return true; }
    // The window's title; the window carries the program's name until set.
    virtual void set_title(const std::string&) {}

    // --- message boxes ---
    // Shows a message box of the caption and the text (UTF-8; its long
    // lines broken to fit on the screen, host/box_lines.h) with an OK
    // button and waits until it is closed (its Enter and Esc typed at the
    // program's window close it too), or until the program is asked to
    // end (quit_requested(): a closed window, Ctrl-C, SIGTERM, SIGHUP),
    // which takes it down. False when no box was shown: the back end shows
    // none (headless), the program is already asked to end, or the box
    // could not be shown (the reason goes to standard error).
    virtual bool message_box(const std::string& caption, const std::string& text);
    // Writes what the run leaves behind (screenshot, end of the WAV file)
    // and closes the audio; false, with the reason on stderr, when an
    // output could not be written. Later calls do nothing and repeat the
    // answer; the destructor calls it.
    virtual bool finish() { return true; }

protected:
    host_text_screen last_text_;

private:
    // The last frame as shown, with its own copy of the pixels and the
    // palette; it becomes RGB only when asked for, so a frame shown and
    // never looked at costs a copy.
    host_frame kept_frame_;
    std::vector<std::uint8_t> kept_pixels_;
    std::array<std::uint8_t, 768> kept_palette_{};
    mutable host_rgb_image last_frame_;
    mutable bool converted_ = true;
};

// Ends the process with `status` once the host has written what the run
// leaves behind (finish()); a run that ended well but could not write it
// ends with status 1. The caller shows its last screen first.
[[noreturn]] void host_finish_and_exit(host_backend& host, int status);

// An end the host makes itself, outside the program's own exit path: a
// headless run whose keys never come or whose key script's wait is
// overdue (host_finish_and_exit, status 3), and a headless run's repeated
// interrupt. The hook, installed by the program, runs first, once, on the
// program's thread: the file work its quit would do (its recording cut
// back to its last whole frame); the host then writes what the run
// leaves behind. Null: none.
void host_set_end_hook(void (*hook)());
// Runs the hook installed, once; the host's ends call it.
void host_run_end_hook();

// When the connection to the window's display breaks (its window's client
// was killed, the X server ended) or another client destroys the window,
// the program ends at once with status 1 and a line on standard error,
// without another call to the display and without its exit handlers,
// which would make them; a box it shows is ended first. A message box's
// own connection or window failing ends only the box. The hook, installed
// by the program, does before that the file work its quit would do that
// needs no window (its recording, its log); the host then writes every
// buffered stream. Null: none.
// The hook runs once, on the first thread that meets the failure on the
// program's display: the program's own thread (it draws and takes the
// window's events), or the thread that shows a message box (SDL's calls
// on the program's display around the box) while the program's thread
// waits for that box and so does no file work; never on a box's thread
// the program has stopped waiting for. Any other thread that meets the
// failure waits, without returning, for that end.
void host_set_display_lost_hook(void (*hook)());

struct host_headless_options {
    std::string key_script;       // script text (not a file name); empty: no keys
    std::string screenshot_path;  // saved when the host is destroyed; empty: none
    // The last text screen, saved likewise when one was shown; empty: none.
    std::string text_screen_path;
    std::string audio_wav_path;   // empty: null sink
    bool virtual_clock = false;
    host_joystick joystick;  // present = false: no joystick on the port
    // input_deadline_ns(): this long after the script's last event.
    std::uint64_t keys_grace_ns = UINT64_MAX;
    // Ctrl-C (SIGINT), SIGTERM and a hang-up (SIGHUP) ask the program to
    // quit (quit_requested, as a closed window does); a second one, a
    // second or more after the first, ends the run at the next pump(),
    // after finish(): its screenshot is still saved.
    bool end_on_interrupt = false;
};

// Null when the key script has a fault (the line goes to stderr).
std::unique_ptr<host_backend> host_create_headless(const host_headless_options& options);
// SDL back end; null when SDL cannot start (the message goes to stderr).
std::unique_ptr<host_backend> host_create_sdl();
// SDL back end only when SDL shows its window on a display: null when
// SDL cannot start (`why`: SDL's reason) or chose a driver that shows
// nothing (`why` empty).
std::unique_ptr<host_backend> host_create_sdl_on_display(std::string& why);
// SDL's video drivers that show nothing (offscreen, dummy).
bool host_sdl_driver_shows_nothing(const std::string& driver);

// What VURDA_HEADLESS asks for: unset or empty, "0" or "1"; false for
// any other value.
enum class host_display_request { automatic, window, headless };
bool host_display_request_parse(const std::string& value, host_display_request& request);
// What VURDA_JOYSTICK gives ("x,y,buttons", axes -32768 to 32767): false,
// and the joystick untouched, for anything else.
bool host_joystick_parse(const std::string& value, host_joystick& joystick);
// Whether a window could be seen, from DISPLAY, WAYLAND_DISPLAY and
// SDL_VIDEODRIVER (each null when unset).
bool host_display_available(const char* display, const char* wayland_display, const char* sdl_driver);
// Where a program shows its screens when its run is not headless: in a
// window (its text screens too, when it asks), or, for a program of text
// screens only, in the terminal it was started from (SDL then serves its
// sound and joystick).
enum class host_screen { window, terminal };
// The back end the environment asks for (see the variables above):
// unset VURDA_HEADLESS makes it headless when the screen cannot be shown
// (no display, SDL cannot start or shows nothing; no terminal). With
// VURDA_HEADLESS=0 that ends the program with status 1 and a message
// that says why; a bad setting ends it with status 2.
std::unique_ptr<host_backend> host_create_from_environment(host_screen screen = host_screen::window);

// The running program's file, "" when the system does not say.
std::string host_program_path();
// The game's data folder of the running program's installation
// (<prefix>/share/vurda beside <prefix>/bin), or the data/ folder beside
// the program in a build tree; "" when there is none.
std::string host_data_folder();
// Where an installed program keeps what it writes: $XDG_DATA_HOME/vurda,
// else ~/.local/share/vurda; "" when the environment names neither.
std::string host_user_data_folder();
// Entering the folder a program runs in: host/data_folder.h.

// Converts a frame to RGB (used by PNG saving and the window).
void host_frame_to_rgb(const host_frame& frame, host_rgb_image& out);
bool host_write_png(const std::string& path, const host_rgb_image& image);
