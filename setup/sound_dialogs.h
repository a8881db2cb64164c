// The Audio Configuration loop: the current drivers, choosing and
// testing a driver, and the settings files DIG.INI and MDI.INI; the
// audio tests and the Windows 95 report.
#pragma once

#include <string>

#include "setup/drivers.h"

// 0 after Done, 1 after Esc.
int sound_config_loop();
int sound_menu();
// The chosen choice, or null.
driver_choice* driver_list_dialog(const std::string& title, int mask, int& index, int& top);
// 1 automatic, 2 manual, 3 other driver or cancelled, 4 help.
int driver_detect_menu(const driver_choice& choice);
void driver_help_box();
// 0 backed out, otherwise done.
int driver_manual_dialog(driver_choice& choice);
void driver_success_box(const driver_choice& choice);
// 1 written, 0 failed (after error kind 5; the run then ends in
// failure). DOS text, CR LF; a name that is a symbolic link stays one.
int driver_write_ini(const driver_choice& choice, const std::string& name);
// Removes the new files that killed saves of DIG.INI and MDI.INI left
// beside the files the names stand for.
void driver_ini_remove_unfinished_saves();

void audio_test(const char* file_name);
// Whether the Windows 95 device query answers (only in a Windows 95 DOS box).
bool win95_available();
void win95_view();

// Gives the sound kit this machine's Sound Blaster probe.
void sound_hardware_install();
