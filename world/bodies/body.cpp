// Bodies: building, updating, drawing, contacts, sub-objects, messages.
#include "world/bodies/body.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/keywords.h"
#include "core/oat.h"
#include "graphics/models/model.h"
#include "graphics/render/frame.h"
#include "world/physics/contact.h"
#include "world/actions/message.h"
#include "world/physics/collide_models.h"
#include "world/physics/part_properties.h"
#include "world/bodies/height_field.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/world.h"

namespace {

// Builds a model instance from an object's attributes and keeps its transform, animation,
// collision pose and sub-objects in step. body_init composes the local matrix and creates the
// optional parts; body_update then multiplies it by the parent, applies the animation, refreshes
// the pose and hands a part's matrix to the sub-objects. Drawing and contact finding use what the
// last update left behind. Scale and bulge depth are ramps that messages retarget and updates
// advance, with scaled_local holding the scaled matrix between changes.
constexpr float NONUNIFORM_TOLERANCE = 0.0001f;
// The frame time a new pose starts with, so its previous matrices equal
// the current ones.
constexpr float FIRST_POSE_DT = 1.0f / 30.0f;

// Keeps the factor at BODY_MIN_SCALE or more, so a ramp that reaches 0 doesn't collapse the
// matrix.
float drawn_scale(const ramp& r) { return r.current > BODY_MIN_SCALE ? r.current : BODY_MIN_SCALE; }

// Scales from the untouched local each time, so rounding doesn't build up. Must follow each change
// of scale_ramp, since body_update reads scaled_local and not the ramp.
void rebuild_scaled_local(body* b) { mat34_scale(b->scaled_local, drawn_scale(b->scale_ramp), b->local); }

// Scales of 1.0 and 1.00005 count as equal, 1.0 and 1.001 do not.
bool differ(float a, float b) { return std::fabs(a - b) >= NONUNIFORM_TOLERANCE; }

uint8_t read_sprite_mode(oat_scope* scope)
{
    const char* text = oat_get_string(scope, "BODY_SPRITE_MODE", "");
    if (text[0] == '\0' || std::strcmp(text, "OFF") == 0)
        return SPRITE_OFF;
    if (std::strcmp(text, "ON") == 0)
        return SPRITE_ON;
    if (std::strcmp(text, "Y_AXIS") == 0)
        return SPRITE_Y_AXIS;
    // The match is exact, capitals included; other text is refused with the place it was read
    // from.
    const std::string message = "ERROR: bad BODY_SPRITE_MODE \"" + escaped_text(text) + "\"";
    refuse_where(message, field_where(scope, "BODY_SPRITE_MODE"));
}

// `scope` is the body's, `record` the sub-object's.
void create_subobject(body* b, oat_scope* scope, oat_scope* record)
{
    object_placement placement;
    oat_get_string(record, "OBJSTR", nullptr);  // a String, else fatal
    parse_object_value(&placement, oat_need_value(record, "OBJSTR"));
    // Attributes come from the nested OBJATTRIBS record when there is one, otherwise from the
    // sub-object's own record.
    oat_scope* attributes = record;
    if (oat_field_kind(record, "OBJATTRIBS") != OAT_NONE)
        attributes = oat_need_record(record, "OBJATTRIBS");
    mat34 m;
    body_subobject_matrix(b, &m, field_where(scope, "BODY_SUBOBJECT_BODY_PART"));
    // Strips the scale from the part's matrix, so the sub-object follows position and rotation
    // without growing with the body.
    mat34_orthonormalize(m);
    // The new object finds its parent through this global. The old value is put back because m is
    // local to this call and an enclosing creation may have set its own.
    const mat34* saved = world.current_parent_transform;
    world.current_parent_transform = &m;
    object_base* object = object_create_by_type(&placement, attributes);
    world.current_parent_transform = saved;
    if (object->substep_tick)
        b->flags |= BODY_TICKED_MOVER;
    // body_update writes through parent_transform, so a type that leaves it null can't serve as a
    // sub-object.
    if (!object->parent_transform)
        refuse_value_where("ERROR: BODY_SUBOBJECT must be parentable", oat_need_value(record, "OBJSTR"));
    object->owning_list = &world.objects;
    list_push(&world.objects, object);
    // The object is now in two lists: the world's, and the body's, through which it is placed and
    // torn down.
    list_push(&b->subobjects, object);
    object->sub_list = &b->subobjects;
    object->is_subobject = 1;
}

float wave_vertical_speed(const void* wave, float x, float z)
{
    // Fits the height field's wave to the untyped callback in height_field_motion; the pointer
    // must be the one passed beside it.
    const auto* w = static_cast<const height_wave*>(wave);
    return w->vertical_speed(w, x, z);
}

bool any_substep_subobject(const body* b)
{
    for (list_node* n = b->subobjects; n; n = n->next)
        if (static_cast<object_base*>(n->data)->substep_tick)
            return true;
    return false;
}

// A factor of a scale as "%f" writes it (a float's largest takes 47
// characters).
std::string fixed_text(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    return text;
}

// Where the two factors of a body's scale were read: the object's
// placement and the BODY_SCALE field, one "file NAME line N" line each.
std::string scale_sources(oat_scope* scope)
{
    const std::string placement = current_object_where();
    if (oat_field_kind(scope, "BODY_SCALE") == OAT_NONE)
        return placement;
    const oat_value* v = oat_need_value(scope, "BODY_SCALE");
    return with_where(placement, source_where({v->file, v->line}));
}

}  // namespace

