// Movie playback: playlists (.flm), the movie kit's frame loop, the
// display area and the maps that scale a movie's frame into it.
#include "shell/movie.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "actors/fade.h"
#include "base/escaped_text.h"
#include "core/decimal.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "kits/movie/smack.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/error_report.h"
#include "platform/common/keyboard.h"
#include "platform/common/movie_file.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "shell/audio.h"
#include "shell/config.h"
#include "shell/state_machine.h"

namespace {

// The longest line of a playlist; a longer one is refused, never read
// in pieces.
constexpr std::size_t FLM_LINE_LONGEST = 254;
constexpr float FLM_FADE_MAX = 2.0f;
constexpr float FLM_DELAY_MAX = 8.0f;
// Palette to black before an in-game movie.
constexpr int CUTSCENE_FADE_MS = 600;
constexpr float LEVEL_MOVIE_PAUSE = 0.25f;
// Lets the kit's sound run out before the movie is closed.
constexpr float CLOSE_PAUSE = 0.1f;
// Frame pacing: one wait lasts at most this long, and a frame is held for
// at most this many waits, so a clock that stands still (or jumps) never
// holds the movie for good.
constexpr float MAX_PACING_WAIT = 1.0f;
constexpr int MAX_PACING_WAITS = 64;
// The Windows program's movie screen when the movie mode names none.
constexpr int WINDOWS_MOVIE_WIDTH = 640;
constexpr int WINDOWS_MOVIE_HEIGHT = 480;

struct movie_mode_record {
    int width = 0;
    int height = 0;
    int flag = 1;
};
movie_mode_record movie_mode;

// The player's state while a movie is open.
struct movie_player {
    smack_movie* movie = nullptr;
    movie_file file;
    int area_w = 0, area_h = 0;   // display area
    int x0 = 0, y0 = 0;           // its centred origin
    std::vector<uint8_t> frame;   // the movie's frame when it is scaled
    std::vector<int> column_map;  // source column per area column
    std::vector<int> row_source;  // source row per area row
    // Per source row: the first area row that shows it and how many do.
    std::vector<int> row_first, row_count;
    bool same_width = false, rects_only = false;
};
movie_player player;

std::vector<int> shrink_map(int n, int m)
{
    std::vector<int> out;
    int acc = n;
    for (int i = 0; i < n && int(out.size()) < m; ++i) {
        acc += 2 * m;
        if (acc >= 2 * n) {
            out.push_back(i);
            acc -= 2 * n;
        }
    }
    while (int(out.size()) < m)
        out.push_back(n - 1);
    return out;
}

std::vector<int> enlarge_map(int n, int m)
{
    std::vector<int> out(static_cast<size_t>(m));
    int acc = n, source = 0, run_start = 0;
    for (int j = 0; j < m; ++j) {
        acc += 2 * n;
        if (acc >= 2 * m) {
            for (int k = run_start; k <= j; ++k)
                out[size_t(k)] = std::min(source, n - 1);
            ++source;
            run_start = j + 1;
            acc -= 2 * m;
        }
    }
    for (int k = run_start; k < m; ++k)
        out[size_t(k)] = std::min(source, n - 1);
    return out;
}

// A playlist value: a decimal number, 0 when the text holds none.
float playlist_number(const char* text)
{
    float value = 0;
    return decimal_parse_float(text, &value) ? value : 0.0f;
}

// The value after a keyword and one blank, or null for another line.
const char* value_of(const char* line, const char* keyword)
{
    const size_t length = std::strlen(keyword);
    if (std::strncmp(line, keyword, length) != 0 || std::strlen(line) <= length + 1)
        return nullptr;
    return line + length + 1;
}

// The kit's clock: the game's timer (0 until the timer is measured).
uint64_t kit_now_ns()
{
    const double frequency = timer_frequency();
    if (!(frequency > 0.0))
        return 0;
    return uint64_t(double(timer_read_tsc()) * 1e9 / frequency);
}

void kit_wait_until(uint64_t until)
{
    const uint64_t now = kit_now_ns();
    if (until > now)
        timer_wait(std::min(float(double(until - now) * 1e-9), MAX_PACING_WAIT));
}

void standard_mode() { vidman_set_graphics(0, 320, 200, COLOUR_CODE_256, 0, 0); }

// The Windows program's mode when the movie mode names none.
void windows_mode()
{
    vidman_set_graphics(1, WINDOWS_MOVIE_WIDTH, WINDOWS_MOVIE_HEIGHT, COLOUR_CODE_256, 0, 0);
}

void set_area(int width, int height)
{
    player.area_w = width;
    player.area_h = height;
}

// The screen already set, when it is small enough and holds the movie:
// again in 256 colours without page flipping where it is not, else
// cleared. False when a mode of the movie's own must be set.
bool area_from_screen(int w, int h)
{
    const int sw = vidman_screen_width(), sh = vidman_screen_height();
    if (!vidman_mode_set() || sw > 640 || sh > 480 || sw < w || sh < h)
        return false;
    if (vidman_is_hicolor() || vidman_can_flip()) {
        const bool standard = sw == 320 && sh == 200;
        vidman_set_graphics(standard ? 0 : 1, sw, sh, COLOUR_CODE_256, 0, 0);
    } else {
        vidman_clear_screen(1, 1);
    }
    set_area(vidman_screen_width(), vidman_screen_height());
    return true;
}

// DOS: the standard 320x200 mode unless the movie flag lets a screen
// already set show the movie.
void choose_dos_area(int w, int h)
{
    if (movie_mode.flag != 0 && area_from_screen(w, h))
        return;
    standard_mode();
    if (movie_mode.flag == 0)
        set_area(std::min(w, 320), std::min(h, 200));
    else
        set_area(320, 200);
}

// Windows: the movie mode's own size when it names one, else 640x480
// unless the movie flag lets a screen already set show the movie.
void choose_windows_area(int w, int h)
{
    if (movie_mode.width != 0) {
        vidman_set_graphics(1, movie_mode.width, movie_mode.height, COLOUR_CODE_256, 0, 0);
        if (movie_mode.flag == 0)
            set_area(std::min(movie_mode.width, w), std::min(movie_mode.height, h));
        else
            set_area(vidman_screen_width(), vidman_screen_height());
        return;
    }
    if (movie_mode.flag != 0 && area_from_screen(w, h))
        return;
    windows_mode();
    if (movie_mode.flag == 0)
        set_area(std::min(w, WINDOWS_MOVIE_WIDTH), std::min(h, WINDOWS_MOVIE_HEIGHT));
    else
        set_area(WINDOWS_MOVIE_WIDTH, WINDOWS_MOVIE_HEIGHT);
}

uint8_t* area_row(int y) { return vidman_pixel_address(vidman_get_target_page(), player.x0, player.y0 + y); }

void draw_row(uint8_t* dst, const uint8_t* src, int from, int to)
{
    if (player.same_width) {
        std::memcpy(dst + from, src + from, size_t(to - from));
        return;
    }
    for (int x = from; x < to; ++x)
        dst[x] = src[player.column_map[size_t(x)]];
}

// The area columns that show source columns sx0..sx1 (inclusive).
void area_columns(int sx0, int sx1, int& from, int& to)
{
    const auto& map = player.column_map;
    from = int(std::lower_bound(map.begin(), map.end(), sx0) - map.begin());
    to = int(std::upper_bound(map.begin(), map.end(), sx1) - map.begin());
}

void draw_scaled_frame()
{
    smack_movie* m = player.movie;
    const uint8_t* frame = player.frame.data();
    const size_t width = m->width;
    if (player.rects_only && vidman_target_persists()) {
        while (SmackToBufferRect(m, 0)) {
            const int sy0 = int(m->last_rect_y), sy1 = int(m->last_rect_y + m->last_rect_h) - 1;
            int from = 0, to = player.area_w;
            if (!player.same_width)
                area_columns(int(m->last_rect_x), int(m->last_rect_x + m->last_rect_w) - 1, from, to);
            for (int sy = sy0; sy <= sy1; ++sy)
                for (int k = 0; k < player.row_count[size_t(sy)]; ++k)
                    draw_row(area_row(player.row_first[size_t(sy)] + k), frame + size_t(sy) * width, from,
                             to);
        }
        return;
    }
    if (int(m->height) >= player.area_h) {
        for (int y = 0; y < player.area_h; ++y)
            draw_row(area_row(y), frame + size_t(player.row_source[size_t(y)]) * width, 0, player.area_w);
        return;
    }
    for (int sy = 0; sy < int(m->height); ++sy) {
        const int count = player.row_count[size_t(sy)];
        if (count == 0)
            continue;
        uint8_t* first = area_row(player.row_first[size_t(sy)]);
        draw_row(first, frame + size_t(sy) * width, 0, player.area_w);
        for (int k = 1; k < count; ++k)
            std::memcpy(area_row(player.row_first[size_t(sy)] + k), first, size_t(player.area_w));
    }
}

}  // namespace

