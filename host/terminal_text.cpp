// Code page 437 in UTF-8, the terminal in raw mode drawing the text screen
// in ANSI colours on its alternate screen (or the note that the terminal
// is too small, redrawn as it is resized), its key sequences read back as
// scan codes, and the terminal given back as it was at every end.
#include "host/terminal_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "host/key_names.h"

namespace {

// Code page 437 in UTF-8: the glyphs of the bytes 00h..1Fh (00h is
// blank), and of 80h..FFh (box drawing, accents).
const char* const cp437_low[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};
const char* const cp437_high[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ",
    "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ",
    "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕",
    "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",
    "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐",
    "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±",
    "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

}  // namespace

const char* cp437_utf8(std::uint8_t c)
{
    if (c < 0x20)
        return cp437_low[c];
    if (c == 0x7F)
        return "⌂";
    return cp437_high[c & 0x7F];
}

void cp437_append_utf8(std::string& out, std::uint8_t c)
{
    if (c >= 0x20 && c < 0x7F)
        out += static_cast<char>(c);
    else
        out += cp437_utf8(c);
}

namespace {

// PC colour numbers to ANSI colour numbers.
const int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Appends the codes of a key, or of the key that types an ASCII byte.
void add_key(std::deque<std::uint8_t>& codes, unsigned key)
{
    std::vector<std::uint8_t> typed;
    host_type_key(key, false, typed);
    codes.insert(codes.end(), typed.begin(), typed.end());
}

void add_ascii(std::deque<std::uint8_t>& codes, unsigned char c)
{
    std::vector<std::uint8_t> typed;
    if (host_type_ascii(c, typed))
        codes.insert(codes.end(), typed.begin(), typed.end());
}

// The alternate screen (the terminal keeps its own screen and cursor
// meanwhile); leaving it: the alternate screen cleared (a terminal
// resized meanwhile may carry what it shows into its own, as tmux does),
// plain colours, the cursor shown, the terminal's own screen and cursor
// back.
constexpr char ENTER_SCREEN[] = "\x1b[?1049h";
constexpr char LEAVE_SCREEN[] = "\x1b[2J\x1b[0m\x1b[?25h\x1b[?1049l";

// The signals that end the program without its own way out: the terminal
// is given back before they take effect.
constexpr int FATAL_SIGNALS[] = {SIGQUIT, SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV};

// The terminal taken over, as the signal handlers see it: one per
// process, and only what they may touch.
struct terminal_takeover {
    bool active = false;
    int fd = -1;
    bool raw = false;
    termios saved{};
    int saved_stderr = -1;  // standard error while it is held, else -1
    int held_stderr = -1;   // what was written on it meanwhile
    struct sigaction hangup_before {};
    struct sigaction resize_before {};
    struct sigaction fatal_before[std::size(FATAL_SIGNALS)]{};
};
terminal_takeover takeover;
volatile std::sig_atomic_t hung_up = 0;
volatile std::sig_atomic_t resized = 0;  // SIGWINCH came since the last look

// Writes all of it, waiting while a terminal that is slow to show it (a
// remote one) holds it back; gives up on a terminal that is gone or shows
// nothing for a second. System calls only: safe in a signal handler.
void write_all(int fd, const char* data, std::size_t size)
{
    constexpr int PATIENCE_MS = 1000;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n, size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd ready{fd, POLLOUT, 0};
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || ::poll(&ready, 1, PATIENCE_MS) <= 0)
            return;
    }
}

// Gives the terminal back, then writes out what standard error held. Safe
// in a signal handler: system calls only.
void give_back()
{
    if (!takeover.active)
        return;
    takeover.active = false;
    if (takeover.raw)
        tcsetattr(takeover.fd, TCSANOW, &takeover.saved);
    write_all(takeover.fd, LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
    if (takeover.saved_stderr >= 0) {
        ::dup2(takeover.saved_stderr, STDERR_FILENO);
        ::close(takeover.saved_stderr);
        char buffer[512];
        off_t at = 0;
        for (ssize_t n; (n = ::pread(takeover.held_stderr, buffer, sizeof buffer, at)) > 0; at += n)
            write_all(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
        ::close(takeover.held_stderr);
        takeover.saved_stderr = takeover.held_stderr = -1;
    }
    sigaction(SIGHUP, &takeover.hangup_before, nullptr);
    sigaction(SIGWINCH, &takeover.resize_before, nullptr);
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        sigaction(FATAL_SIGNALS[i], &takeover.fatal_before[i], nullptr);
}

void on_hangup(int) { hung_up = 1; }
void on_resize(int) { resized = 1; }

void on_fatal_signal(int number, siginfo_t* info, void*)
{
    give_back();  // the handlers from before are back
    // A signal sent (abort(), kill) is raised again and takes effect when
    // this handler returns; a fault happens again on the way back.
    if (info->si_code <= 0)
        std::raise(number);
}

// exit() from wherever the program stands, whoever holds the terminal.
void give_back_at_exit()
{
    std::fflush(stderr);
    give_back();
}

void take_over(int fd)
{
    static const bool at_exit = std::atexit(&give_back_at_exit) == 0;
    (void)at_exit;
    takeover = terminal_takeover{};
    takeover.fd = fd;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = &on_hangup;
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, &takeover.hangup_before);
    action.sa_handler = &on_resize;
    sigaction(SIGWINCH, &action, &takeover.resize_before);
    action.sa_sigaction = &on_fatal_signal;
    action.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        sigaction(FATAL_SIGNALS[i], &action, &takeover.fatal_before[i]);
    termios state;
    if (tcgetattr(fd, &state) == 0) {
        takeover.saved = state;
        cfmakeraw(&state);
        state.c_oflag |= OPOST;
        tcsetattr(fd, TCSANOW, &state);
        takeover.raw = true;
    }
    // Lines written on a terminal now would land on the alternate screen
    // and go with it.
    if (::isatty(STDERR_FILENO)) {
        std::fflush(stderr);
        takeover.held_stderr = ::memfd_create("held standard error", MFD_CLOEXEC);
        takeover.saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (takeover.held_stderr >= 0 && takeover.saved_stderr >= 0) {
            ::dup2(takeover.held_stderr, STDERR_FILENO);
        } else {
            if (takeover.held_stderr >= 0)
                ::close(takeover.held_stderr);
            if (takeover.saved_stderr >= 0)
                ::close(takeover.saved_stderr);
            takeover.saved_stderr = takeover.held_stderr = -1;
        }
    }
    write_all(fd, ENTER_SCREEN, sizeof ENTER_SCREEN - 1);
    takeover.active = true;
}

}  // namespace

