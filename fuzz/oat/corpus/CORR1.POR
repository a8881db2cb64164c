# Portals of CORR1, relative to the room's origin.
WEST {
  ? -6 0 -2
  ? -6 4 -2
  ? -6 4 2
  ? -6 0 2
}
EAST {
  ? 6 0 -2
  ? 6 4 -2
  ? 6 4 2
  ? 6 0 2
}
NORTH {
  ? -2 0 -2
  ? 2 0 -2
  ? 2 3 -2
  ? -2 3 -2
}
