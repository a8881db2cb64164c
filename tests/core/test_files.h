// Files for the core tests: every test that touches files runs in a
// fresh directory of its own (loose compressed copies are made in the
// current directory and would otherwise outlive a fixture), with the
// resource record back at its start (resource_reset).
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
