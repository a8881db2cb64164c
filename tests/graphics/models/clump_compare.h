// Record by record comparison of two element lists: kinds, values and
// links (a link compares by the position of its target in its list).
#pragma once

#include "graphics/models/clump_element.h"

void expect_same_records(const clump_element* expected, const clump_element* actual);
