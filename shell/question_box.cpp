// The question box: a question over two choices, answered with the arrows,
// Enter, Esc or the language's yes and no keys; and splitlines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/exit.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/platform_ops.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "shell/menus.h"
#include "shell/text.h"

namespace {

// Yes keys of languages 0..3: Y, J, S, O.
constexpr int YES_KEYS[MENU_LANGUAGES] = {21, 36, 31, 24};
// The wait between two passes, s.
constexpr float QUESTION_PASS_WAIT = 0.01f;

// One text cut into lines. longest is the length of its longest line, which sets a choice's size
// and its distance from the middle. After split, count is at least 1, since an empty text still
// gives one empty line.
struct dialog_text {
    char lines[MAX_DIALOG_LINES][DIALOG_LINE_SIZE];
    int count = 0;
    int longest = 0;
};

// splitlines takes a writable char pointer, hence the copy. longest is only ever raised, so out
// must come in fresh.
void split(const std::string& text, dialog_text& out)
{
    std::string copy = text;
    splitlines(copy.data(), out.lines, &out.count);
    for (int i = 0; i < out.count; ++i)
        out.longest = std::max(out.longest, static_cast<int>(std::strlen(out.lines[i])));
}

// Shrinks long choices so that both fit beside the slash: at scale 1 a line of up to 5 characters
// keeps 1, one of 6 to 10 gets 0.75 and a longer one 0.5.
float choice_scale(const dialog_text& d, float scale)
{
    if (d.longest > 10)
        return 0.5f * scale;
    if (d.longest > 5)
        return 0.75f * scale;
    return scale;
}

void draw_choice(const dialog_text& d, float x_factor, float y, float base_scale, float scale,
                 bool highlighted, float s)
{
    const float w = static_cast<float>(vidman_screen_width());
    const float h = static_cast<float>(vidman_screen_height());
    // x_factor is -1 for the left choice and 1 for the right; longer text moves its centre further
    // out. Three letters at scale 1 lie 4 * 0.028 = 0.112 of the width from the middle: x 248 on
    // the left of a 640 wide screen.
    const float x = w * (0.5f + x_factor * (d.longest + 1) * 0.028f * scale);
    // The highlighted choice pulses between 1.9 and 2.1 times scale as s swings from -1 to 1.
    const float draw_scale = highlighted ? scale * (2 + 0.1f * s) : scale * 2;
    const float first = y + 0.1f - 0.05f * (d.count - 1) * base_scale;
    for (int i = 0; i < d.count; ++i)
        text_draw_centered(nullptr, static_cast<int>(x), static_cast<int>(h * (first + i * 0.1f * scale)),
                           d.lines[i], draw_scale);
}

}  // namespace

// A lower-case x ends a line: "ABxCD" gives "AB" and "CD", and a closing x adds an empty line. The
// text itself is left unchanged.
void splitlines(char* text, char lines[][DIALOG_LINE_SIZE], int* count)
{
    *count = 0;
    char* start = text;
    for (;;) {
        char* end = std::strchr(start, 'x');
        const size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
        // Tested before the copy, so neither array is overrun; a line holds at most
        // DIALOG_LINE_SIZE - 1 characters, which leaves room for the terminator.
        if (length >= DIALOG_LINE_SIZE || *count >= MAX_DIALOG_LINES)
            graceful_exit("splitlines");
        std::memcpy(lines[*count], start, length);
        lines[*count][length] = '\0';
        ++*count;
        if (!end)
            break;
        start = end + 1;
    }
}

// Returns 1 for the choice before the slash, 0 for the one after it and -1 for Esc. The background
// stays the caller's to free; with none, each pass starts from a cleared screen.
int question_box(const char* question, const char* choices, spare_page background, float y, float scale)
{
    // A playback answers as the recorded run did: every pass reads its keys
    // from the recording, as the run's passes wrote them.
    const std::string all = choices ? choices : "";
    const size_t slash = all.find('/');
    dialog_text first, second, asked;
    split(all.substr(0, slash), first);
    split(slash == std::string::npos ? std::string() : all.substr(slash + 1), second);
    split(question ? question : "", asked);
    const float first_scale = choice_scale(first, scale);
    const float second_scale = choice_scale(second, scale);
    const int language = menu_language();

    int highlight = 1;
    int answer = 0;
    bool shown = false;  // the host is told once that the question waits for keys
    timer_stamp clock{};
    timer_elapsed(&clock);
    float t = 0;
    for (;;) {
        // A playback draws the same passes on every machine, as a menu does.
        t += platform_common.record_mode == RECORD_PLAYBACK ? QUESTION_PASS_WAIT : timer_elapsed(&clock);
        if (background)
            vidman_copy_spare_to_target_page(background);
        else
            vidman_clear_screen(1, 0);
        const float w = static_cast<float>(vidman_screen_width());
        const float h = static_cast<float>(vidman_screen_height());
        const float s = std::sin(10 * t);
        draw_choice(first, -1, y, scale, first_scale, highlight == 1, s);
        draw_choice(second, 1, y, scale, second_scale, highlight == 0, s);
        text_draw_centered(nullptr, static_cast<int>(0.5f * w), static_cast<int>(h * (y + 0.1f)), "/",
                           scale * 2);
        // Each line above one, in the question or in a choice, raises the question by 0.03,
        // because taller choices grow upwards too. A question of three lines stands at y - 0.06, y
        // and y + 0.06.
        const int most = std::max({first.count, second.count, asked.count});
        const float top = y - 0.03f * (most - 1);
        for (int i = 0; i < asked.count; ++i)
            text_draw_centered(nullptr, static_cast<int>(0.5f * w), static_cast<int>(h * (top + i * 0.06f)),
                               asked.lines[i], scale * 2);
        vidsys_present(PRESENT_WHOLE_SCREEN);
        vidsys_invalidate();
        if (!shown) {
            shown = true;
            menu_tell_shown();
        }

        UpdateKeyboard();
        if (KeyWasHit(KEY_LEFT, 0) || KeyWasHit(KEY_RIGHT, 0)) {
            highlight = 1 - highlight;
            menu_play_cursor();
        }
        if (KeyWasHit(KEY_ENTER, 0) || KeyWasHit(KEY_SPACE, 0)) {
            answer = highlight;
            break;
        }
        if (KeyWasHit(KEY_ESC, 0)) {
            answer = -1;
            break;
        }
        // The yes key gives 1 whatever the highlight, so the affirmative choice has to stand
        // before the slash.
        if (KeyWasHit(YES_KEYS[language], 0)) {
            answer = 1;
            break;
        }
        if (KeyWasHit(KEY_N, 0)) {
            answer = 0;
            break;
        }
        timer_wait(QUESTION_PASS_WAIT);
    }
    menu_play_cursor();
    // Hits left over from the question must not reach the menu or game that asked it.
    KeyboardClearHits();
    return answer;
}

int question_ask(const char* text, spare_page background, float y)
{
    // Holds 95 characters and the terminator, so a text of up to 94 characters keeps its question
    // mark.
    char question[96];
    std::snprintf(question, sizeof question, "%s?", text);
    return question_box(question, question_yes_no(), background, y, 1.0f);
}
