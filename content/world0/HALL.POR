# Portals of HALL, relative to the room's origin.
EAST {
  ? 8 0 -2
  ? 8 4 -2
  ? 8 4 2
  ? 8 0 2
}
WEST {
  # The door's lintel rests on a keystone at its middle.
  ? -8 0 -2
  ? -8 4 -2
  ? -8 4 0
  ? -8 4 2
  ? -8 0 2
}
SOUTH {
  ? -2 0 8
  ? 2 0 8
  ? 2 4 8
  ? -2 4 8
}
# The garden door with its window above: the glass fills the opening
# above the transom at 4, whose ends are corners of the opening too.
NORTH {
  ? -3 0 -8
  ? 3 0 -8
  ? 3 4 -8
  ? 3 7 -8
  ? -3 7 -8
  ? -3 4 -8
}
