// The log of both game programs: standard output moved onto "errfile.txt"
// for the run, written line by line; closing it moves standard output
// back where it was.
#pragma once

constexpr const char* LOG_FILE_NAME = "errfile.txt";

// False when the file cannot be made (standard output is unchanged). Its
// first line is then what the host says of the folder the game runs in
// (a folder without the game's lock: host_folder.entry), if anything.
bool log_file_open();
// Nothing when the log is not open.
void log_file_close();