std::vector<int> movie_scale_map(int source, int dest)
{
    return source >= dest ? shrink_map(source, dest) : enlarge_map(source, dest);
}

void movie_mode_set(int width, int height, int flag) { movie_mode = {width, height, flag}; }

void movie_mode_get(int* width, int* height, int* flag)
{
    *width = movie_mode.width;
    *height = movie_mode.height;
    *flag = movie_mode.flag;
}

int smack_init(const char* movie_name)
{
    const movie_platform_rules rules = movie_platform();
    // The Windows program hands the kit a driver only while sound is on.
    const audio_manager& audio = audio_manager_get();
    const bool give_driver = !rules.sound_driver_only_when_on || (audio.sound_enabled && audio.audio_started);
    if (give_driver && !SmackSoundUseMSS(audio_digital_driver())) {
        std::printf("smack_init\nSmackSoundUseMSS() Failed!\n");
        return -1;
    }
    std::string name = movie_name;
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    player.file = movie_file_open(name.c_str());
    if (player.file.descriptor < 0) {
        movie_close();
        std::printf("smack_init: Open() Failed: %s\n", escaped_text(name).c_str());
        return -1;
    }
    uint32_t flags = SMACK_FILE_HANDLE | SMACK_NEED_VOLUME | SMACK_NEED_PAN;
    if (audio.audio_started)
        flags |= SMACK_ALL_TRACKS;
    player.movie = SmackOpen(player.file.descriptor, flags, -1);
    if (!player.movie) {
        movie_close();
        return -1;
    }
    // Frames are paced by the game's timer, measured at start-up.
    timer_init();
    smack_set_clock({kit_now_ns, kit_wait_until});
    const int w = int(player.movie->width), h = int(player.movie->height);
    if (rules.windowed_area)
        choose_windows_area(w, h);
    else
        choose_dos_area(w, h);
    // The area never reaches past the screen the mode set gave.
    player.area_w = std::min(player.area_w, vidman_screen_width());
    player.area_h = std::min(player.area_h, vidman_screen_height());
    if (!vidman_mode_set() || player.area_w <= 0 || player.area_h <= 0) {
        std::printf("smack_init: no screen for the movie\n");
        movie_close();
        return -1;
    }
    player.x0 = (vidman_screen_width() - player.area_w) / 2;
    player.y0 = (vidman_screen_height() - player.area_h) / 2;
    if (player.area_w == w && player.area_h == h)
        return 0;  // the kit decodes straight into the page
    player.frame.assign(size_t(w) * size_t(h), 0);
    SmackToBuffer(player.movie, 0, 0, uint32_t(w), uint32_t(h), player.frame.data(), 0);
    player.same_width = player.area_w == w;
    player.column_map = movie_scale_map(w, player.area_w);
    player.row_source = movie_scale_map(h, player.area_h);
    player.row_first.assign(size_t(h), 0);
    player.row_count.assign(size_t(h), 0);
    for (int y = player.area_h - 1; y >= 0; --y) {
        const size_t source = size_t(player.row_source[size_t(y)]);
        player.row_first[source] = y;
        ++player.row_count[source];
    }
    // Only a frame enlarged both ways may be drawn by its changed rectangles.
    player.rects_only = w < player.area_w && h < player.area_h;
    return 0;
}