void body_init(body* b, const char* model_name, oat_scope* scope, const vec3& placement_scale,
               const mat34& parent)
{
    *b = body{};
    const float fuse_tolerance = oat_get_real(scope, "BODY_FUSE_TOLERANCE", 0.05f);
    const int mesh_collide = oat_need_bool(scope, "BODY_COLLIDE");
    const int bounds_collide = oat_need_bool(scope, "BODY_BOUNDS_COLLIDE");
    if (mesh_collide && bounds_collide)
        refuse_where("ERROR: can't have more than one of: BODY_BOUNDS_COLLIDE BODY_SPHERE_COLLIDE "
                     "BODY_COLLIDE",
                     with_where(field_where(scope, "BODY_COLLIDE"), field_where(scope, "BODY_BOUNDS_COLLIDE")));
    const vec3* body_scale = oat_get_vector(scope, "BODY_SCALE", &vec3_one);
    // The factors multiply axis by axis: a placement scale of 2 and a BODY_SCALE of 1.5 give 3.
    const vec3 s{placement_scale.x * body_scale->x, placement_scale.y * body_scale->y,
                 placement_scale.z * body_scale->z};
    const vec3 rotation = *oat_get_vector(scope, "BODY_ROTATION", &vec3_zero);
    const vec3 offset = *oat_get_vector(scope, "BODY_OFFSET", &vec3_zero);
    if (!world.body_nonuniform_scale_allowed && (differ(s.x, s.y) || differ(s.x, s.z) || differ(s.y, s.z)))
        refuse_where("ERROR: NON-UNIFORM SCALE " + fixed_text(s.x) + " " + fixed_text(s.y) + " " + fixed_text(s.z) +
                         " for body " + escaped_text(model_name),
                     scale_sources(scope));
    // Uniform scale lives in the ramp and local stays unscaled: a scale of 3 starts the ramp at 3.
    // Non-uniform scale goes into local and the ramp starts at 1. A later TARGET_SCALE therefore
    // replaces the scale in the first case and multiplies it in the second.
    vec3 axis_scale = vec3_one;
    if (world.body_nonuniform_scale_allowed) {
        ramp_set(&b->scale_ramp, 1.0f);
        axis_scale = s;
    } else {
        ramp_set(&b->scale_ramp, s.x);
    }
    mat34_from_scale_rot_pos(b->local, {axis_scale, rotation, offset});
    rebuild_scaled_local(b);

    {
        const oat_value_reading naming(oat_find(scope, "BODY"));
        b->instance = model_get_instance(model_name, fuse_tolerance);
    }
    if (oat_need_bool(scope, "BODY_VISIBLE"))
        b->flags |= BODY_VISIBLE;
    if (oat_field_kind(scope, "BODY_ANIM") != OAT_NONE) {
        b->anims = new Geom_Anim_List;
        Geom_Anim_List_init(scope, b->anims);
    }
    b->collide_mode =
        mesh_collide ? BODY_COLLIDE_MESH : (bounds_collide ? BODY_COLLIDE_BOUNDS : BODY_COLLIDE_NONE);
    anim_blend_clear(&b->blend);

    // The world matrix has to be on the instance before the pose is made, because sub-objects
    // below are placed from the pose.
    mat34_mul(b->world, b->scaled_local, parent);
    model_instance_set_matrix(b->instance, &b->world);

    oat_list* subobjects = oat_get_list(scope, "BODY_SUBOBJECTS");
    if (oat_get_bool(scope, "FORCE_BODY_COLLISION_INSTANCE", 0))
        b->flags |= BODY_POSE_FORCED;
    // The pose costs work each update, so it exists only for collision, sub-objects or when
    // forced. Elsewhere a null pose must be expected.
    if (b->collide_mode != BODY_COLLIDE_NONE || subobjects->count > 0 || (b->flags & BODY_POSE_FORCED)) {
        b->pose = model_pose_new(b->instance);
        model_pose_update(b->pose, b->instance);
        b->properties = part_properties_create(b->pose, oat_get_list(scope, "BODY_PARTS"));
    }

    if (subobjects->count > 0 && oat_field_kind(scope, "BODY_SUBOBJECT_BODY_PART") != OAT_NONE) {
        const char* part = oat_get_string(scope, "BODY_SUBOBJECT_BODY_PART", nullptr);
        // Copies at most BODY_PART_NAME_LEN - 1 characters; the body was zeroed at the start, so
        // the name stays terminated. It must be set before the loop below, which looks the part
        // up.
        std::strncpy(b->subobject_part, part, BODY_PART_NAME_LEN - 1);
    }
    for (int i = 0; i < subobjects->count; ++i)
        create_subobject(b, scope, oat_value_record(subobjects->entries[i].value));

    b->sprite_mode = read_sprite_mode(scope);
    if (oat_field_kind(scope, "MORPH_KEYS") != OAT_NONE)
        refuse_where("ERROR: morphing is not implimented", field_where(scope, "MORPH_KEYS"));
    if (oat_field_kind(scope, "BODY_HEIGHT_FIELD") != OAT_NONE)
        b->field =
            height_field_create(oat_need_record(scope, "BODY_HEIGHT_FIELD"), b->instance, fuse_tolerance);
    // The bulge depth starts at the model's full hierarchy depth, without a ramp.
    ramp_set(&b->depth_ramp, float(model_hierarchy_depth(b->instance)));

    model_instance_set_matrix(b->instance, &b->world);
    if (b->pose) {
        model_pose_swap(b->pose, FIRST_POSE_DT);
        model_pose_update(b->pose, b->instance);
    }
    // Asked only now because it depends on the sub-objects just created. Mesh collision sets the
    // flag as well, even without such a sub-object.
    const bool substep_subobject = any_substep_subobject(b);
    if (substep_subobject || mesh_collide)
        b->flags |= BODY_TICKED_MOVER;
    if (oat_get_bool(scope, "SMOOTH_ANIMS", 1))
        b->flags |= BODY_SMOOTH_ANIMS;
    b->flags |= BODY_BULGE;
    // World tick sub-objects can't be combined with animations, so the program stops with the
    // body's name.
    if (substep_subobject && b->anims)
        graceful_exitf("BODY %s has world tick subobjects and anims", escaped_text(model_name).c_str());
}

