// Edge and surface span buffer: fixed pools emptied once per frame, exact
// integer edge stepping, and a surface stack ordered by the order of adding.

#include "graphics/raster/span_buffer.h"

#include <climits>

#include "core/fpu.h"
#include "graphics/raster/floor_divmod.h"
#include "graphics/raster/span_loops.h"

namespace {

// Turns a frame's polygons into non-overlapping horizontal spans by sweeping a sorted edge list
// down the view, then passes them to the z fill and the drawing. Adding a polygon takes a surface
// and the edges it needs from fixed pools and files new edges under their start and end scanlines.
// The sweep steps the active edges row by row and keeps a stack of the surfaces open at the
// current x, whose top owns the pixels. The calls go begin frame, add polygons front to back,
// flush, and they share the pools, counters and row lists.
span_edge edge_pool[MAX_SPAN_EDGES];
int edge_count;

// One record more than the capacity: the stack head of the frame is the
// record just past the last surface added.
span_surface surface_pool[MAX_SPAN_SURFACES + 1];
int surface_count;

surface_span span_pool[MAX_SURFACE_SPANS];
int span_count;

// New-edge and remove lists per scanline, rows 0 to the view height.
span_edge* new_edges[MAX_VIEW_ROWS + 1];
span_edge* removed_edges[MAX_VIEW_ROWS + 1];

span_surface background;
span_edge active_head;

int dropped_polygons;
int dropped_spans;

int view_rows()
{
    int h = raster.view.height;
    return h < 0 ? 0 : (h > MAX_VIEW_ROWS ? MAX_VIEW_ROWS : h);
}

// Sets up an edge from its upper to its lower vertex (28.4). Leaves
// remaining at 0 when the edge crosses no scanline.
void span_edge_setup(span_edge* e, const projected_vertex* top, const projected_vertex* bottom)
{
    int32_t xt = top->sx, yt = top->sy, xb = bottom->sx, yb = bottom->sy;
    e->first_scanline = ceil_28_4(yt);
    // The end row is excluded, so edges that meet at a vertex do not both cover a scanline. From y
    // 8 to 40 (0.5 to 2.5 pixels) the edge crosses rows 1 and 2, and remaining is 2.
    e->remaining = ceil_28_4(yb) - e->first_scanline;
    if (e->remaining <= 0) {
        e->remaining = 0;
        return;
    }
    int64_t dx = xb - xt, dy = yb - yt;
    e->denominator = static_cast<int32_t>(16 * dy);
    // Rounds the crossing up to a whole pixel, since floor((N - 1 + D) / D) is ceil(N / D) with D
    // = 16 * dy. From (16, 8) to (48, 40) N is 768 and D is 512, so 1279 / 512 gives x = 2 and
    // error 255; the exact crossing is at 1.5.
    floor_divmod(16 * e->first_scanline * dx - yt * dx + xt * dy - 1 + 16 * dy, 16 * dy, &e->x, &e->error);
    floor_divmod(16 * dx, 16 * dy, &e->x_step, &e->error_step);
}

// Puts a new edge into the new-edge list of its first scanline and the
// remove list of the scanline after its last.
void span_edge_link(span_edge* e)
{
    // Needs remaining above 0. The next field links the new-edge list now and the active list
    // later, so the remove list needs a link of its own.
    int first = e->first_scanline;
    int last = first + e->remaining;
    e->next = new_edges[first];
    new_edges[first] = e;
    e->next_removed = removed_edges[last];
    removed_edges[last] = e;
}

bool needs_new_edge(span_edge_slot* const* edge_refs, int i)
{
    return !edge_refs || !edge_refs[i] || !*edge_refs[i];
}

void span_edges_add(int count, projected_vertex* const* v, span_edge_slot* const* edge_refs,
                    span_surface* surface)
{
    for (int i = 0; i < count; ++i) {
        const projected_vertex* a = v[i];
        const projected_vertex* b = v[i + 1 == count ? 0 : i + 1];
        // A descending edge opens the surface to its right and an ascending one closes it, so the
        // vertex order must put descending edges on the left. A neighbour that runs a shared edge
        // the other way fills the other field.
        bool down = a->sy < b->sy;
        span_edge* e;
        bool fresh = needs_new_edge(edge_refs, i);
        if (!fresh) {
            e = *edge_refs[i];
        } else {
            e = &edge_pool[edge_count++];
            e->entered = &background;
            e->left = &background;
            if (down)
                span_edge_setup(e, a, b);
            else
                span_edge_setup(e, b, a);
            if (edge_refs && edge_refs[i])
                *edge_refs[i] = e;
        }
        // A horizontal edge stays in its slot with remaining 0, so a neighbour sharing it also
        // stops here and it is not linked.
        if (e->remaining == 0)
            continue;
        if (down)
            e->entered = surface;
        else
            e->left = surface;
        if (fresh)
            span_edge_link(e);
    }
}

void edge_unlink(span_edge* e)
{
    e->prev->next = e->next;
    e->next->prev = e->prev;
}

void edge_insert_after(span_edge* where, span_edge* e)
{
    e->prev = where;
    e->next = where->next;
    where->next->prev = e;
    where->next = e;
}

void spanbuf_step_edges(int y)
{
    // Ended edges must go before the stepping below, which would move them past their last row.
    for (span_edge* e = removed_edges[y]; e; e = e->next_removed)
        edge_unlink(e);

    for (span_edge* e = active_head.next; e != &active_head;) {
        span_edge* next = e->next;
        e->x += e->x_step;
        e->error += e->error_step;
        // One carry is enough because error and error_step are both below the denominator. With dx
        // = -8 and dy = 32 the step is -1 with remainder 384 of 512, so from error 0 four rows
        // move x by -1, 0, 0, 0.
        if (e->error >= e->denominator) {
            e->x += 1;
            e->error -= e->denominator;
        }
        e->remaining -= 1;
        span_edge* p = e->prev;
        // Insertion sort: the edges before e are already stepped and sorted, and the walk left
        // ends at active_head, whose x lies below that of the edges.
        if (p->x > e->x) {
            edge_unlink(e);
            while (p->x > e->x)
                p = p->prev;
            edge_insert_after(p, e);
        }
        e = next;
    }

    for (span_edge* e = new_edges[y]; e;) {
        // Read before the insertion, which reuses the same next field for the active list.
        span_edge* next = e->next;
        span_edge* p = active_head.prev;
        while (e->x < p->x)
            p = p->prev;
        edge_insert_after(p, e);
        e = next;
    }
}

void record_span(span_surface* s, int y, int x0, int x1)
{
    if (span_count >= MAX_SURFACE_SPANS) {
        ++dropped_spans;
        return;
    }
    surface_span* sp = &span_pool[span_count++];
    sp->y = y;
    sp->x_start = x0;
    sp->x_end = x1;
    sp->next = s->spans;
    s->spans = sp;
}

void spanbuf_emit_spans(int y)
{
    // This record lies past the surfaces in the pool, so its address compares greater than theirs.
    // An empty stack therefore takes the "in front" branch below without a special case.
    span_surface* head = &surface_pool[surface_count];
    // Anything still stacked from the last scanline has unbalanced edges
    // (two polygons that share an edge in the same direction): forget it so
    // that the stack links stay sound.
    for (span_surface* s = head->next; s != head; s = s->next)
        s->crossings = 0;
    head->next = head;
    head->prev = head;
    background.crossings = INT_MIN;

    for (span_edge* e = active_head.next; e != &active_head; e = e->next) {
        int x = e->x;

        // Opening comes before closing, so at a shared edge the incoming surface is already
        // stacked when the outgoing one leaves and can take over at x.
        span_surface* s = e->entered;
        if (s != &background && ++s->crossings == 1) {
            span_surface* front = head->next;
            // A lower address means added earlier, hence nearer. If B covers 0 to 30 and a nearer
            // A covers 10 to 20, A's opening records B for 0 to 10, A's closing records A for 10
            // to 20 and restarts B at 20.
            if (s < front) {
                if (front != head && x > front->span_start)
                    record_span(front, y, front->span_start, x);
                s->span_start = x;
                s->next = front;
                s->prev = head;
                front->prev = s;
                head->next = s;
            } else {
                span_surface* after = front->next;
                while (after != head && after < s)
                    after = after->next;
                s->next = after;
                s->prev = after->prev;
                after->prev->next = s;
                after->prev = s;
            }
        }

        s = e->left;
        if (s != &background && --s->crossings == 0) {
            if (s == head->next) {
                if (s->span_start < x)
                    record_span(s, y, s->span_start, x);
                // The surface uncovered by s starts its span here. If s was the last one, this
                // writes harmlessly to the head record.
                s->next->span_start = x;
            }
            s->prev->next = s->next;
            s->next->prev = s->prev;
        }
    }
}

}  // namespace