int movie_next_frame()
{
    smack_movie* m = player.movie;
    if (m->frame_num == m->frames)
        return 1;
    if (!player.frame.empty()) {
        SmackDoFrame(m);
        vidman_start_render();
        draw_scaled_frame();
    } else {
        vidman_start_render();
        SmackToBuffer(m, 0, 0, uint32_t(vidman_bytes_per_line()), m->height,
                      vidman_pixel_address(vidman_get_target_page(), player.x0, player.y0), 0);
        SmackDoFrame(m);
    }
    // The decoded frame says whether it brought a palette.
    if (m->new_palette) {
        if (m->pal_type != 0)
            FatalErrorMessageBox("set_new_palette", "Smacker PalType is unsupported!");
        vidman_init_palette(m->palette, 255, 255, 255, 0.17f, 0, 0, 1, 0);
    }
    vidman_start_render();
    vidman_page_flip(0, player.x0, player.y0, player.x0 + player.area_w - 1, player.y0 + player.area_h - 1);
    if (m->frame_num == m->frames - 1)
        return 1;
    for (int waits = 0; waits < MAX_PACING_WAITS && SmackWait(m); ++waits) {
    }
    SmackNextFrame(m);
    return 0;
}

void movie_close()
{
    player.area_w = player.area_h = 0;
    if (player.movie) {
        if (audio_manager_get().audio_started)
            timer_wait(CLOSE_PAUSE);
        SmackClose(player.movie);
        player.movie = nullptr;
    }
    movie_file_close(player.file);
    player.file = {};
    player.frame.clear();
    player.same_width = player.rects_only = false;
}

