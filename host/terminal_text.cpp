// Code page 437 in UTF-8, the terminal in raw mode drawing the text screen
// in ANSI colours, and its key sequences read back as scan codes.
#include "host/terminal_text.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host/key_names.h"

namespace {

static_assert(sizeof(termios) <= 64, "saved terminal state");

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

}  // namespace

host_terminal::host_terminal() { fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

host_terminal::~host_terminal()
{
    release();
    if (fd_ >= 0)
        ::close(fd_);
}

void host_terminal::release()
{
    if (fd_ < 0)
        return;
    if (raw_) {
        termios saved;
        std::memcpy(&saved, saved_termios_, sizeof saved);
        tcsetattr(fd_, TCSANOW, &saved);
        raw_ = false;
    }
    if (drawn_) {
        static const char reset[] = "\x1b[0m\x1b[?25h\n";
        [[maybe_unused]] auto n = ::write(fd_, reset, sizeof reset - 1);
        drawn_ = false;
    }
}

void host_terminal::draw(const host_text_screen& screen)
{
    if (fd_ < 0)
        return;
    if (!raw_) {
        termios state;
        if (tcgetattr(fd_, &state) == 0) {
            std::memcpy(saved_termios_, &state, sizeof state);
            cfmakeraw(&state);
            state.c_oflag |= OPOST;
            tcsetattr(fd_, TCSANOW, &state);
            raw_ = true;
        }
    }
    if (drawn_ && std::memcmp(&shown_, &screen, sizeof screen) == 0)
        return;
    std::string out = "\x1b[?25l\x1b[H";
    int attribute = -1;
    for (int row = 0; row < HOST_TEXT_ROWS; ++row) {
        out += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int column = 0; column < HOST_TEXT_COLUMNS; ++column) {
            const std::uint8_t* cell = &screen.cells[(row * HOST_TEXT_COLUMNS + column) * 2];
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
    if (screen.cursor_visible && screen.cursor_row < HOST_TEXT_ROWS &&
        screen.cursor_column < HOST_TEXT_COLUMNS)
        out += "\x1b[" + std::to_string(screen.cursor_row + 1) + ";" +
               std::to_string(screen.cursor_column + 1) + "H\x1b[?25h";
    [[maybe_unused]] auto n = ::write(fd_, out.data(), out.size());
    shown_ = screen;
    drawn_ = true;
}

void host_terminal::read_keys(std::deque<std::uint8_t>& codes)
{
    constexpr unsigned char CTRL_C = 0x03;
    if (fd_ < 0 || !raw_)
        return;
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
                add_key(codes, static_cast<unsigned>(host_key_by_name(name)));
                i += used;
                continue;
            }
        }
        if (c == CTRL_C) {
            interrupted_ = true;
            continue;
        }
        add_ascii(codes, c);
    }
}
