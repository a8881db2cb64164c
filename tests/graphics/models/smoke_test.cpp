/*
 * One test that passes once the program compiles, links and starts.
 */
#include <gtest/gtest.h>

TEST(graphics_models, builds) { SUCCEED(); }
