// INTELLIGENT_ACTOR: a body moved by a controller. Built with its class.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

object_base* intelligent_actor_create(const object_placement* placement, oat_scope* scope);
