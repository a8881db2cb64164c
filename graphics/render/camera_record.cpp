/*
 * Defines the one camera record, at the origin with an identity parent frame.
 */
#include "graphics/render/camera_record.h"

render_camera_record render_camera = {{0, 0, 0}, {0, 0, 0}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}}};
