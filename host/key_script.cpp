// The key script parser: each line a timed event of scan-code bytes, a
// joystick state, a mark or a wait; faults named by their line.
#include "host/key_script.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include "base/escaped_text.h"
#include "base/text_lines.h"
#include "host/key_names.h"

namespace {

// The latest time of a script: its nanoseconds fit 64 bits.
constexpr long long MAX_SCRIPT_MS = static_cast<long long>(UINT64_MAX / 1'000'000u);

// A word of the script in a message: quoted, its unprintable bytes escaped.
std::string quoted_word(const std::string& word) { return "'" + escaped_text(word) + "'"; }

// Succeeds only when the whole word is one number that fits: from_chars must stop exactly at the
// end, so "12x" fails. A minus sign is accepted, so callers check the range themselves.
bool parse_int(std::string_view word, long long& value, int base = 10)
{
    // The prefix is dropped only when something follows it; a bare "0x" stays whole and fails, as
    // parsing stops at the 'x'.
    if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        word.remove_prefix(2);
    if (word.empty())
        return false;
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end;
}

// A key word: a name or a hex make code (0x1d, 0xe01d).
bool parse_key(const std::string& word, unsigned& key)
{
    // Names win over numbers: "1" is the key named 1 (code 0x02), not make code 1.
    int named = host_key_by_name(word);
    if (named >= 0) {
        key = static_cast<unsigned>(named);
        return true;
    }
    long long code = 0;
    // The 0x is demanded here because parse_int would also take bare hex digits, and a mistyped
    // name such as "ad" would pass as a code.
    if (word.size() < 3 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
        return false;
    if (!parse_int(word, code, 16))
        return false;
    // Bit 7 means release, so a make code ends at 0x7F.
    if (code >= 1 && code <= 0x7F) {
        key = static_cast<unsigned>(code);
        return true;
    }
    // The E0 byte becomes the flag bit: 0xE01D gives 0x11D, the same value as the name RCtrl.
    if (code >= 0xE001 && code <= 0xE07F) {
        key = PC_KEY_EXTENDED | static_cast<unsigned>(code & 0x7F);
        return true;
    }
    return false;
}

// Writes one edge of a key, not both, so that a script can press and release it at different
// times.
void add_key_bytes(unsigned key, bool release, std::vector<std::uint8_t>& bytes)
{
    if (key & PC_KEY_EXTENDED)
        bytes.push_back(0xE0);
    bytes.push_back(static_cast<std::uint8_t>((key & 0x7F) | (release ? 0x80 : 0)));
}

}  // namespace

// Events are appended in script order and the vector is not cleared; on a fault, those of the
// earlier lines stay in it. The error text is written only on a fault.
bool host_parse_key_script(std::string_view text, std::vector<host_script_event>& events, std::string& error)
{
    std::string line;
    std::size_t at = 0;
    // The time of the last timed line, which "+" times add to and later times may not fall below.
    long long previous_ms = 0;
    for (int number = 1; text_next_line(text, at, line); ++number) {
        // The cut is made before the line is split into words, so a '#' ends even a word it stands
        // inside, a mark's included.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string time_word, action;
        // Blank and comment-only lines give no event but still count, so line numbers in messages
        // match the script.
        if (!(words >> time_word))
            continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (time_word == "wait") {
            std::string moment, extra;
            words >> moment;
            host_script_event wait;
            if (moment == "level")
                wait.waits_for = host_script_wait::level;
            else if (moment == "menu")
                wait.waits_for = host_script_wait::menu;
            else
                return fail("unknown wait " + quoted_word(moment));
            if (words >> extra)
                return fail("extra word " + quoted_word(extra));
            wait.line = number;
            events.push_back(std::move(wait));
            // Times after a wait count from its frame, so they start at 0 again and may be lower
            // than those before it.
            previous_ms = 0;
            continue;
        }
        long long ms = 0;
        bool relative = time_word[0] == '+';
        // The '+' is removed first because from_chars does not accept one; the sign test then also
        // refuses "+-5".
        if (!parse_int(relative ? std::string_view(time_word).substr(1) : time_word, ms) || ms < 0)
            return fail("bad time " + quoted_word(time_word));
        // Every time must fit the event's nanoseconds; a sum that would not
        // is refused before it is made.
        if (ms > MAX_SCRIPT_MS || (relative && ms > MAX_SCRIPT_MS - previous_ms))
            return fail("time out of range " + quoted_word(time_word));
        if (relative)
            ms += previous_ms;
        // Only an absolute time can fail here, since a relative one adds at least 0; equal times
        // are allowed.
        if (ms < previous_ms)
            return fail("time goes backwards");
        previous_ms = ms;
        if (!(words >> action))
            return fail("missing action");

        host_script_event event;
        event.time_ns = static_cast<std::uint64_t>(ms) * 1'000'000u;
        std::string word;
        if (action == "down" || action == "up" || action == "tap") {
            unsigned key = 0;
            if (!(words >> word) || !parse_key(word, key))
                return fail("bad key " + quoted_word(word));
            // A tap passes both tests, so its press and release share one event: "tap Enter" gives
            // 1C 9C.
            if (action != "up")
                add_key_bytes(key, false, event.bytes);
            if (action != "down")
                add_key_bytes(key, true, event.bytes);
        } else if (action == "bytes") {
            // Takes every word left on the line, with or without 0x: "e0 2a 0x4b" gives E0 2A 4B.
            while (words >> word) {
                long long value = 0;
                if (!parse_int(word, value, 16) || value < 0 || value > 0xFF)
                    return fail("bad byte " + quoted_word(word));
                event.bytes.push_back(static_cast<std::uint8_t>(value));
            }
            if (event.bytes.empty())
                return fail("no bytes");
        } else if (action == "joy") {
            long long x = 0, y = 0, buttons = 0;
            std::string wx, wy, wb;
            if (!(words >> wx >> wy >> wb) || !parse_int(wx, x) || !parse_int(wy, y) ||
                !parse_int(wb, buttons) || x < -32768 || x > 32767 || y < -32768 || y > 32767 ||
                buttons < 0 || buttons > 15)
                return fail("bad joystick values");
            event.is_joystick = true;
            event.joystick = {true, static_cast<int>(x), static_cast<int>(y), static_cast<unsigned>(buttons)};
        } else if (action == "mark") {
            if (!(words >> event.mark))
                return fail("a mark wants a word");
        } else {
            return fail("unknown action " + quoted_word(action));
        }
        // Each action has read its own words by now, so whatever remains is a fault.
        if (words >> word)
            return fail("extra word " + quoted_word(word));
        event.line = number;
        events.push_back(std::move(event));
    }
    return true;
}
