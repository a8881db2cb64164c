// BODY_OBJECT and EDIT_OBJECT, the object classes that carry an animated
// body. Built with the bodies; declared here for the class table and the
// level-end dump.
#pragma once

#include "core/maths.h"

struct oat_scope;
struct object_base;
struct object_placement;

// Constructor of BODY_OBJECT (also OBJECT_TYPE BODY).
object_base* body_object_create(const object_placement* placement, oat_scope* scope);
// Constructor of EDIT_OBJECT (also OBJECT_TYPE EDIT).
object_base* edit_object_create(const object_placement* placement, oat_scope* scope);
// The three orientation angles of an EDIT_OBJECT, printed by the level-end dump.
vec3 edit_object_angles(const object_base* object);
