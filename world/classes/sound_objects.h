// POINT_SOUND, COUNTER_ACTION and TOUCH_SENSOR.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

// Returns the address of the record's first member, which is how its handlers get back to the
// whole record.
object_base* point_sound_create(const object_placement* placement, oat_scope* scope);
object_base* counter_action_create(const object_placement* placement, oat_scope* scope);
object_base* touch_sensor_create(const object_placement* placement, oat_scope* scope);
