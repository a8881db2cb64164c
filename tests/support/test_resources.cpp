/*
 * Both set-ups call resource_reset first and then fill the shared resource_state, with a search
 * path or with opened archives.
 */
#include "tests/support/test_resources.h"

#include <gtest/gtest.h>

#include "core/resource.h"

void resources_from_folders(const std::vector<std::string>& folders)
{
    resource_reset();
    resource_state.loose_file_mode = 1;
    std::string path;
    for (const std::string& folder : folders)
        path += folder + ";";
    // Strictly less leaves a byte for the ending zero, which copy does not write.
    ASSERT_LT(path.size(), sizeof resource_state.search_path) << path;
    path.copy(resource_state.search_path, path.size());
    resource_state.search_path[path.size()] = 0;
}

void resources_from_archives(const char* main_name, const char* level_name)
{
    resource_reset();
    resource_state.main_archive = wpr_open(main_name);
    if (level_name)
        resource_state.level_archive = wpr_open(level_name);
}