bool host_terminal_available()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

host_terminal::host_terminal(const char* device)
{
    fd_ = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

host_terminal::~host_terminal()
{
    release();
    if (fd_ >= 0)
        ::close(fd_);
}

bool host_terminal::interrupted() const { return interrupted_ || (taken_ && hung_up); }

void host_terminal::release()
{
    if (!taken_)
        return;
    std::fflush(stderr);
    give_back();
    taken_ = false;
    showing_ = showing::nothing;
}

void host_terminal::draw(const host_text_screen& screen)
{
    if (fd_ < 0)
        return;
    if (!taken_) {
        if (takeover.active)
            return;  // another one holds the terminal
        take_over(fd_);
        taken_ = true;
    }
    const bool changed = std::memcmp(&screen_, &screen, sizeof screen) != 0;
    screen_ = screen;
    show(changed);
}

void host_terminal::follow_resize()
{
    if (!taken_ || !resized)
        return;
    resized = 0;
    show(false);
}

void host_terminal::show(bool screen_changed)
{
    // A new size leaves the terminal's cells where the terminal put them:
    // the whole of it is cleared and drawn again.
    constexpr char CLEAR[] = "\x1b[0m\x1b[2J";
    const host_terminal_size size = host_terminal_size_of(fd_);
    const bool new_size = size != size_;
    size_ = size;
    if (!host_terminal_fits(size)) {
        if (showing_ == showing::note && !new_size)
            return;
        const std::string out = std::string("\x1b[?25l") + CLEAR + "\x1b[H" +
                                host_terminal_size_note(program_invocation_short_name, size);
        write_all(fd_, out.data(), out.size());
        showing_ = showing::note;
        return;
    }
    if (showing_ == showing::screen && !new_size && !screen_changed)
        return;
    std::string out = "\x1b[?25l";
    if (showing_ != showing::screen || new_size)
        out += CLEAR;
    int attribute = -1;
    for (int row = 0; row < HOST_TEXT_ROWS; ++row) {
        out += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int column = 0; column < HOST_TEXT_COLUMNS; ++column) {
            const std::uint8_t* cell = &screen_.cells[(row * HOST_TEXT_COLUMNS + column) * 2];
            if (cell[1] != attribute) {
                attribute = cell[1];
                int fg = attribute & 7, bg = (attribute >> 4) & 7;
                out += "\x1b[0;" + std::to_string((attribute & 8 ? 90 : 30) + ansi_colour[fg]) + ";" +
                       std::to_string(40 + ansi_colour[bg]) + "m";
            }
            cp437_append_utf8(out, cell[0]);
        }
    }
    out += "\x1b[0m";
    if (screen_.cursor_visible && screen_.cursor_row < HOST_TEXT_ROWS &&
        screen_.cursor_column < HOST_TEXT_COLUMNS)
        out += "\x1b[" + std::to_string(screen_.cursor_row + 1) + ";" +
               std::to_string(screen_.cursor_column + 1) + "H\x1b[?25h";
    write_all(fd_, out.data(), out.size());
    showing_ = showing::screen;
}

void host_terminal::read_keys(std::deque<std::uint8_t>& codes)
{
    constexpr unsigned char CTRL_C = 0x03;
    if (fd_ < 0 || !taken_)
        return;
    std::deque<std::uint8_t> typed;
    unsigned char buffer[64];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    for (ssize_t i = 0; i < n; ++i) {
        unsigned char c = buffer[i];
        // Cursor and editing keys arrive as ESC [ x or ESC [ n ~.
        if (c == 0x1B && i + 2 < n && buffer[i + 1] == '[') {
            const char* name = nullptr;
            ssize_t used = 2;
            switch (buffer[i + 2]) {
            case 'A': name = "Up"; break;
            case 'B': name = "Down"; break;
            case 'C': name = "Right"; break;
            case 'D': name = "Left"; break;
            case 'H': name = "Home"; break;
            case 'F': name = "End"; break;
            default:
                if (i + 3 < n && buffer[i + 3] == '~') {
                    static const char* const tilde[] = {nullptr, "Home", "Ins", "Del", "End", "PgUp", "PgDn"};
                    int digit = buffer[i + 2] - '0';
                    if (digit >= 1 && digit <= 6)
                        name = tilde[digit];
                    used = 3;
                }
            }
            if (name) {
                add_key(typed, static_cast<unsigned>(host_key_by_name(name)));
                i += used;
                continue;
            }
        }
        if (c == CTRL_C) {
            interrupted_ = true;
            continue;
        }
        add_ascii(typed, c);
    }
    if (showing_ == showing::note) {
        constexpr std::uint8_t ESC_MAKE = 0x01;
        if (std::find(typed.begin(), typed.end(), ESC_MAKE) != typed.end())
            interrupted_ = true;
        return;
    }
    codes.insert(codes.end(), typed.begin(), typed.end());
}

void host_terminal_give_back_now() { give_back(); }
