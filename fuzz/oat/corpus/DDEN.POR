# Portals of DDEN, relative to the room's origin.
EAST {
  ? 7 0 -2
  ? 7 4 -2
  ? 7 4 2
  ? 7 0 2
}
WEST {
  ? -7 0 -2
  ? -7 4 -2
  ? -7 4 2
  ? -7 0 2
}
