// BUMPER and ROPE objects. Built with their classes.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

object_base* bumper_create(const object_placement* placement, oat_scope* scope);
object_base* rope_create(const object_placement* placement, oat_scope* scope);
