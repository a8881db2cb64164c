#include <gtest/gtest.h>

#include "graphics/raster/span_buffer.h"
#include "render_fixture.h"

TEST(SpanBuffer, EmptyFrameDrawsNothing)
{
    test_frame f(64, 48, 1);
    f.fill(7);
    f.begin();
    spanbuf_flush();
    EXPECT_EQ(spanbuf_get_stats().spans, 0);
    EXPECT_EQ(f.at8(10, 10), 7);
}
