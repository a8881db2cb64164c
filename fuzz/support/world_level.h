// A one-room level for the world's fuzz targets: the room FUZZ is made,
// given its geometry (FUZZ.vrx, FUZZ.POR) and, when asked, its room file
// (FUZZ.RAT) with the objects it places; then everything is freed again.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The files every room needs besides its own: the demo world's surfaces
// as the default vurda.sat and vurda.tsm. Add the room's files and hand
// them to fuzz_archive.
std::vector<std::pair<std::string, std::string_view>> fuzz_world_files();

// Loads the room from the files of the current archive; a fatal error of
// the files returns early (a pass).
void fuzz_room_load(bool with_room_file);
// Frees the objects, the room and the models, and clears the world.
void fuzz_room_free();
