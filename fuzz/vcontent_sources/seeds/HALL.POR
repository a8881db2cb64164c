# Portals of HALL, relative to the room's origin.
EAST {
  ? 8 0 -2
  ? 8 4 -2
  ? 8 4 2
  ? 8 0 2
}
WEST {
  ? -8 0 -2
  ? -8 4 -2
  ? -8 4 2
  ? -8 0 2
}
SOUTH {
  ? -2 0 8
  ? 2 0 8
  ? 2 4 8
  ? -2 4 8
}
NORTH {
  ? -3 0 -8
  ? 3 0 -8
  ? 3 5 -8
  ? -3 5 -8
}
