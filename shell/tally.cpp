// The tally screen's lines in the four languages, health and lives counted
// into the score, and the best time, score and bonus result saved.
#include "shell/tally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"
#include "shell/audio.h"
#include "shell/hud.h"
#include "shell/hud_art.h"
#include "shell/menus.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/text.h"
#include "shell/world_list.h"
#include "world/level_state.h"

namespace {

// Turns the finished level's state into the tally screen and the stored bests. level_tally writes
// the result lines; for a level without a timer it then drains health and extra lives into the
// score, presenting a frame for each step, and ends in level_records. A level with a timer goes to
// bonus_records instead. The order matters: the score is compared with the stored best only after
// health and lives have been added to it. The player file is saved once at the end, and only when
// a record was written.
constexpr int HEALTH_POINTS = 500;
constexpr float HEALTH_MARK_STEP = 0.1f;
constexpr float HEALTH_MIN_STEP = 0.001f;
constexpr int LIFE_POINTS = 5000;
constexpr int LIFE_WAIT_STEPS = 10;
constexpr int RECORD_WAIT_STEPS = 40;
constexpr float ONCE = 0.0001f;

// treasures, enemies and time are printf formats, the rest plain text. A translation has to keep
// the conversions: one int for each of the two shares, minutes and seconds for the time.
struct tally_texts {
    const char* completed;
    const char* treasures;
    const char* enemies;
    const char* time;
    const char* best_time;
    const char* high_score;
    const char* points;
};

// Indexed by menu_language(), so the rows follow its numbering. %2.2d pads the seconds: 65 seconds
// reads 1:05.
const tally_texts texts[GAME_LANGUAGES] = {
    {"LEVEL COMPLETED", "TREASURES %d%%", "ENEMIES %d%%", "TIME  %d:%2.2d", "NEW BEST TIME", "NEW HIGH SCORE",
     "POINTS"},
    {"LEVEL BEENDET", "JUWELEN %d%%", "GEGNER %d%%", "ZEIT  %d:%2.2d", "NEUE BESTZEIT", "NEUER HIGH SCORE",
     "PUNKTE"},
    {"LEVEL COMPLETED", "TREASURES %d%%", "ENEMIES %d%%", "TIME  %d:%2.2d", "NEW BEST TIME", "NEW BEST TIME",
     "POINTS"},
    {"LEVEL COMPLETED", "TREASURES %d%%", "ENEMIES %d%%", "TIME  %d:%2.2d", "NEW BEST TIME", "NEW BEST TIME",
     "POINTS"},
};

const tally_texts& text_of_language() { return texts[menu_language()]; }

// y is a fraction of the screen height, so the layout holds at any resolution: 0.5 of 480 rows is
// row 240.
void line(float y, const char* text, float scale = 1.0f)
{
    text_draw_centered(nullptr, vidman_screen_width() / 2, int(float(vidman_screen_height()) * y), text,
                       scale);
}

// A level without treasures counts as complete (0 >= 0), in line with the 100 percent of
// tally_percent.
bool all_treasures_found() { return level_state.live.treasures_found >= level_state.treasures_total; }

void draw_health_bar()
{
    level_values& live = level_state.live;
    // Both meters: the health meter's frame reaches over the energy
    // meter's fill at some screen sizes.
    hud_draw_meters(1, 1, 0);
    level_state.shown.health = live.health;
}

void draw_score()
{
    hud_timers.score = ONCE;
    hud_draw_score();
}

// Health into points: 500 for every tenth of health counted down.
void count_health()
{
    level_values& live = level_state.live;
    // The first mark is the starting health itself, so the first step already scores. From 0.25,
    // in small steps, the marks 0.25, 0.15 and 0.05 give 1500 points.
    float mark = live.health;
    timer_stamp clock{};
    timer_elapsed(&clock);
    while (live.health > 0) {
        draw_health_bar();
        draw_score();
        vidsys_present(PRESENT_WHOLE_SCREEN);
        // Health drains with the elapsed time; the minimum step makes it fall even when the timer
        // reports none, so the loop ends.
        live.health -= std::max(timer_elapsed(&clock), HEALTH_MIN_STEP);
        if (live.health < mark) {
            menu_play_cursor();
            level_score_add(HEALTH_POINTS);
            mark -= HEALTH_MARK_STEP;
        }
    }
    // The last step can overshoot below zero. The empty bar drawn here is shown by the next
    // present, in count_lives or level_tally.
    live.health = 0;
    draw_health_bar();
}

// Extra lives into points: 5000 for each life above the last.
void count_lives()
{
    level_values& live = level_state.live;
    const float w = float(vidman_screen_width()), h = float(vidman_screen_height());
    // The hats form a row centred on the screen, a tenth of the width apart: three extra lives put
    // them at 0.35, 0.45 and 0.55 of the width.
    const int extra = live.lives - 1;
    for (int i = 0; i < extra; ++i)
        draw_scaled_bitmap(hud_art_set.hat, nullptr,
                           int(w * (0.5f - 0.5f * float(extra) * 0.1f + float(i) * 0.1f)), int(h * 0.44f),
                           1.0f, 1, 1.0f, 0, 0, 1);
    while (live.lives > 1) {
        menu_play_cursor();
        live.lives -= 1;
        level_score_add(LIFE_POINTS);
        hud_timers.lives = ONCE;
        hud_draw_lives();
        draw_score();
        vidsys_present(PRESENT_WHOLE_SCREEN);
        wait_for_key(LIFE_WAIT_STEPS);
    }
}

void show_new_record(const char* title, const char* value)
{
    // The wait comes first, so that the counted tally or the record before this one stays in view
    // before it is drawn over.
    wait_for_key(RECORD_WAIT_STEPS);
    hud_redraw_all();
    line(0.5f, title);
    line(0.55f, value);
    vidsys_present(PRESENT_WHOLE_SCREEN);
}

player_world_record* record_of_current_world()
{
    const int i = world_current();
    // Null keeps an index outside the record array from being used; callers then store nothing.
    return i >= 0 && i < MAX_WORLDS ? &profile.record.world[size_t(i)] : nullptr;
}

void level_records(int show)
{
    player_world_record* w = record_of_current_world();
    if (!w)
        return;
    // May be null although the record exists: the list can hold fewer worlds than the record
    // array.
    world_entry* listed = world_entry_at(world_current());
    const level_values& live = level_state.live;
    bool changed = false;
    if (show && profile.record.worlds_reached < world_current() + 1) {
        profile.record.worlds_reached = world_current() + 1;
        changed = true;
    }
    if (show && all_treasures_found() && w->completion < WORLD_TREASURES_FOUND) {
        w->completion = WORLD_TREASURES_FOUND;
        changed = true;
    }
    // A stored 0 means no time yet. Times are kept in whole seconds, rounded down: after 83.7 the
    // record is 83, and a later 83.4 does not beat it.
    if (show && (w->best_time == 0 || live.play_time < float(w->best_time))) {
        w->best_time = int(std::floor(live.play_time));
        if (listed)
            listed->best_time = w->best_time;
        changed = true;
        char time[32];
        // Hours, minutes and seconds: 3725 seconds reads 1:02:05.
        std::snprintf(time, sizeof time, "%d:%2.2d:%2.2d", w->best_time / 3600, w->best_time / 60 % 60,
                      w->best_time % 60);
        show_new_record(text_of_language().best_time, time);
    }
    // Unlike the records above, the best score is also kept when show is 0.
    if (live.score > w->best_score) {
        w->best_score = live.score;
        if (listed)
            listed->best_score = live.score;
        changed = true;
        if (show) {
            char score[16];
            std::snprintf(score, sizeof score, "%d", live.score);
            show_new_record(text_of_language().high_score, score);
        }
    }
    if (changed)
        player_file_save();
}

void bonus_records(int show)
{
    player_world_record* w = record_of_current_world();
    const int percent = tally_percent(level_state.live.treasures_found, level_state.treasures_total);
    bool changed = false;
    if (w && all_treasures_found()) {
        w->completion = WORLD_BONUS_FOUND;
        w->bonus_result = 100;
        changed = true;
    }
    // A partial result replaces only a lower one, so a worse replay changes nothing.
    if (w && percent > w->bonus_result) {
        w->bonus_result = percent;
        changed = true;
    }
    if (show) {
        char text[48];
        std::snprintf(text, sizeof text, text_of_language().treasures, percent);
        line(0.3f, text);
        std::snprintf(text, sizeof text, "%d %s", bonus_points(percent), text_of_language().points);
        line(0.5f, text, 1.5f);
        vidsys_present(PRESENT_WHOLE_SCREEN);
    }
    if (changed)
        player_file_save();
}

}  // namespace

