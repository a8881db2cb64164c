// FACTORY and LINEAR_DRIVER.
#pragma once

// The shortest FACTORY_PERIOD, in seconds: a shorter one would make
// objects without end, as its clock could not move on.
constexpr float FACTORY_MIN_PERIOD = 0.001f;
// The most productions a FACTORY_DELAY below 0 may owe at the start.
constexpr int FACTORY_MAX_CATCH_UP = 1000;

struct oat_scope;
struct object_base;
struct object_placement;

object_base* factory_create(const object_placement* placement, oat_scope* scope);
object_base* linear_driver_create(const object_placement* placement, oat_scope* scope);
