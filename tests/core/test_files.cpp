/*
 * Both resets run while dir_ exists, since members outlive the destructor's body.
 */
#include "tests/core/test_files.h"

#include "core/resource.h"

scratch_dir::scratch_dir() { resource_reset(); }

scratch_dir::~scratch_dir() { resource_reset(); }
