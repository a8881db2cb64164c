# Portals of G1WORKS, relative to the room's origin.
WEST {
  ? -6 0 -2
  ? -6 4 -2
  ? -6 4 2
  ? -6 0 2
}
