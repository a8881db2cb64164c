# Portals of W1DOOR, relative to the room's origin.
SOUTH {
  ? -2 0 4
  ? 2 0 4
  ? 2 4 4
  ? -2 4 4
}
NORTH {
  ? -2 0 -4
  ? 2 0 -4
  ? 2 4 -4
  ? -2 4 -4
}
