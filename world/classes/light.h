// LIGHT: a level's dynamic light. Built with its class.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

object_base* light_create(const object_placement* placement, oat_scope* scope);
