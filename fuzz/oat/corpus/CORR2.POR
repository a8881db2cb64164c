# Portals of CORR2, relative to the room's origin.
NORTH {
  ? -2 0 -6
  ? 2 0 -6
  ? 2 4 -6
  ? -2 4 -6
}
SOUTH {
  ? -2 0 6
  ? 2 0 6
  ? 2 4 6
  ? -2 4 6
}
