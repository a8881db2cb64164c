// The main menu's CREDITS screen and START DEMO.
#include <cstdio>

#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "shell/level.h"
#include "shell/menus.h"
#include "shell/player_shell.h"
#include "shell/startup.h"
#include "shell/text.h"
#include "shell/world_list.h"
#include "world/level_state.h"

namespace {

// Draws the credits screen and sets up the recorded demo, as two menu handlers whose return value
// tells the menu what happened. The credits handler draws the table once, waits in a polling loop
// for a key and returns 0. The demo handler asks first: a refusal restores the main menu and
// returns 0, an acceptance fills in the shared start, startup and playback state and returns 1
// without playing anything itself.
struct credits_text {
    float offset;
    float scale;
    const char* english;
    const char* german;
};

// The role lines by language and the team's lines under them.
const credits_text credits[] = {
    {0.05f, 0.6f, "PRODUCER/DIRECTOR          PRODUCER/BUSINESS  ",
     "PRODUZENT/DIREKTOR         PRODUZENT/FINANZEN  "},
    {0.2f, 0.6f, "    LEAD PROGRAMMER        ART DIRECTOR/LEVEL DESIGN ",
     "   CHEF-PROGRAMMIERER      ART DIREKTOR/LEVEL DESIGN "},
    {0.35f, 0.6f, "    PROGRAMMING            VIDEOS/LEVEL DESIGN",
     "   PROGRAMMIERUNG          VIDEOS/LEVEL DESIGN"},
    {0.44f, 0.8f, "2D GRAPHICS       SOUND EFFECTS", " 2D GRAFIK        SOUND EFFEKTE"},
    {0.58f, 0.8f, "MUSIC", "MUSIK"},
    {0.0f, 0.9f, "THE DIRECTOR          THE PRODUCER", nullptr},
    {0.15f, 0.9f, "THE ENGINE TEAM        THE ART TEAM", nullptr},
    {0.3f, 0.9f, "THE GAME TEAM        THE VIDEO TEAM", nullptr},
    {0.48f, 0.6f, "THE PIXEL ARTISTS            THE SOUND DESIGNERS", nullptr},
    {0.62f, 0.6f, "THE COMPOSER", nullptr},
    {0.66f, 0.6f, "THE MUSICIANS", nullptr},
};

constexpr float KEY_POLL_SECONDS = 0.1f;

}  // namespace

void credits_line(const char* text, float y, float scale)
{
    text_draw_centered(nullptr, vidman_screen_width() / 2, int(y * float(vidman_screen_height())), text,
                       scale);
}

int shell_credits(menu_item*)
{
    // Language 1 is German; the others read the English text, as do table lines whose German text
    // is null.
    const bool german = menu_language() == 1;
    shell_backdrop(0, 0, 0, 0);
    credits_line(menu_block_of(main_menu_table(), menu_language())->item[5].label, 0.08f, 2.0f);
    for (const credits_text& line : credits)
        credits_line(german && line.german ? line.german : line.english, 0.2f + line.offset, line.scale);
    vidsys_present(PRESENT_WHOLE_SCREEN);
    for (;;) {
        UpdateKeyboard();
        // The three keys are asked for outside the condition, where || would skip the later calls
        // after a hit.
        const int space = KeyWasHit(KEY_SPACE, 0);
        const int enter = KeyWasHit(KEY_ENTER, 0);
        const int esc = KeyWasHit(KEY_ESC, 0);
        if (space || enter || esc)
            break;
        timer_wait(KEY_POLL_SECONDS);
    }
    menu_play_cursor();
    return 0;
}

int shell_start_demo(menu_item*)
{
    shell_backdrop(0, 0, 1, 1);
    shell_save_screen();
    const char* question = menu_text("START DEMO", "DEMO STARTEN");
    // Any answer but 1 is a refusal, taken before any start or playback state has changed.
    if (question_ask(question, shell.screen, 0.4f) != 1) {
        shell_main_menu_backdrop();
        return 0;
    }
    shell.start_flag = 1;
    world_start_record(shell.start, 0);
    // At most 15 characters of the level name are kept; with ".rec" and the final NUL that takes
    // 20 bytes.
    std::snprintf(startup_flags.record_file_name, sizeof startup_flags.record_file_name, "%.15s.rec",
                  shell.start->level);
    RecordPlaybackDeinit();
    platform_common.playback_requested = 1;
    startup_flags.playback_from_command_line = 0;
    startup_flags.record_requested = 0;
    level_state.leave_level_request = 0;
    return 1;
}
