// The folder a program runs in and writes in, and the game's lock on it:
// where the programs start, what became of the start, and the test seam
// of the lock call.
#pragma once

#include <string>

// The file that a running game holds locked in the folder it writes in.
constexpr const char* HOST_FOLDER_LOCK_FILE = "vurda.lck";

// How a program uses the folder: with other programs, or alone (the game:
// its player list and player files), holding a lock on it.
enum class host_folder_use { shared, alone };

// What host_enter_data_folder did.
enum class host_folder_outcome {
    entered,           // runs there (holding the lock when it uses the folder alone)
    entered_unlocked,  // runs there without the lock: the folder's file system cannot lock
    refused,           // does not run there
};

struct host_folder_entry {
    host_folder_outcome outcome = host_folder_outcome::entered;
    // refused: the line written on standard error, which names the folder
    // and why, for the program to show in its window too;
    // entered_unlocked: what the game's log says of the folder; else "".
    std::string message;

    bool entered() const { return outcome != host_folder_outcome::refused; }
};

// Chooses the folder the program runs in, where it writes:
// - the current folder when it has the file `marker` (and is not the
//   installed data folder);
// - else, when the installed data folder has it, the per-user folder
//   (made on first start, its vurda.cfg a copy of the installed one),
//   with the installed data beneath it (host/data_files.h); a
//   per-user folder that is the installed data folder is refused;
// - else a build tree's data folder that has it.
// Refused, after a message on standard error that names the folder, when
// the program cannot write there, or, for a program that uses the folder
// alone, when another copy of it runs there or the lock file cannot be
// opened or locked; it then holds the folder until it ends (where the
// file system has no locks, it runs there without one). Paths the
// environment or the command line give must be taken before (the host
// back end does so when it starts).
host_folder_entry host_enter_data_folder(const char* marker, host_folder_use use = host_folder_use::shared);

// The folder's state in this process: one record, one reset.
struct host_folder_record {
    // The descriptor that holds the lock file, -1 while none is held. It
    // is never closed while the program runs: the system drops the lock
    // when the process ends, also when it is killed.
    int lock = -1;
    // What the last host_enter_data_folder did.
    host_folder_entry entry;
};
extern host_folder_record host_folder;
// Lets the lock go and forgets the entry.
void host_folder_reset();

// In a copy of the process made by fork (a message box's): closes the
// copy's hold on the folder's lock, which then goes with the program
// alone. Safe right after the fork: a system call only.
void host_folder_lock_leave_copy();

// Seam for tests; the programs leave it empty.
struct host_folder_test_hooks {
    // Locks the lock file's descriptor as flock(2) does (here always
    // LOCK_EX | LOCK_NB; -1 and errno on a failure); null: flock.
    int (*lock)(int descriptor, int operation) = nullptr;
};
extern host_folder_test_hooks host_folder_hooks;
