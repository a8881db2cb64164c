// Building a step table with an error accumulator, shrinking or
// stretching, and mirrored on request.
#include "graphics/bitmap/step_table.h"

void build_step_table(int32_t* table, int source, int drawn, int mirror)
{
    int n = 0;
    if (source >= drawn) {
        // Shrinking: every source index advances the error by 2 * drawn;
        // one source index in each stretch of 2 * source is taken.
        int64_t e = source;
        for (int i = 0; i < source && n < drawn; ++i) {
            e += 2 * int64_t(drawn);
            if (e >= 2 * int64_t(source)) {
                table[n++] = i;
                e -= 2 * int64_t(source);
            }
        }
    } else {
        // Stretching: runs of drawn entries repeat one source index.
        int64_t e = source;
        int run = 0;
        int j = 0;
        for (int c = 0; c < drawn; ++c) {
            e += 2 * int64_t(source);
            ++run;
            if (e >= 2 * int64_t(drawn)) {
                for (; run > 0; --run)
                    table[n++] = j;
                e -= 2 * int64_t(drawn);
                ++j;
            }
        }
    }
    // The accumulator gives exactly drawn entries; the guard keeps a
    // table whole should that ever not hold.
    for (; n < drawn; ++n)
        table[n] = source - 1;
    if (mirror)
        for (int i = 0; i < drawn; ++i)
            table[i] = source - 1 - table[i];
}
