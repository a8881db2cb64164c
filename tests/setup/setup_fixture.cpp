/*
 * Builds the simulated PC that the setup tests run on, and reads its screen back as text. The
 * start functions turn the key lines into a timed script, create a headless host with a virtual
 * clock and hand it to the machine; setup_start then adds the sound library and the screen.
 * Stopping undoes this from the top down, because the upper layers still use the machine. The
 * screen readers all go through cell_get, so they need a started screen.
 */
#include "setup_fixture.h"

#include <cstdlib>
#include <sstream>

#include "host/host.h"
#include "host/terminal_text.h"
#include "kits/sound/ail.h"
#include "kits/sound/output.h"
#include "platform/pc/machine.h"
#include "setup/screen.h"
#include "setup/setup.h"
#include "setup/sound_dialogs.h"
#include "tools/writers/sound_writers.h"

namespace {

// The clock moves with the machine's virtual time, so a test that advances the machine by one
// second sees the displayed time advance by one second as well.
std::time_t fixed_day() { return 1'800'000'000 + static_cast<std::time_t>(pc_time_ns() / 1'000'000'000u); }

}  // namespace

void setup_machine_start(const setup_machine_options& options)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string script;
    int second = 1;
    std::istringstream lines(options.keys);
    // The script "tap Esc\ntap Esc" becomes "1000 tap Esc" and "2000 tap Esc", in milliseconds.
    // Empty lines are dropped and use up no second.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            script += std::to_string(second++ * 1000) + " " + line + "\n";
    host_headless_options host;
    host.virtual_clock = true;
    host.key_script = script;
    host.keys_grace_ns = 3'000'000'000u;
    pc_machine_config config;
    config.card = options.card;
    config.windows95_box = options.windows95_box;
    config.sound.present = options.sound_card;
    config.host = host_create_headless(host);
    ASSERT_TRUE(config.host) << "key script";
    pc_machine_init(config);
    // The sound kit is given the host of the running machine, so this has to follow
    // pc_machine_init.
    sound_kit_bind_host(&pc_host());
    screen_hooks.time_source = fixed_day;
    setup_reset();
}

void setup_machine_stop()
{
    // The sound library shuts down while its host is still bound and the machine still exists.
    AIL_shutdown();
    sound_kit_bind_host(nullptr);
    screen_hooks.time_source = nullptr;
    pc_machine_shutdown();
}

void setup_start(const setup_machine_options& options)
{
    setup_machine_start(options);
    AIL_startup();
    sound_hardware_install();
    screen_init();
}

void setup_stop()
{
    // The screen goes first, as its cells are in the machine's video memory.
    screen_shutdown();
    setup_machine_stop();
}

std::string screen_row(int row)
{
    std::string out;
    for (int column = 0; column < SCREEN_COLUMNS; ++column)
        out += static_cast<char>(character_at(column, row));
    return out;
}

std::string screen_text()
{
    std::string out;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const int c = character_at(column, row);
            // Every cell gives exactly one character, so columns stay aligned: the upper half is
            // converted to UTF-8, and control codes become dots.
            if (c >= 0x80)
                out += cp437_utf8(uint8_t(c));
            else if (c < 0x20 || c == 0x7F)
                out += '.';
            else
                out += static_cast<char>(c);
        }
        out += "\n";
    }
    return out;
}

std::string screen_attributes()
{
    std::string out;
    char hex[4];
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            std::snprintf(hex, sizeof hex, "%02X", attribute_at(column, row));
            out += hex;
        }
        out += "\n";
    }
    return out;
}

// A cell holds the attribute in its high byte and the character in its low byte: 0x1FC9 is
// character C9h in attribute 1Fh.
int attribute_at(int column, int row) { return (cell_get(column, row) >> 8) & 0xFF; }

int character_at(int column, int row) { return cell_get(column, row) & 0xFF; }

void write_demo_drivers()
{
    // The names are relative, so the files land in the current folder; a test enters its own
    // folder before calling this.
    write_file("SB.DIG", driver_image_bytes(false, "Creative Labs Sound Blaster", {0x220, 7, 1, -1}));
    write_file("SB16.DIG", driver_image_bytes(false, "Creative Labs Sound Blaster 16", {0x220, 5, 1, 5}));
    write_file("HOSTWAVE.DIG", driver_image_bytes(false, "Host digital audio", {}));
    write_file("SBMIDI.MDI", driver_image_bytes(true, "Sound Blaster MIDI synthesizer", {0x220, -1, -1, -1}));
    write_file("HOSTSYN.MDI", driver_image_bytes(true, "Host wavetable synthesizer", {}));
    write_file("MSSDRVR0.LST", read_file(VURDA_SOURCE_DIR "/content/main/MSSDRVR0.LST"));
    write_file("MSSDRVR1.LST", read_file(VURDA_SOURCE_DIR "/content/main/MSSDRVR1.LST"));
}

::testing::AssertionResult matches_golden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(VURDA_TEST_DATA_DIR) + "/golden/" + name;
    const char* update = std::getenv("VURDA_UPDATE_GOLDENS");
    // Only the value 1 rewrites the file, and such a run compares nothing and succeeds.
    if (update && std::string(update) == "1") {
        write_file(path, text);
        return ::testing::AssertionSuccess();
    }
    const std::string golden = read_file(path);
    if (golden == text)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from golden/" << name << ":\n" << text;
}
