# Portals of W1CAVE, relative to the room's origin.
SOUTH {
  ? -2 0 8
  ? 2 0 8
  ? 2 4 8
  ? -2 4 8
}
NORTH {
  ? -2 0 -8
  ? 2 0 -8
  ? 2 4 -8
  ? -2 4 -8
}
WEST {
  ? -8 0 -2
  ? -8 4 -2
  ? -8 4 2
  ? -8 0 2
}
