// model_apply_height_field: the source model's vertices raised by the
// height field and written into the deformed model's own.
#include "graphics/models/height_field_deform.h"

#include "core/exit.h"
#include "graphics/models/model.h"

void model_apply_height_field(const model_instance* source, const mat34& transform,
                              height_field_height height, const void* wave, float scale, float offset,
                              model_instance* instance)
{
    const model* from = source->mdl;
    // The deformed model is the body's own; its vertices are rewritten in place.
    auto* to = const_cast<model*>(instance->mdl);
    if (from->vertices.size() != to->vertices.size())
        graceful_exit("ERROR: height field src and dest different");
    for (size_t i = 0; i < from->vertices.size(); ++i) {
        const vec3& s = from->vertices[i].rest;
        vec3 p;
        mat34_transform_point(p, s, transform);
        to->vertices[i].rest = {s.x, s.y + height(wave, p.x, p.z) * scale + offset, s.z};
    }
}
