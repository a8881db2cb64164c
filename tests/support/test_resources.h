// Where a test's resources are read from, set up through the core's
// resource reset. A test ends with resource_reset (core/resource.h).
#pragma once

#include <string>
#include <vector>

// Resources read as loose plain files from the folders, searched in the
// order given.
void resources_from_folders(const std::vector<std::string>& folders);
// Resources read from archives found along the default search path:
// main_name as the main archive and, when given, level_name as the
// level's.
void resources_from_archives(const char* main_name, const char* level_name = nullptr);
