# Portals of C1SPAN, relative to the room's origin.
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
