// What the collision code reads of a body (the visible part of an
// object): its collision pose and the properties of its parts. The body
// code fills the record; while it is empty no body has a collision pose.
#pragma once

struct body;
struct model_pose;
struct part_properties;

struct body_collision_record {
    model_pose* (*collision_pose)(body* b);        // null when the body has none
    part_properties* (*parts)(body* b);
};

extern body_collision_record body_collision;