bool movie_playlist_read(const char* flm_name, movie_playlist* out)
{
    *out = movie_playlist{};
    const zfile_ptr list(zopen(flm_name, "r"));
    if (!list)
        return false;
    zfile_lines lines(list.get(), flm_name);
    std::string text;
    while (lines.next(text)) {
        // A NUL byte would cut a name short in silence.
        reading_refuse_damaged(text, FLM_LINE_LONGEST);
        const char* line = text.c_str();
        if (const char* v = value_of(line, "FLIC")) {
            // A movie is a resource: a longer name could never be opened.
            if (std::strlen(v) > size_t(MAX_RESOURCE_NAME))
                graceful_exit(("resource name longer than " + std::to_string(MAX_RESOURCE_NAME) +
                               " characters: \"" + reading_quote(v) + "\"")
                                  .c_str());
            out->flic = v;
        } else if ((v = value_of(line, "FADE")))
            out->fade = std::clamp(playlist_number(v), 0.0f, FLM_FADE_MAX);
        else if ((v = value_of(line, "DELAY")))
            out->delay = std::clamp(playlist_number(v), 0.0f, FLM_DELAY_MAX);
        else if ((v = value_of(line, "VOLUME")))
            out->volume = playlist_number(v);
    }
    return true;
}

int movie_volume(const movie_playlist& list, int sound_volume)
{
    // A factor far beyond the kit's range stops at the int range, where
    // the kit clamps it to its own.
    const float volume = list.volume * 32767.0f * float(sound_volume) * 0.1f;
    constexpr float int_end = 2147483648.0f;  // 2^31
    if (!(volume > -int_end))
        return volume < 0 ? INT_MIN : 0;  // NaN is silent
    return volume < int_end ? int(volume) : INT_MAX;
}

