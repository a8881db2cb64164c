// The demo world's first level set up for drawing, as the game's level
// start sets it up, on a PC with a headless host: the mode through the
// video front end and the DOS video manager, the level's graphics and
// renderer, its rooms with their links, portals and room commands, and
// the model instances its room files place (crates, the lift, the
// creature in its idle pose). The shell's level loader is not built yet;
// this set-up reads the level file's ROOM lines itself and leaves the
// objects' classes out: it draws their bodies where they stand.
//
// Shared by the golden-frame test and the camera-path benchmark; it does
// not use the test framework.
#pragma once

#include <string>
#include <vector>

#include "core/maths.h"

struct model_instance;
struct room;

// A view of the level: eye position in world coordinates and the view
// angles in radians (yaw 0 looks north, along -z; positive pitch looks up).
struct demo_camera {
    const char* name;
    vec3 eye;
    float yaw;
    float pitch;
};

// The five fixed views of the golden frames.
extern const demo_camera demo_cameras[5];

// A fixed path through the level: the camera of frame i of count.
demo_camera demo_camera_path(int i, int count);

// A machine with a headless host on a virtual clock; the level's archives
// are opened from data_dir, which becomes the current directory.
void demo_machine_start(const std::string& data_dir);
// Back to the directory of the start; the machine is stopped.
void demo_machine_stop();

// Level start in a mode (colours: 256 or 65536): graphics, renderer,
// rooms and placed models. The level's first room is the start room.
// before_rooms, when given, runs right before the rooms are read (a
// world run loads the level's surfaces and installs the world there).
void demo_level_start(int width, int height, int colours, void (*before_rooms)() = nullptr);
// Level end: instances, rooms, renderer and graphics freed, mode left.
void demo_level_end();

// The same level with its objects made by the world: the world cleared,
// the level's surfaces loaded, the rooms given their files through the
// world's room file reader (room_load: their objects go into the world
// object list) and the rendered rooms seeded with the start room. The
// caller frees the objects (world_free_objects) before demo_level_end.
void demo_level_start_world(int width, int height, int colours, void (*load_room_file)(room* r));
// One frame of the world: the camera, the world's objects drawn through
// their classes, the candidate rooms and the renderer's view.
int demo_draw_world(const demo_camera& camera);
// Points the renderer's camera record, the world's camera matrix and the
// camera room at the view, as the world's camera would, for a frame drawn
// by world_draw_frame.
void demo_set_world_camera(const demo_camera& camera);

// One frame of the world from the camera into the locked page: the
// drawables, the candidate rooms of the camera's room and the renderer's
// view. Returns the number of rooms drawn.
int demo_draw(const demo_camera& camera);
// Shows the page on the host's display (the PNG of pc_host()).
void demo_present();

// The page drawn into and its size in bytes (for the benchmark's memset).
unsigned char* demo_page();
int demo_page_bytes();

// What the level holds, for checks.
struct demo_placed {
    std::string body;
    room* rm;
    model_instance* instance;
};
const std::vector<demo_placed>& demo_instances();
int demo_room_count();
