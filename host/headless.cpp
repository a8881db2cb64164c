// The headless host: no window. Frames are kept in memory, keys and
// joystick moves come from a script, audio goes to a null sink or a WAV
// file, and the clock is real or virtual.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/interrupts.h"
#include "host/key_script.h"
#include "host/terminal_text.h"
#include "host/wav_writer.h"

namespace {

class headless_host final : public host_backend {
public:
    headless_host(const host_headless_options& options, std::vector<host_script_event> events)
        : options_(options), events_(std::move(events)), joystick_(options.joystick),
          start_(std::chrono::steady_clock::now())
    {
    }

    ~headless_host() override { finish(); }

    bool finish() override
    {
        if (finished_)
            return finish_ok_;
        finished_ = true;
        audio_close();
        if (!wav_.close() && !wav_failed_) {
            std::fprintf(stderr, "headless host: could not write '%s'\n", options_.audio_wav_path.c_str());
            wav_failed_ = true;
        }
        if (wav_failed_)
            finish_ok_ = false;
        if (!options_.screenshot_path.empty()) {
            if (last_frame().width == 0) {
                std::fprintf(stderr, "headless host: no picture was shown, so '%s' is not written\n",
                             options_.screenshot_path.c_str());
                finish_ok_ = false;
            } else if (!save_png(options_.screenshot_path)) {
                std::fprintf(stderr, "headless host: could not save '%s'\n",
                             options_.screenshot_path.c_str());
                finish_ok_ = false;
            }
        }
        if (!options_.text_screen_path.empty() && text_shown_ && !save_text(options_.text_screen_path)) {
            std::fprintf(stderr, "headless host: could not save '%s'\n", options_.text_screen_path.c_str());
            finish_ok_ = false;
        }
        return finish_ok_;
    }

    void present_text(const host_text_screen& screen) override
    {
        host_backend::present_text(screen);
        text_shown_ = true;
    }

    bool next_scancode(std::uint64_t now, std::uint8_t& code) override
    {
        pass_wait(now);
        while (next_event_ < events_.size() && events_[next_event_].waits_for == host_script_wait::none &&
               due_ns(events_[next_event_]) <= now) {
            const host_script_event& event = events_[next_event_];
            if (event.is_joystick) {
                joystick_ = event.joystick;
                step(now);
                continue;
            }
            if (!event.mark.empty()) {
                // With a sound file, the mark says where in it the moment falls.
                if (pull_ && !options_.audio_wav_path.empty() && !wav_failed_)
                    std::fprintf(stderr, "headless host: mark %s at sound frame %llu\n", event.mark.c_str(),
                                 static_cast<unsigned long long>(wav_.frame_in_session(audio_frames_due(now_ns()))));
                else
                    std::fprintf(stderr, "headless host: mark %s\n", event.mark.c_str());
                std::fflush(stderr);
                step(now);
                continue;
            }
            code = event.bytes[next_byte_++];
            if (next_byte_ == event.bytes.size()) {
                next_byte_ = 0;
                step(now);
            }
            return true;
        }
        return false;
    }

    // A wait's time is not known before its level or menu comes.
    std::uint64_t next_input_time() const override
    {
        if (next_event_ >= events_.size() || events_[next_event_].waits_for != host_script_wait::none)
            return UINT64_MAX;
        return due_ns(events_[next_event_]);
    }

    bool input_exhausted() const override { return next_event_ >= events_.size(); }

    bool input_held() const override { return at_wait() && !wait_seen_; }

    std::uint64_t input_deadline_ns() const override
    {
        if (at_wait())
            return after_grace(shown_in_vain_ns_);
        for (std::size_t i = next_event_; i < events_.size(); ++i)
            if (events_[i].waits_for != host_script_wait::none)
                return UINT64_MAX;
        return after_grace(events_.empty() ? 0 : due_ns(events_.back()));
    }

