// The demo script parser (key lines by frame, cut-scenes, FRAME_TIME and
// END) and the recording's bytes, one batch of keys per frame.
#include "tools/writers/recording_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "base/byte_order.h"
#include "base/text_lines.h"
#include "host/key_names.h"

namespace {

// The game never records a frame longer than this.
constexpr float MAX_FRAME_TIME = 0.2f;
// The game's UpdateKeyboard writes at most 84 events a batch (512 bytes).
constexpr size_t MAX_BATCH_EVENTS = (512 - 6) / 6;
constexpr int EXTENDED_CODE_OFFSET = 128;
// About nine hours at 30 frames a second: no demo is longer, and the
// frame numbers stay far from the end of an int.
constexpr int MAX_DEMO_FRAMES = 1000000;
// A FLIC header counts frames in 16 bits.
constexpr int MAX_MOVIE_FRAMES = 65535;

std::vector<std::string> words_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool read_int(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// The key state table's code of a key name: make code, plus 128 for keys
// sent with the E0 prefix.
int key_code_of(const std::string& name)
{
    const int key = host_key_by_name(name);
    if (key < 0)
        return -1;
    const int make = key & 0x7F;
    return (key & int(PC_KEY_EXTENDED)) ? make + EXTENDED_CODE_OFFSET : make;
}

void append_tag(std::vector<uint8_t>& out, const char* tag)
{
    out.push_back(uint8_t(tag[0]));
    out.push_back(uint8_t(tag[1]));
}

}  // namespace

demo_script demo_script_parse(const std::string& text, const demo_movie_frames& movie_frames)
{
    demo_script script;
    int line_number = 0;
    int previous_frame = 1;
    int movie_batches = 0;
    bool ended = false;
    std::size_t at = 0;
    for (std::string line; text_next_line(text, at, line);) {
        ++line_number;
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error("line " + std::to_string(line_number) + ": " + why);
        };
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        const std::vector<std::string> words = words_of(line);
        if (words.empty())
            continue;
        if (ended)
            fail("nothing may follow END");
        if (words[0] == "FRAME_TIME") {
            float seconds = 0;
            if (words.size() != 2 || !(std::istringstream(words[1]) >> seconds) || !(seconds > 0) ||
                seconds > MAX_FRAME_TIME)
                fail("FRAME_TIME needs seconds above 0 and at most 0.2");
            script.frame_time = seconds;
            continue;
        }
        if (words[0] == "END") {
            int frame = 0;
            if (words.size() != 2 || !read_int(words[1], frame) || frame < previous_frame)
                fail("END needs the last frame, not before the last event");
            if (frame > MAX_DEMO_FRAMES)
                fail("more than " + std::to_string(MAX_DEMO_FRAMES) + " frames");
            script.last_frame = frame;
            ended = true;
            continue;
        }
        if (words.size() != 3)
            fail("expected: FRAME down|up|tap KEY or FRAME cutscene MOVIE");
        const bool relative = words[0][0] == '+';
        int frame = 0;
        if (!read_int(relative ? words[0].substr(1) : words[0], frame) || frame < (relative ? 0 : 1) ||
            frame > MAX_DEMO_FRAMES)
            fail("bad frame '" + words[0] + "'");
        if (relative)
            frame += previous_frame;
        if (frame > MAX_DEMO_FRAMES)
            fail("more than " + std::to_string(MAX_DEMO_FRAMES) + " frames");
        if (frame < previous_frame)
            fail("frames must not go back");
        previous_frame = frame;
        if (words[1] == "cutscene") {
            int count = 0;
            if (!read_int(words[2], count)) {
                if (!movie_frames)
                    fail("no movie folder to count the frames of '" + words[2] + "' in");
                try {
                    count = movie_frames(words[2]);
                } catch (const std::runtime_error& e) {
                    fail(words[2] + ": " + e.what());
                }
            }
            if (count < 0 || count > MAX_MOVIE_FRAMES)
                fail("a movie has 0 to " + std::to_string(MAX_MOVIE_FRAMES) + " frames");
            movie_batches += count + 1;
            if (movie_batches > MAX_DEMO_FRAMES)
                fail("more than " + std::to_string(MAX_DEMO_FRAMES) + " frames of cut-scenes");
            script.cutscenes.push_back({frame, count});
            continue;
        }
        const int code = key_code_of(words[2]);
        if (code < 0)
            fail("unknown key '" + words[2] + "'");
        const std::string& what = words[1];
        if (what == "down" || what == "tap")
            script.events.push_back({frame, 1, uint8_t(code)});
        else if (what != "up")
            fail("expected down, up or tap, not '" + what + "'");
        if (what == "up")
            script.events.push_back({frame, 0, uint8_t(code)});
        else if (what == "tap")
            script.events.push_back({frame + 1, 0, uint8_t(code)});
    }
    if (!ended)
        throw std::runtime_error("the script has no END line");
    // A tap's release may fall into the frame of a later line.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const demo_key_event& a, const demo_key_event& b) { return a.frame < b.frame; });
    if (!script.events.empty() && script.events.back().frame > script.last_frame)
        throw std::runtime_error("an event falls after the END frame");
    return script;
}

std::vector<uint8_t> demo_recording_bytes(const demo_script& script)
{
    std::vector<uint8_t> out = {'V', 'R', '1', '2'};
    size_t next = 0;
    size_t next_cutscene = 0;
    for (int frame = 1; frame <= script.last_frame; ++frame) {
        append_tag(out, "SF");
        append_le32(out, uint32_t(frame));
        size_t end = next;
        while (end < script.events.size() && script.events[end].frame == frame)
            ++end;
        if (end - next > MAX_BATCH_EVENTS)
            throw std::runtime_error("frame " + std::to_string(frame) +
                                     " has more events than a batch holds");
        append_tag(out, "UK");
        append_le32(out, uint32_t(end - next));
        // The time stamp is the time since the level's start; playback
        // does not use it.
        const float stamp = float(frame - 1) * script.frame_time;
        for (; next < end; ++next) {
            out.push_back(script.events[next].pressed);
            out.push_back(script.events[next].code);
            append_le32(out, std::bit_cast<uint32_t>(stamp));
        }
        // A cut-scene's movie frames and its keyboard flush, after the
        // frame's own keys and before the frame ends.
        for (; next_cutscene < script.cutscenes.size() && script.cutscenes[next_cutscene].frame == frame;
             ++next_cutscene)
            for (int batch = 0; batch <= script.cutscenes[next_cutscene].movie_frames; ++batch) {
                append_tag(out, "UK");
                append_le32(out, 0);
            }
        append_tag(out, "EF");
        append_le32(out, uint32_t(frame));
        append_le32(out, std::bit_cast<uint32_t>(script.frame_time));
    }
    return out;
}
