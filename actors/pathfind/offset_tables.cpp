// The two offset tables of the path queries: the cells of a 22 x 22
// square and of a 32 x 32 square, each ordered by distance from its centre.
#include "actors/pathfind/offset_tables.h"

#include <utility>

namespace {

spiral_table spiral_entries;
disc_table disc_entries;
bool tables_built = false;

int spiral_dist2(int32_t s)
{
    const int dx = s % SPIRAL_SIDE - SPIRAL_SIDE / 2;
    const int dy = s / SPIRAL_SIDE - SPIRAL_SIDE / 2;
    return dx * dx + dy * dy;
}

// For each gap in turn, passes over all pairs (k, k + gap) that swap the
// later one forward when it is strictly nearer, until a pass swaps nothing.
// The order of equal distances depends on these exact passes.
template <typename T, typename Dist, size_t N, size_t G>
void order_by_gaps(std::array<T, N>& table, const int (&gaps)[G], Dist dist)
{
    for (const int gap : gaps) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (size_t k = 0; k + size_t(gap) < N; ++k) {
                if (dist(table[k + size_t(gap)]) < dist(table[k])) {
                    std::swap(table[k], table[k + size_t(gap)]);
                    swapped = true;
                }
            }
        }
    }
}

}  // namespace

void map_offset_tables_init()
{
    if (tables_built)
        return;
    for (int32_t s = 0; s < SPIRAL_COUNT; ++s)
        spiral_entries[size_t(s)] = s;
    static const int spiral_gaps[] = {242, 121, 60, 30, 15, 7, 3, 1};
    order_by_gaps(spiral_entries, spiral_gaps, spiral_dist2);

    size_t i = 0;
    for (int32_t dy = -DISC_SIDE / 2; dy < DISC_SIDE / 2; ++dy)
        for (int32_t dx = -DISC_SIDE / 2; dx < DISC_SIDE / 2; ++dx)
            disc_entries[i++] = {dx, dy, dx * dx + dy * dy};
    static const int disc_gaps[] = {121, 40, 13, 4, 1};
    order_by_gaps(disc_entries, disc_gaps, [](const disc_offset& d) { return int(d.dist2); });
    tables_built = true;
}

const spiral_table& map_spiral()
{
    map_offset_tables_init();
    return spiral_entries;
}

spiral_offset map_spiral_offset(int32_t index)
{
    const int32_t s = map_spiral()[size_t(index)];
    const int32_t dx = s % SPIRAL_SIDE - SPIRAL_SIDE / 2;
    const int32_t dy = s / SPIRAL_SIDE - SPIRAL_SIDE / 2;
    return {dx, dy, dx * dx + dy * dy};
}

const disc_table& map_disc()
{
    map_offset_tables_init();
    return disc_entries;
}

int32_t spiral_count_within(int32_t dist2)
{
    int32_t n = 0;
    while (n < SPIRAL_COUNT && map_spiral_offset(n).dist2 <= dist2)
        ++n;
    return n;
}
