#include "tests/core/test_files.h"

#include "core/resource.h"

scratch_dir::scratch_dir() { reset_resource_state(); }

scratch_dir::~scratch_dir() { reset_resource_state(); }

void reset_resource_state()
{
    loose_file_mode = 0;
    wpr_close(level_archive);
    level_archive = nullptr;
    wpr_close(main_archive);
    main_archive = nullptr;
    data_path[0] = 0;
    search_path_default();
}