    void level_shown() override { shown(host_script_wait::level); }
    void menu_shown() override { shown(host_script_wait::menu); }

    std::uint64_t keys_grace_ns() const override { return options_.keys_grace_ns; }

    bool quit_requested() const override { return options_.end_on_interrupt && host_interrupt_signal() != 0; }

    std::uint64_t held_since_ns() const override { return input_held() ? stepped_ns_ : UINT64_MAX; }
    int held_line() const override { return input_held() ? events_[next_event_].line : 0; }

    host_joystick joystick(std::uint64_t now) override
    {
        pass_wait(now);
        // Joystick moves due now take effect even when no key is read; the
        // keys due after them wait for the keyboard.
        while (next_event_ < events_.size() && events_[next_event_].is_joystick &&
               due_ns(events_[next_event_]) <= now) {
            joystick_ = events_[next_event_].joystick;
            step(now);
        }
        return joystick_;
    }

    bool audio_open(int rate, int channels, host_audio_pull pull, void* user) override
    {
        audio_close();
        if (rate <= 0 || channels <= 0 || !pull)
            return false;
        rate_ = rate, channels_ = channels, pull_ = pull, user_ = user;
        audio_start_ns_ = now_ns();
        frames_pulled_ = 0;
        if (!options_.audio_wav_path.empty() && !wav_.begin_session(options_.audio_wav_path, rate, channels)) {
            std::fprintf(stderr, "headless host: could not write '%s'\n", options_.audio_wav_path.c_str());
            wav_failed_ = true;
        }
        return true;
    }

    void audio_close() override
    {
        if (pull_)
            pump_audio();
        pull_ = nullptr;
        wav_.end_session();
    }

    std::uint64_t now_ns() override
    {
        if (options_.virtual_clock)
            return virtual_ns_;
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                .count());
    }

    bool clock_is_virtual() const override { return options_.virtual_clock; }
    void advance_ns(std::uint64_t ns) override
    {
        if (options_.virtual_clock)
            virtual_ns_ += ns;
    }

    void sleep_until(std::uint64_t until) override
    {
        if (options_.virtual_clock)
            return;
        std::uint64_t now = now_ns();
        if (until > now)
            std::this_thread::sleep_for(std::chrono::nanoseconds(until - now));
    }

    void pump() override
    {
        pump_audio();
        if (!options_.end_on_interrupt || !host_interrupt_repeated())
            return;
        host_interrupt_repeat_taken();
        std::fputs(HOST_INTERRUPT_LINE, stderr);
        host_run_end_hook();
        finish();
        std::fflush(nullptr);
        std::_Exit(128 + host_interrupt_signal());
    }

private:
    // An event's host time: its script time after the frame that ended its
    // last wait (after the start when it has none).
    std::uint64_t due_ns(const host_script_event& event) const
    {
        return event.time_ns > UINT64_MAX - wait_end_ns_ ? UINT64_MAX : wait_end_ns_ + event.time_ns;
    }

    // `time` plus the grace the program has to wait for keys (UINT64_MAX
    // when it does not fit).
    std::uint64_t after_grace(std::uint64_t time) const
    {
        const std::uint64_t grace = options_.keys_grace_ns;
        return grace > UINT64_MAX - time ? UINT64_MAX : time + grace;
    }

    // The script has come to a wait line.
    bool at_wait() const
    {
        return next_event_ < events_.size() && events_[next_event_].waits_for != host_script_wait::none;
    }

    // What the program shows counts for the wait the script has come to,
    // not for one still ahead of keys to give. The other kind shown there
    // (a menu while the script waits for a level, or the other way round)
    // waits for keys the script holds back: the wait is in vain.
    void shown(host_script_wait what)
    {
        if (!at_wait())
            return;
        if (events_[next_event_].waits_for == what)
            wait_seen_ = true;
        else
            in_vain_seen_ = true;
    }

