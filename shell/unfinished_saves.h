// Saves of the configuration and of the players' files write a new file
// beside the old one and rename it over it; a save that was killed leaves
// the new file behind.
#pragma once

// The ending of the file a save writes before it replaces the old one.
inline constexpr const char* UNFINISHED_SAVE_SUFFIX = ".new";

// Removes what killed saves left: the configuration's, the player list's
// and every player file's new file, beside the file each name stands for
// (the one its links lead to).
void unfinished_saves_remove();
