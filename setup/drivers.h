// The sound drivers the user may choose from: the driver images of the
// current folder and the driver list file MSSDRVR<n>.LST that names,
// describes and recommends them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kits/sound/ail.h"

constexpr int MAX_HELP_LINES = 9;
constexpr int HELP_LINE_WIDTH = 76;
constexpr int DRIVER_DISPLAY_NAME_SIZE = 60;
// Files beyond this size are no driver images: they are kept without one.
constexpr std::size_t MAX_DRIVER_IMAGE = 1u << 20;

constexpr int DRIVER_TYPE_DIGITAL = 1;
constexpr int DRIVER_TYPE_MIDI = 2;

constexpr int CHOICE_NOT_SUGGESTED = 1;
constexpr int CHOICE_HIGH_DMA_PAIRS = 2;
constexpr int CHOICE_NO_IO = 4;

// The setup's mark for an I/O value not set yet.
constexpr std::int16_t IO_NOT_SET = -2;

struct driver_file {
    std::string name;          // upper-cased
    std::string display_name;  // at most 60 characters
    bool listed = false;
    int type = 0;
    std::vector<std::uint8_t> image;
};

struct driver_choice {
    driver_file* file = nullptr;
    std::string display_name;
    std::vector<std::string> help;  // at most 9 lines of 76 characters
    ail_io_parms default_io{};
    ail_io_parms detected_io{};
    int flags = 0;
};

struct blaster_settings {
    int io_address = -1, irq = -1, dma_8_bit = -1, dma_16_bit = -1, type = -1;
};

// An installed driver's configuration file (MDI.INI, DIG.INI) as read.
struct driver_ini_state {
    ail_ini record{};
    bool read = false;
};

// The driver images found and the choices the list file makes of them;
// the sound dialogs' installed configurations and, per driver list, the
// entry chosen and the first one shown.
struct driver_state {
    std::vector<std::unique_ptr<driver_file>> files;
    std::vector<driver_choice> choices;
    int dig_file_count = 0;
    int mdi_file_count = 0;
    // Where .C, .NC, .A and .NA look (tests point them at files of their own).
    std::string config_sys_path = "C:\\CONFIG.SYS";
    std::string autoexec_bat_path = "C:\\AUTOEXEC.BAT";
    driver_ini_state mdi_ini, dig_ini;
    int midi_index = -1, midi_top = 0;
    int digital_index = -1, digital_top = 0;
};
extern driver_state drivers;

// 1 on success, 0 after showing error kind 1 or 2.
int driver_read_list();
int driver_find_files(const std::string& extension);
// 1 when the driver image lists an I/O configuration (copied to io).
int driver_default_io(ail_io_parms& io, const driver_file& file);
// 1 when BLASTER is set and not empty.
int blaster_parse(blaster_settings& settings);
// 1 when the file has a line containing the text (case-blind), lines
// ending in CR LF, LF or CR and read 79 characters at a time.
int text_file_contains(const std::string& path, const std::string& text);
void trim_trailing_blanks(std::string& line);
// Reads the driver list file's lines into the choices (the files must
// have been found); the list file reader on its own, for tests and fuzzing.
void driver_parse_list(std::FILE* file);

// The file to read of that name, matched without regard to case in the
// current folder and then in the installed data beneath it; "" when
// there is none.
std::string setup_find_file(const std::string& name);