void body_free(body* b)
{
    model_instance_free(b->instance);
    b->instance = nullptr;
    if (b->pose)
        model_pose_free(b->pose);
    b->pose = nullptr;
    if (b->properties)
        part_properties_free(b->properties);
    b->properties = nullptr;
    // Takes the first node off the list before its object dies and reads the list afresh each
    // time, so no pointer is held across object_die.
    while (b->subobjects) {
        auto* object = static_cast<object_base*>(b->subobjects->data);
        list_node* node = b->subobjects;
        b->subobjects = node->next;
        node->next = nullptr;
        list_free(&node);
        // Cleared first, so the dying object no longer points to the list being taken apart.
        object->is_subobject = 0;
        object->sub_list = nullptr;
        // At level end every object goes anyway; its DIE_ACTIONS would reach
        // objects already freed.
        if (!world.objects_freeing)
            object_die(object);
    }
    if (b->anims) {
        // The list's own contents are released first; delete then frees the list itself.
        Geom_Anim_List_deinit(b->anims);
        delete b->anims;
        b->anims = nullptr;
    }
    if (b->field) {
        height_field_free(b->field);
        delete b->field;
        b->field = nullptr;
    }
}

void body_update(body* b, float dt, const mat34& parent)
{
    // Uses the scaled matrix from the end of the previous update, so a scale step made below shows
    // one update later.
    mat34_mul(b->world, b->scaled_local, parent);
    bool animation_changed = false;
    if (b->anims) {
        // Compared after the tick to notice a change of animation. Restarting the same animation
        // leaves the pointer equal and doesn't count.
        const anim_node* before = b->anims->current;
        anim_sample sample;
        Geom_Anim_List_tick(&sample, {b->world.m[3][0], b->world.m[3][1], b->world.m[3][2]}, b->anims, dt);
        // The newest sample enters the blend state first, then the blended result goes to the
        // instance, ahead of the pose that is built from it.
        anim_blend_track(&b->blend, sample, dt, (b->flags & BODY_SMOOTH_ANIMS) != 0);
        anim_blend_apply(b->instance, &b->blend);
        animation_changed = b->anims->current != before;
    }
    model_instance_set_matrix(b->instance, &b->world);
    if (b->pose) {
        // The swap comes before the update, so the last pose is kept as the previous one while the
        // new one is written.
        model_pose_swap(b->pose, dt);
        model_pose_update(b->pose, b->instance);
        if (animation_changed)
            model_pose_save_previous(b->pose);
    }
    if (b->field)
        height_field_update(b->field, b->instance, dt);
    // One matrix serves all sub-objects, since they hang on the same part. It is taken after the
    // pose update, so they don't lag a step behind the animation.
    if (b->pose && b->subobjects) {
        mat34 m;
        body_subobject_matrix(b, &m);
        mat34_orthonormalize(m);
        for (list_node* n = b->subobjects; n; n = n->next)
            *static_cast<object_base*>(n->data)->parent_transform = m;
    }
    // Nothing is cached from the depth ramp, so its result is ignored; the scale ramp's result
    // decides whether scaled_local is rebuilt.
    ramp_advance(&b->depth_ramp, dt);
    if (ramp_advance(&b->scale_ramp, dt))
        rebuild_scaled_local(b);
}

