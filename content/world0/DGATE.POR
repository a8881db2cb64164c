# Portals of DGATE, relative to the room's origin.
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
SOUTH {
  ? -2 0 6
  ? 2 0 6
  ? 2 4 6
  ? -2 4 6
}
WEST {
  ? -6 0 -2
  ? -6 4 -2
  ? -6 4 2
  ? -6 0 2
}
