// FACTORY and LINEAR_DRIVER.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

object_base* factory_create(const object_placement* placement, oat_scope* scope);
object_base* linear_driver_create(const object_placement* placement, oat_scope* scope);
