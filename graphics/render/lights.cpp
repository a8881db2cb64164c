// Light nodes, the active light list and the five light handlers.

#include "graphics/render/lights.h"

#include <cmath>

namespace {

// Keeps the list of active lights and turns their summed light into shade values. Lights are
// gathered from the list into a flat array, which is then made current for two evaluators. One
// sums the handlers at a single point; the other first picks the lights that reach a polygon and
// then shades points on it from that shorter set. Both must give the same formula per light type,
// so a change to a handler also belongs in block_shade.
light_node list_head_node;
int list_count;
bool list_ready;

int current_count;
// Borrowed, not copied: the caller's array must stay alive and in place while it is current.
const room_light* current_lights;

float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void ensure_list()
{
    // The head starts with null links, so it is joined to itself before first use; an empty list
    // is a head that points to itself.
    if (!list_ready) {
        list_head_node.next = &list_head_node;
        list_head_node.prev = &list_head_node;
        list_ready = true;
    }
}

// One light's contribution at P with normal N; k = diffuse * 0.05.
using light_handler = float (*)(const room_light& l, const float p[3], const float n[3], float k);

float point_light(const room_light& l, const float p[3], const float n[3], float k)
{
    float d[3] = {l.pos[0] - p[0], l.pos[1] - p[1], l.pos[2] - p[2]};
    float nd = dot(n, d);
    if (nd < 0)
        return 0;
    // d is not normalised, so nd over the squared distance equals the cosine over the distance. A
    // light of intensity 10 straight above at distance 2, with k = 0.05, adds 0.05 * 10 * 2 / 4 =
    // 0.25.
    return k * l.intensity * nd * fast_recip(dot(d, d));
}

float directional_light(const room_light& l, const float p[3], const float n[3], float k)
{
    float d[3] = {l.pos[0] - p[0], l.pos[1] - p[1], l.pos[2] - p[2]};
    float nd = dot(n, d);
    if (nd < 0)
        return 0;
    float g = -dot(d, l.dir);
    if (g < 0)
        return 0;
    float r = fast_rsqrt(dot(d, d));
    float c = g * r;
    // The twelfth power of the cosine from the light's axis narrows the beam: at 20 degrees off
    // axis about 0.47 is left. This relies on l.dir being a unit vector.
    float c2 = c * c, c4 = c2 * c2, c12 = c4 * c4 * c4;
    return k * l.intensity * nd * r * r * c12;
}

float planar_light(const room_light& l, const float p[3], const float n[3], float k)
{
    float d[3] = {l.pos[0] - p[0], l.pos[1] - p[1], l.pos[2] - p[2]};
    float nD = dot(n, l.dir);
    if (nD > 0)
        return 0;
    // Fades with the distance measured along the light's direction, not the distance to its
    // position; fabs lights points on both sides of its plane.
    return k * l.intensity * -nD * fast_recip(std::fabs(dot(d, l.dir)));
}

// Like the planar light but without the normal, so surfaces are lit whichever way they face.
float planar_fill_light(const room_light& l, const float p[3], const float*, float k)
{
    float d[3] = {l.pos[0] - p[0], l.pos[1] - p[1], l.pos[2] - p[2]};
    return k * l.intensity * fast_recip(std::fabs(dot(d, l.dir)));
}

float infinite_directional_light(const room_light& l, const float*, const float n[3], float k)
{
    float g = -dot(n, l.dir);
    if (g < 0)
        return 0;
    return k * l.intensity * g;
}

// Indexed by light type, so the order must match the light_type enum.
const light_handler light_handlers[5] = {
    point_light, directional_light, planar_light, planar_fill_light, infinite_directional_light,
};

}  // namespace

light_node* light_node_new(int type, float intensity)
{
    light_node* n = new light_node{};
    // Linked to itself, a new node is a valid empty list of its own.
    n->next = n;
    n->prev = n;
    n->type = type;
    n->intensity = intensity;
    n->base_intensity = intensity;
    return n;
}

// Does not unlink the node, so it must have left the active list first; null is allowed.
void light_node_free(light_node* node) { delete node; }

void light_list_clear()
{
    ensure_list();
    // Only the head is reset: the nodes are not freed, and their old links are overwritten when
    // they are added again.
    list_head_node.next = &list_head_node;
    list_head_node.prev = &list_head_node;
    list_count = 0;
}

// Walking from the head through the prev links visits nodes in the order
// they were added.
void light_list_add(light_node* node)
{
    ensure_list();
    // Linking a node a second time would break the ring, so a node already present is left where
    // it is.
    for (light_node* n = list_head_node.prev; n != &list_head_node; n = n->prev)
        if (n == node)
            return;
    node->prev = &list_head_node;
    node->next = list_head_node.next;
    list_head_node.next->prev = node;
    list_head_node.next = node;
    ++list_count;
}

int light_list_count()
{
    ensure_list();
    return list_count;
}

light_node* light_list_head()
{
    ensure_list();
    return &list_head_node;
}