    // A wait whose frame has come ends at the first input read after it:
    // the times after it count in the clock that reads the input. A wait
    // found in vain counts its grace from that read too.
    void pass_wait(std::uint64_t now)
    {
        if (!at_wait())
            return;
        if (in_vain_seen_ && shown_in_vain_ns_ == UINT64_MAX)
            shown_in_vain_ns_ = now;
        if (!wait_seen_)
            return;
        wait_seen_ = false;
        in_vain_seen_ = false;
        shown_in_vain_ns_ = UINT64_MAX;
        wait_end_ns_ = now;
        step(now);
    }

    // The script goes on to its next line at host time `now`.
    void step(std::uint64_t now)
    {
        ++next_event_;
        stepped_ns_ = now;
    }

    // The frames of the audio stream that have played by `now`.
    std::uint64_t audio_frames_due(std::uint64_t now) const
    {
        return now <= audio_start_ns_ ? 0 : (now - audio_start_ns_) * static_cast<std::uint64_t>(rate_) / 1'000'000'000u;
    }

    // Pulls the audio that the clock says has played since the last pump.
    void pump_audio()
    {
        if (!pull_)
            return;
        std::uint64_t due = audio_frames_due(now_ns());
        while (frames_pulled_ < due) {
            int frames = static_cast<int>(std::min<std::uint64_t>(due - frames_pulled_, 1024));
            buffer_.assign(static_cast<std::size_t>(frames) * channels_, 0);
            pull_(user_, buffer_.data(), frames);
            wav_.write(buffer_.data(), static_cast<std::size_t>(frames));
            frames_pulled_ += static_cast<std::uint64_t>(frames);
        }
    }

    // The text screen as lines of UTF-8 without trailing blanks.
    bool save_text(const std::string& path) const
    {
        std::string text;
        for (int row = 0; row < HOST_TEXT_ROWS; ++row) {
            std::string line;
            for (int column = 0; column < HOST_TEXT_COLUMNS; ++column)
                cp437_append_utf8(line,
                                  last_text_.cells[std::size_t(2 * (row * HOST_TEXT_COLUMNS + column))]);
            line.erase(line.find_last_not_of(' ') + 1);
            text += line + '\n';
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        return std::fclose(file) == 0 && written;
    }

    host_headless_options options_;
    bool text_shown_ = false;
    std::vector<host_script_event> events_;
    std::size_t next_event_ = 0;
    std::size_t next_byte_ = 0;
    bool wait_seen_ = false;       // the current event waits, and what it waits for came
    bool in_vain_seen_ = false;    // the current event waits, and the other kind came
    std::uint64_t shown_in_vain_ns_ = UINT64_MAX;  // the first read after it
    std::uint64_t wait_end_ns_ = 0;  // when the last wait ended
    std::uint64_t stepped_ns_ = 0;   // when the script came to its current line
    host_joystick joystick_;
    std::chrono::steady_clock::time_point start_;
    std::uint64_t virtual_ns_ = 0;

    int rate_ = 0, channels_ = 0;
    host_audio_pull pull_ = nullptr;
    void* user_ = nullptr;
    std::uint64_t audio_start_ns_ = 0;
    std::uint64_t frames_pulled_ = 0;
    std::vector<std::int16_t> buffer_;
    host_wav_writer wav_;
    bool wav_failed_ = false;
    bool finished_ = false;
    bool finish_ok_ = true;
};

}  // namespace

std::unique_ptr<host_backend> host_create_headless(const host_headless_options& options)
{
    std::vector<host_script_event> events;
    std::string error;
    if (!host_parse_key_script(options.key_script, events, error)) {
        std::fprintf(stderr, "key script: %s\n", error.c_str());
        return nullptr;
    }
    if (options.end_on_interrupt)
        host_catch_interrupts(host_interrupt_repeat::noted, false);
    return std::make_unique<headless_host>(options, std::move(events));
}
