# Portals of SBASE, relative to the room's origin.
NORTH {
  ? -3 0 -6
  ? 3 0 -6
  ? 3 5 -6
  ? -3 5 -6
}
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
