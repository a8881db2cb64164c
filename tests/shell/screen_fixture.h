// A headless DOS PC with the game's screen set up for the shell's screens:
// virtual clock, the main archive, the HUD art, the keyboard, and key
// scripts typed on the machine's keyboard. A script that runs out while a
// screen still waits for keys ends the run after 30 s of machine time, so
// that no test waits for ever.
#pragma once

#include <optional>
#include <string>

#include "host/host.h"
#include "tests/support/test_files.h"

struct screen_options {
    std::string key_script;  // host key script (times in ms)
    int width = 320;
    int height = 200;
    // Run in a fresh folder of its own (player files are written there);
    // the archives of the data folder are linked into it.
    bool scratch_folder = false;
};

class shell_screen {
public:
    ~shell_screen() { stop(); }
    void start(const screen_options& options);
    void stop();
    // The picture the machine showed last.
    const host_rgb_image& frame() const;
    // Sounds played (by menu index: cursor 0, buzz 1).
    static int sounds[2];

private:
    bool started_ = false;
    // The run's folder: a scratch folder, or else the data folder.
    std::optional<temp_directory> scratch_;
    std::optional<current_folder> data_folder_;
};