void body_draw(body* b)
{
    if (!(b->flags & BODY_VISIBLE))
        return;
    // Carries the float's bits unchanged through an integer parameter; a normal conversion would
    // cut a depth of 2.5 to 2.
    const int data = std::bit_cast<int>(b->depth_ramp.current);
    if (b->sprite_mode == SPRITE_OFF) {
        render_add_drawable(&b->world, bone_scale_bulge, data, b->instance);
        return;
    }
    // A sprite takes its rotation from the world's sprite matrix, its size from the ramp and its
    // position from the body. The body's own rotation and any axis scale in local have no part in
    // it.
    mat34 m;
    mat34_scale(m, drawn_scale(b->scale_ramp),
                b->sprite_mode == SPRITE_ON ? world.sprite_matrix_facing : world.sprite_matrix_upright);
    m.m[3][0] = b->world.m[3][0];
    m.m[3][1] = b->world.m[3][1];
    m.m[3][2] = b->world.m[3][2];
    render_add_drawable(&m, bone_scale_bulge, data, b->instance);
}

int body_find_contacts(body* b, contact_list* contacts, phys_object* mover, int world_pass)
{
    const int before = contacts->count;
    // Mesh bodies answer in the world pass and bounds bodies in the other one, so calling both
    // passes doesn't report a body twice. In the remaining cases nothing is added.
    if (b->collide_mode == BODY_COLLIDE_MESH && world_pass) {
        if (b->field) {
            // A height field moves under the mover, so its transforms and the wave's vertical
            // speed go along with the parts.
            const height_field_motion motion{b->field->transform, b->field->inverse, wave_vertical_speed,
                                             b->field->wave};
            collide_heightfield_parts(contacts, b->pose, b->properties, mover, &motion);
        } else {
            collide_model_parts(contacts, b->pose, b->properties, mover);
        }
    } else if (b->collide_mode == BODY_COLLIDE_BOUNDS && !world_pass) {
        collide_model_bounds(contacts, b->pose, b->properties, mover);
    }
    // The list may already hold contacts from other bodies, so the result is how many were added
    // here.
    return contacts->count - before;
}

