// The rooms of a level (the ROOM lines of SOURCES_DIR/LEVEL.lev: name,
// origin and the six links), made into the world's room list with their
// meshes and portal lists, and the level's surfaces; the files are read
// along the search path.
#pragma once

#include <string>

// Throws std::runtime_error when the level file cannot be read or a ROOM
// line is malformed.
void areagen_load_level(const std::string& sources_dir, const std::string& level);
void areagen_free_level();
