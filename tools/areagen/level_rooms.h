// The rooms of a level (the ROOM lines of LEVEL.lev: name, origin and the
// six links), made into the world's room list with their meshes and
// portal lists, and the level's surfaces; the files, the level file with
// them, are read along the search path, which holds the level's sources.
#pragma once

#include <string>

// A level file that cannot be read or a malformed ROOM line ends in the
// fatal path.
void areagen_load_level(const std::string& level);
void areagen_free_level();