int room_collect_lights(room_light out[MAX_ROOM_LIGHTS], light_node* head)
{
    int count = 0;
    for (light_node* n = head->prev; n != head && count < MAX_ROOM_LIGHTS; n = n->prev) {
        // Tests the magnitude, so negative lights that darken are kept; the negated comparison
        // also drops NaN. Skipped lights take up no slot in out.
        if (!(std::fabs(n->intensity) > 0.0001f))
            continue;
        room_light& l = out[count++];
        l.type = n->type;
        l.intensity = n->intensity;
        l.pos[0] = n->eye_position.x;
        l.pos[1] = n->eye_position.y;
        l.pos[2] = n->eye_position.z;
        l.dir[0] = n->eye_direction.x;
        l.dir[1] = n->eye_direction.y;
        l.dir[2] = n->eye_direction.z;
    }
    return count;
}

void lights_set_current(int count, const room_light* lights)
{
    current_count = count;
    current_lights = lights;
}

float light_sum_at_point(const vec3& point, const vec3& normal, float ambient, float diffuse)
{
    float p[3] = {point.x, point.y, point.z};
    float n[3] = {normal.x, normal.y, normal.z};
    float k = diffuse * 0.05f;
    float sum = ambient;
    for (int i = 0; i < current_count; ++i) {
        const room_light& l = current_lights[i];
        // Types outside the table add nothing.
        if (l.type >= 0 && l.type < 5)
            sum += light_handlers[l.type](l, p, n, k);
    }
    return sum;
}

int light_shade_of_sum(float sum)
{
    if (!std::isfinite(sum))
        return SHADE_BRIGHTEST;
    // A sum of 1 gives 256, 0.5 gives 32768 and 0 gives 65280. Clamping happens while the value is
    // still a float, so a huge sum never reaches the integer conversion.
    float shade = std::nearbyint((1.0f - sum) * 65024.0f + 256.0f);
    if (shade > SHADE_DARKEST)
        return SHADE_DARKEST;
    if (shade < SHADE_BRIGHTEST)
        return SHADE_BRIGHTEST;
    return static_cast<int>(shade);
}

int light_shade_at_point(const vec3& point, const vec3& normal, float ambient, float diffuse)
{
    return light_shade_of_sum(light_sum_at_point(point, normal, ambient, diffuse));
}

void polygon_lights_setup(polygon_lights* out, const float point[3], const float normal[3], float ambient,
                          float diffuse)
{
    float k = diffuse * 0.05f;
    out->count = 0;
    for (int i = 0; i < current_count; ++i) {
        const room_light& l = current_lights[i];
        // Any point on the polygon will do: the normal's dot product with d is the same across its
        // whole plane, so one facing test holds for every block.
        float d[3] = {l.pos[0] - point[0], l.pos[1] - point[1], l.pos[2] - point[2]};
        float a = 1.0f;
        bool reaches = false;
        switch (l.type) {
        case LIGHT_POINT:
        case LIGHT_DIRECTIONAL: reaches = dot(normal, d) >= 0; break;
        case LIGHT_PLANAR: reaches = dot(normal, l.dir) <= 0; break;
        case LIGHT_PLANAR_FILL: reaches = true; break;
        case LIGHT_INFINITE_DIRECTIONAL:
            // This light has no position, so its cosine is constant over the polygon and goes into
            // the factor here.
            a = -dot(normal, l.dir);
            reaches = a >= 0;
            break;
        default: break;
        }
        // The entry points into the current light array, which must therefore outlive the
        // polygon's shading.
        if (reaches)
            out->entries[out->count++] = {&l, l.intensity * k * a};
    }
    for (int c = 0; c < 3; ++c)
        out->normal[c] = normal[c];
    out->ambient = ambient;
    out->diffuse_scale = k;
}

int block_shade(const float p[3], const polygon_lights* lights)
{
    float sum = lights->ambient;
    const float* n = lights->normal;
    for (int i = 0; i < lights->count; ++i) {
        const room_light& l = *lights->entries[i].light;
        float f = lights->entries[i].factor;
        float d[3] = {l.pos[0] - p[0], l.pos[1] - p[1], l.pos[2] - p[2]};
        switch (l.type) {
        // No facing test is needed, since polygon_lights_setup dropped lights behind the plane; p
        // must lie on that polygon's plane.
        case LIGHT_POINT: sum += f * dot(n, d) * fast_recip(dot(d, d)); break;
        case LIGHT_DIRECTIONAL: {
            float g = -dot(d, l.dir);
            // Whether a point is in front of the light varies across the polygon, so this test is
            // made per point. The break leaves the switch only, and the next light follows.
            if (g < 0)
                break;
            float r = fast_rsqrt(dot(d, d));
            float c = g * r;
            float c2 = c * c, c4 = c2 * c2;
            sum += f * dot(n, d) * r * r * (c4 * c4 * c4);
            break;
        }
        case LIGHT_PLANAR: sum += f * -dot(n, l.dir) * fast_recip(std::fabs(dot(d, l.dir))); break;
        case LIGHT_PLANAR_FILL: sum += f * fast_recip(std::fabs(dot(d, l.dir))); break;
        case LIGHT_INFINITE_DIRECTIONAL: sum += f; break;
        default: break;
        }
    }
    return light_shade_of_sum(sum);
}
