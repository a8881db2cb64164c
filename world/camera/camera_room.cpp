// The room that holds the eye, on its own so that the renderer's users
// can link it without the camera.
#include "world/camera.h"

room* camera_room = nullptr;
