// Body-part collision properties.
#include "world/physics/part_properties.h"

#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/oat.h"
#include "graphics/models/model.h"
#include "world/objects/object_naming.h"
#include "world/physics/surfaces.h"

namespace {

// Null for an entry that is not a record; both passes of part_properties_create skip those.
oat_scope* item_scope(oat_list* list, int i)
{
    oat_value* v = list->entries[i].value;
    return oat_value_kind(v) == OAT_RECORD ? oat_value_record(v) : nullptr;
}

// The item must not be null, and it must have a NAME, since the value is fetched as a required
// one.
bool is_default(oat_scope* item)
{
    return strcasecmp(oat_value_string(oat_need_value(item, "NAME")), "default") == 0;
}

}  // namespace

// Rewrites the whole entry. A key the item leaves out gets the built-in default given here, not
// the value of the "default" item, so a named part inherits nothing from the template.
void part_properties_read(part_property* entry, oat_scope* item, int n)
{
    *entry = part_property{};
    if (oat_get_bool(item, "COLLISION", 1))
        entry->flags |= PART_COLLISION;
    if (oat_get_bool(item, "DAMAGABLE", 1))
        entry->flags |= PART_DAMAGABLE;
    entry->surface = oat_find(item, "COLLISION_SURFACE")
                         ? surface_by_name(oat_get_string(item, "COLLISION_SURFACE", ""),
                                           field_where(item, "COLLISION_SURFACE"))
                         : nullptr;
    entry->damage_to_attacker = oat_get_real(item, "DAMAGE_TO_ATTACKER", 0.0f);
    // Without the key the parts share the mass equally: 0.25 for each of 4 parts, and 1 when there
    // are no parts.
    entry->mass_share = oat_get_real(item, "DAMAGE_TO_ATTACKER", n > 0 ? 1.0f / n : 1.0f);
    entry->bounds_scale = oat_get_real(item, "PART_BOUNDS_SCALE", 1.0f);
}

// The caller owns the result and gives it back to part_properties_free. A null list is treated as
// an empty one, so the parts get the built-in defaults.
part_properties* part_properties_create(const model_pose* pose, oat_list* list)
{
    auto* parts = new part_properties;
    int n = model_pose_part_count(pose);
    parts->count = n;
    parts->entries.assign(n > 0 ? n : 0, part_property{});
    int count = list ? list->count : 0;
    // Lists come newest first: walking from the front goes from the last
    // item of the file to its first. The last "default" of the file is
    // the template, and of two items for one part the earlier one wins.
    part_property tmpl{};
    bool have_template = false;
    for (int i = 0; i < count; ++i) {
        oat_scope* item = item_scope(list, i);
        if (item && is_default(item)) {
            part_properties_read(&tmpl, item, n);
            have_template = true;
            break;
        }
    }
    // Reading an empty scope sends the defaults through the same reader, so they cannot drift
    // apart from those of a real item.
    if (!have_template) {
        oat_scope empty;
        oat_init(&empty);
        part_properties_read(&tmpl, &empty, n);
        oat_free(&empty);
    }
    // The template must be laid down before the named items are read, or it would overwrite them.
    for (part_property& e : parts->entries)
        e = tmpl;
    for (int i = 0; i < count; ++i) {
        oat_scope* item = item_scope(list, i);
        if (!item || is_default(item))
            continue;
        oat_value* name_value = oat_need_value(item, "NAME");
        const char* name = oat_value_string(name_value);
        int k = model_pose_find_part(pose, name);
        // Keeps the index inside entries, which has n elements; a name the pose doesn't know ends
        // in the refusal.
        if (k < 0 || k >= n) {
            const std::string message = "ERROR: can't find part " + escaped_text(name);
            refuse_value_where(message, name_value);
        }
        part_properties_read(&parts->entries[k], item, n);
    }
    return parts;
}

void part_properties_free(part_properties* parts) { delete parts; }

float part_mass_share(const part_properties* parts, int k)
{
    // A missing table or an index out of range yields the full share, so callers need no check of
    // their own.
    if (!parts || k < 0 || k >= parts->count)
        return 1.0f;
    return parts->entries[k].mass_share;
}