int tally_percent(int part, int total)
{
    if (total <= 0)
        return 100;
    // Rounded down, so a share just short of everything never reads as 100: 199 of 200 gives 99.
    return int(std::floor(double(part) / double(total) * 100.0));
}

void level_tally(int show)
{
    const level_record& s = level_state;
    // A negative level_timer means no time limit. With a limit, the treasure share is left to
    // bonus_records, and neither play time nor health and lives are counted.
    const bool timed = s.level_timer >= 0;
    const tally_texts& t = text_of_language();
    if (show) {
        char text[48];
        if (!timed || all_treasures_found())
            line(0.2f, t.completed);
        if (!timed && s.treasures_total > 0) {
            std::snprintf(text, sizeof text, t.treasures,
                          tally_percent(s.live.treasures_found, s.treasures_total));
            line(0.3f, text);
        }
        if (s.enemies_total > 0) {
            std::snprintf(text, sizeof text, t.enemies,
                          tally_percent(s.live.enemies_killed, s.enemies_total));
            line(0.35f, text);
        }
        if (!timed) {
            const int seconds = int(s.live.play_time);
            std::snprintf(text, sizeof text, t.time, seconds / 60, seconds % 60);
            line(0.75f, text);
            count_health();
            if (s.live.lives > 1)
                count_lives();
        }
        vidsys_present(PRESENT_WHOLE_SCREEN);
    }
    if (timed)
        bonus_records(show);
    else
        level_records(show);
}
