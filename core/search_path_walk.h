// The elements of a ';'-separated list, each followed by '/', empty
// elements skipped. Unlike search_path_next it keeps no state, so walks
// may nest.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> search_path_elements(const char* list);
