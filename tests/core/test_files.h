// Files for the core tests: every test that touches files runs in a
// fresh directory of its own (loose compressed copies are made in the
// current directory and would otherwise outlive a fixture), with the
// resource globals back at their start values.
#pragma once

#include "tests/support/test_files.h"

class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::string& path() const { return dir_.path(); }

private:
    temp_directory dir_;
};

// Resets loose_file_mode, the archives, the search path and data_path.
void reset_resource_state();
