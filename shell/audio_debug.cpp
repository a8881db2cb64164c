// The audio manager's debug overlay.
#include "shell/audio_debug.h"

#include <cctype>
#include <cstdio>

#include "graphics/video/vidsys.h"
#include "shell/audio_state.h"
#include "shell/text.h"
#include "world/camera.h"
#include "world/rooms/room.h"
#include "world/world.h"

// Turns the live state of the audio manager and the sound kit into text and draws it over the
// view. audio_debug_lines collects the lines, from the sample handles or the sequence handle
// depending on one switch, followed by the table's use, play states and the camera room.
// audio_debug_overlay draws them only while the sound switch is on. The code reads audio state and
// changes none of it.
debug_display_switches debug_display;

namespace {

// Entries whose play states the overlay shows, in two lines of four
// groups of five.
constexpr int SHOWN_ENTRIES = 40;
constexpr int STATES_PER_LINE = 20;
// Scale of the overlay's text: the small glyphs at half their size.
constexpr float OVERLAY_TEXT_SCALE = 0.5f;

// Cuts a line at 159 characters. The values go through as variadic arguments, so each must have
// exactly the type its format names; hence the int and double casts at the callers.
std::string debug_line(const char* format, auto... values)
{
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// Two lines for each channel that has both a table entry and a kit handle; other channels leave no
// gap, so a line's position does not tell the channel. The name is cut to four characters, and the
// entry's address tells apart sounds whose names start alike.
void add_sample_lines(std::vector<std::string>& lines)
{
    audio_manager& audio = audio_manager_get();
    for (int i = 0; i < SAMPLE_CHANNELS; ++i) {
        sound_slot* slot = audio.sample_slots[i];
        const HSAMPLE h = audio_kit_get().samples[i];
        if (!slot || !h)
            continue;
        lines.push_back(debug_line("%4.4s %d s%d p%d ss%d pr%d sp%d l%d t:%d ", slot->file_name,
                                   int(AIL_sample_volume(h)), int(slot->play_state),
                                   sound_slot_is_playing(slot), int(AIL_sample_status(h)),
                                   int(slot->fade_state), int(AIL_sample_pan(h)),
                                   int(AIL_sample_loop_count(h)), slot->trigger_played));
        lines.push_back(debug_line("    %2.2f %2.2f %2.2f (%p)", double(slot->position.x),
                                   double(slot->position.y), double(slot->position.z),
                                   static_cast<void*>(slot)));
    }
}

// The sequence's line: name, the volume last given to the kit, play state,
// playing, kit status, whether the manager is started, current music.
void add_sequence_line(std::vector<std::string>& lines)
{
    audio_manager& audio = audio_manager_get();
    sound_slot* slot = audio.sequence_slot;
    const HSEQUENCE h = audio_kit_get().sequence;
    if (!slot || !h)
        return;
    lines.push_back(debug_line("%8.8s v%d st%d p%d ss%d ast%d s:%d", slot->file_name, slot->last_kit_volume,
                               int(slot->play_state), sound_slot_is_playing(slot),
                               int(AIL_sequence_status(h)), audio.audio_started, audio.current_music));
}

}  // namespace

std::vector<std::string> audio_debug_lines()
{
    audio_manager& audio = audio_manager_get();
    std::vector<std::string> lines;
    if (debug_display.sequence)
        add_sequence_line(lines);
    else
        add_sample_lines(lines);
    lines.push_back(debug_line("ns:%d", audio.used));
    for (int first = 0; first < SHOWN_ENTRIES; first += STATES_PER_LINE) {
        std::string states;
        for (int i = first; i < first + STATES_PER_LINE; ++i) {
            // A space goes before the 6th, 11th and 16th state of a line, but not at its start.
            if (i > first && (i - first) % 5 == 0)
                states += ' ';
            // One digit per entry keeps the columns aligned; a state of 12 would show as 2.
            states += char('0' + audio.sound_table[i].play_state % 10);
        }
        lines.push_back(states);
    }
    // Without a camera room the line is empty but still there, so the number of lines after the
    // samples stays the same.
    lines.push_back(world.camera_room ? world.camera_room->name : "");
    return lines;
}

void audio_debug_overlay()
{
    if (!debug_display.sound)
        return;
    const int step = text_cell_width(OVERLAY_TEXT_SCALE);
    int y = vidsys_get_view_y();
    // Each line is a copy, so the capitals are made without touching the collected text.
    for (std::string line : audio_debug_lines()) {
        // The small glyphs have capitals only.
        for (char& c : line)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        text_draw(nullptr, vidsys_get_view_x(), y, line.c_str(), OVERLAY_TEXT_SCALE);
        y += step;
    }
}
