// The rooms of a level file (.lev): its ROOM lines ("ROOM name x y z" and
// the six links N S E W U D, or no links at all) and the room list the
// level start makes of them. The game's level loader, the area
// pre-generator and the tests all read a level's rooms through these.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/maths.h"
#include "graphics/render/portal_graph.h"

struct room;

// A level file's line in a buffer, its end included; the longest line
// a level file may hold (a longer one is refused, never read in pieces).
inline constexpr int LEVEL_LINE_SIZE = 300;
inline constexpr std::size_t LEVEL_LINE_LONGEST = LEVEL_LINE_SIZE - 1;

struct level_room_line {
    std::string name;
    vec3 origin{};
    bool linked = false;            // the line names its six links
    std::string links[ROOM_SIDES];  // N S E W U D; "NULL" for none
    std::string file;               // the level file and the line's number
    int number = 0;
};

// Calls fn with every line of the level file (found as zopen finds it)
// that is neither a comment (to its end, however long) nor too short to
// hold anything (4 characters or fewer, its line end counted as one,
// whether the file's last line has one or not), and with its line number
// as an editor shows it; the file and line are the reading place
// meanwhile. A line ends in CR LF, in LF alone or in CR alone. A missing
// file, a line longer than LEVEL_LINE_LONGEST and a line holding a NUL
// byte (outside a comment) are fatal errors.
void level_file_lines(const char* file, const std::function<void(const char* line, int number)>& fn);

// Reads a ROOM line into *out; false for a line of another keyword. A
// ROOM line short of a name and x y z, or whose x y z is not finite or
// past a million, is a fatal error naming the file and the line; one whose links stop before the sixth gives an unlinked
// room, said on standard output (the log).
bool level_room_line_read(const char* line, const char* file, int number, level_room_line* out);

// Every ROOM line of the level file, in file order.
std::vector<level_room_line> level_room_lines(const char* file);

// Appends the line's room to the world's room list, its name upper-cased,
// with its geometry and no links yet. A name longer than a room's, or
// one the world already has, is a fatal error naming the file and the
// line.
room* level_room_add(const level_room_line& line);

// Links the line's room (the first of its name) when the line names its
// links; a link to a room the level lacks is reported and left empty.
void level_room_link(const level_room_line& line);

// The rooms of the lines as the level start makes them: every room in
// file order with its geometry, then the links.
void level_rooms_make(const std::vector<level_room_line>& lines);