void body_for_each_subobject(body* b, void (*fn)(object_base* object, void* data), void* data)
{
    for (list_node* n = b->subobjects; n;) {
        // Read before the call, so fn may remove the object it is given; it must not remove the
        // one after it.
        list_node* next = n->next;
        fn(static_cast<object_base*>(n->data), data);
        n = next;
    }
}

void body_handle_message(body* b, const object_message* message)
{
    oat_scope* params = message->params;
    switch (enum_lookup_field(Body_Message_Type, params, "CONTENTS", "Body_Message_Type")) {
    case 1: {  // TARGET_SCALE
        const vec3 s = *oat_get_vector(params, "SCALE", nullptr);
        // The ramp holds one factor, so the largest component is used. Ties work out: (3, 3, 1)
        // fails the first test and then gives y, which is 3.
        const float largest = (s.x > s.y && s.x > s.z) ? s.x : (s.y > s.z ? s.y : s.z);
        ramp_to(&b->scale_ramp, largest, oat_need_real(params, "PERIOD"));
        // A period of 0 jumps the ramp; the drawn transform follows at once.
        if (b->scale_ramp.current == b->scale_ramp.target)
            rebuild_scaled_local(b);
        break;
    }
    case 2:  // TARGET_SCALE_DEPTH
        // No rebuild is needed here, since body_draw reads the depth straight from the ramp.
        ramp_to(&b->depth_ramp, oat_need_real(params, "SCALE"), oat_need_real(params, "PERIOD"));
        break;
    default:  // MORPH_ADVANCE
        break;
    }
}

void body_subobject_matrix(body* b, mat34* out, const std::string& where)
{
    // Built up front because three failures share it: no pose, a model without parts, or a part
    // name the pose doesn't know. Each one ends the program.
    const std::string refusal = with_where("ERROR: BODY_SUBOBJECT not placed into body", where);
    if (!b->pose)
        graceful_exit(refusal.c_str());
    // When no part was named, the first part of the pose carries the sub-objects.
    if (b->subobject_part[0] == '\0') {
        if (model_pose_part_count(b->pose) == 0)
            graceful_exit(refusal.c_str());
        model_pose_part_matrix_at(out, b->pose, 0);
        return;
    }
    if (!model_pose_part_matrix(out, b->pose, b->subobject_part))
        graceful_exit(refusal.c_str());
}
