// The camera's room, which the renderer tests set themselves.

#include "world/camera.h"

room* camera_room = nullptr;
