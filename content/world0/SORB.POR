# Portals of SORB, relative to the room's origin.
WEST {
  ? -10 0 -2
  ? -10 4 -2
  ? -10 4 2
  ? -10 0 2
}