void spanbuf_begin_frame()
{
    span_count = 0;
    edge_count = 0;
    surface_count = 0;
    dropped_polygons = 0;
    dropped_spans = 0;
    int rows = view_rows();
    // Includes the row just past the view, where edges that reach the bottom are filed for
    // removal.
    for (int y = 0; y <= rows; ++y) {
        new_edges[y] = nullptr;
        removed_edges[y] = nullptr;
    }
}

void spanbuf_add_polygon(const span_polygon& polygon, span_edge_slot* const* edge_refs)
{
    int count = polygon.count;
    // The surface limit leaves the last pool record free for the stack head.
    if (count < 3 || count > MAX_SPAN_POLY_VERTS || surface_count >= MAX_SPAN_SURFACES) {
        ++dropped_polygons;
        return;
    }
    // The front end clamps screen positions to the view; anything else
    // would step edges outside the scanline tables.
    for (int i = 0; i < count; ++i) {
        const projected_vertex* p = polygon.v[i];
        if (p->sx < -8 || p->sx > raster.view.sx_max || p->sy < -8 || p->sy > raster.view.sy_max) {
            ++dropped_polygons;
            return;
        }
    }
    // The edge demand is checked before anything is taken from the pools, so a polygon is added
    // whole or not at all. Shared edges that already exist cost nothing.
    int needed = 0;
    for (int i = 0; i < count; ++i)
        needed += needs_new_edge(edge_refs, i);
    if (needed > MAX_SPAN_EDGES - edge_count) {
        ++dropped_polygons;
        return;
    }
    span_surface* s = &surface_pool[surface_count++];
    s->crossings = 0;
    s->spans = nullptr;

    span_edges_add(count, polygon.v, edge_refs, s);
    // Reads the plane from raster.polygon, which must describe this same polygon. The mip choice
    // below in turn reads these gradients.
    surface_gradients_setup(&s->gradients, polygon.v, count, 256.0f);
    surface_mip_select(s, polygon);
    raster_front_end.polygon_lights_setup(&s->lights, raster.polygon.point, raster.polygon.normal,
                                          raster.polygon.ambient, raster.polygon.diffuse);
}

