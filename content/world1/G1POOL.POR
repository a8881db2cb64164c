# Portals of G1POOL, relative to the room's origin.
WEST {
  ? -8 0 -2
  ? -8 4 -2
  ? -8 4 2
  ? -8 0 2
}
EAST {
  ? 8 0 -2
  ? 8 4 -2
  ? 8 4 2
  ? 8 0 2
}
