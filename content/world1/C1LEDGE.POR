# Portals of C1LEDGE, relative to the room's origin.
NORTH {
  ? -2 0 -6
  ? 2 0 -6
  ? 2 4 -6
  ? -2 4 -6
}
EAST {
  ? 6 0 -2
  ? 6 4 -2
  ? 6 4 2
  ? 6 0 2
}
