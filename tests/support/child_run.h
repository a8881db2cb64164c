// A piece of a test run in a forked child under conditions the test
// process itself must not take on: as a user other than root, or with a
// limit on the size of the files it writes.
#pragma once

#include <functional>
#include <string>

struct child_conditions {
    // The child runs as a user other than root (nobody, when the tests run
    // as root), who owns the current folder and what it holds, as a user
    // owns their own folder. Files keep their modes.
    bool other_user = false;
    // Bytes a file may grow to, as "ulimit -f" sets it (-1: no limit); a
    // write past it fails short (SIGXFSZ is ignored).
    long file_size_limit = -1;
};

struct child_result {
    int status = -1;     // the exit status (what the work returned); -1 when it did not exit
    std::string output;  // what it wrote on standard output
};

// Runs `work` in a forked child under the conditions, in the current
// folder, and waits for it.
child_result run_in_child(const child_conditions& conditions, const std::function<int()>& work);
