// The placement angles of an EDIT_OBJECT, for the level-end report (a file
// of its own: the report needs nothing else of the body objects).
#include "world/bodies/body_object.h"

vec3 edit_object_angles(const object_base* object)
{
    return reinterpret_cast<const edit_object*>(object)->placement_record.angles;
}