void spanbuf_scan()
{
    // Must stay below the x of the edges, as it stops both leftward walks in the edge stepping.
    // The sweep advances edges in place and relinks them, so it can run once per set of added
    // polygons.
    active_head.x = -666;
    active_head.next = &active_head;
    active_head.prev = &active_head;
    span_surface* head = &surface_pool[surface_count];
    head->next = head;
    head->prev = head;
    int rows = view_rows();
    for (int y = 0; y < rows; ++y) {
        spanbuf_step_edges(y);
        spanbuf_emit_spans(y);
    }
}

void spanbuf_flush()
{
    if (edge_count == 0)
        return;
    fpu_set_single_precision();
    spanbuf_scan();
    // The z fill also stores w_start and z_start in the spans, which the drawing loop below reads,
    // so it has to come first.
    for (int i = 0; i < surface_count; ++i) {
        span_surface* s = &surface_pool[i];
        if (!s->spans)
            continue;
        surface_z_setup(s->gradients);
        for (surface_span* sp = s->spans; sp; sp = sp->next)
            span_z_fill(sp);
    }
    for (int i = 0; i < surface_count; ++i)
        surface_draw(&surface_pool[i]);
    fpu_restore_control();
}

spanbuf_stats spanbuf_get_stats()
{
    return {surface_count, edge_count, span_count, dropped_polygons, dropped_spans};
}

span_surface* spanbuf_surfaces() { return surface_pool; }