namespace {

// The movie's frame count, read without showing it; -1 when it does not
// open here.
int movie_frame_count(const std::string& flic)
{
    std::string name = flic;
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    movie_file file = movie_file_open(name.c_str());
    if (file.descriptor < 0)
        return -1;
    smack_movie* movie = SmackOpen(file.descriptor, SMACK_FILE_HANDLE, -1);
    const int frames = movie ? int(movie->frames) : -1;
    if (movie)
        SmackClose(movie);
    movie_file_close(file);
    return frames;
}

// While playing back: how many key batches the recorded run's movie read.
// A movie that played read one a frame until Esc was down or hit after
// one, else until its last frame (at least one batch); they are the
// first of the batches ahead, and the last `after` of those are the
// caller's own (a keyboard flush after the movie). 0: the run did not
// play it (movies were off, or it did not open). A movie of `frames`
// frames (-1: it does not open here) that cannot have ended within the
// batches was not played; without the movie here every batch before the
// caller's is taken as its.
int recorded_movie_batches(int frames, int after)
{
    const auto ahead = playback_key_batches_ahead();
    const int available = int(ahead.size()) - after;
    uint8_t escape = platform_common.key_state_table[KEY_ESC];
    for (int read = 1; read <= available; ++read) {
        for (const record_key_event& event : ahead[size_t(read - 1)])
            if (event.code == KEY_ESC)
                escape = event.pressed ? uint8_t(escape | KEY_STATE_DOWN | KEY_STATE_HIT)
                                       : uint8_t(escape & ~KEY_STATE_DOWN);
        if ((escape & (KEY_STATE_DOWN | KEY_STATE_HIT)) != 0)
            return read;
        if (frames >= 0 && read >= std::max(frames, 1))
            return read;
    }
    return frames >= 0 ? 0 : std::max(available, 0);
}

// The frame loop: each pass reads the keyboard, stops at Esc and shows
// the next frame. Live (batches < 0) it ends with the movie; a playback
// reads exactly the recorded run's batches, the movie shown meanwhile
// when `show`. Returns smack_init's result.
int play_frames(const movie_playlist& list, bool show, int batches)
{
    int started = 0;
    if (show && (started = smack_init(list.flic.c_str())) != 0) {
        if (batches < 0)
            return started;
        show = false;
    }
    if (show)
        SmackVolumePan(player.movie, SMACK_ALL_TRACKS, movie_volume(list, game_config.sound_volume),
                       SMACK_PAN_CENTRE);
    platform_common.movie_playing = 1;
    bool stopped = false, frames_left = show;
    for (int read = 0; batches < 0 || read < batches; ++read) {
        UpdateKeyboard();
        if (KeyDownOrHit(KEY_ESC, 0)) {
            stopped = true;
            break;
        }
        if (frames_left && movie_next_frame()) {
            frames_left = false;
            if (batches < 0)
                break;
        }
    }
    if (show)
        movie_close();
    platform_common.movie_playing = 0;
    if (!show)
        return started;
    if (!stopped) {
        if (list.delay > 0)
            timer_wait(list.delay);
        if (list.fade > 0)
            vidsys_fade(list.fade, -1);
    }
    vidman_clear_screen(1, 1);
    return 0;
}

// fli_play, the caller reading `after` key batches of its own after it.
// A playback gives the same game whatever the videos setting is now: it
// plays a movie only where its recording did, for the key batches the
// recording's movie read, shown when movies are on and only read when
// they are off.
int play_playlist(const char* flm_name, int after)
{
    const bool playback = platform_common.record_mode == RECORD_PLAYBACK;
    if (!game_config.movies_on && !playback)
        return 0;
    movie_playlist list;
    const bool listed = movie_playlist_read(flm_name, &list);
    if (!listed && game_config.movies_on)
        std::printf("%s\n", escaped_text(flm_name).c_str());
    if (listed && list.flic.empty() && game_config.movies_on)
        FatalErrorMessageBoxAt("fli_play", "FLM file with no FLIC", where_text(flm_name, 0));
    if (!playback)
        return listed ? play_frames(list, true, -1) : 0;
    const int batches = recorded_movie_batches(list.flic.empty() ? -1 : movie_frame_count(list.flic), after);
    if (batches == 0)
        return 0;
    return play_frames(list, game_config.movies_on && !list.flic.empty(), batches);
}

}  // namespace

int fli_play(const char* flm_name) { return play_playlist(flm_name, 0); }

void cutscene_play(const char* flm_name)
{
    vidsys_unlock_page();
    vidsys_save_view_size();
    sounds_stop_all();
    fade_out_ms(CUTSCENE_FADE_MS);
    if (flm_name && (game_config.movies_on || platform_common.record_mode == RECORD_PLAYBACK)) {
        play_playlist(flm_name, 1);
        if (const float pause = movie_platform().cutscene_pause; pause > 0)
            timer_wait(pause);
    }
    vidsys_set_graphics(0, 0);
    vidsys_restore_view_size();
    vidsys_lock_page();
    FlushKeyboard();
}

void level_movie_play(const char* flm_name)
{
    cutscene_play(flm_name);
    state_machine.level_movie_played = true;
}

void fli_play_level(const char* flm_name)
{
    vidsys_save_view_size();
    play_playlist(flm_name, 1);
    timer_wait(LEVEL_MOVIE_PAUSE);
    FlushKeyboard();
}
