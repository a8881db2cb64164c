# Portals of SMILL, relative to the room's origin.
EAST {
  ? 10 0 -2
  ? 10 4 -2
  ? 10 4 2
  ? 10 0 2
}
WEST {
  ? -10 0 -2
  ? -10 4 -2
  ? -10 4 2
  ? -10 0 2
}
