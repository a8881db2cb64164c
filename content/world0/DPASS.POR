# Portals of DPASS, relative to the room's origin.
NORTH {
  ? -1.3 0 -8
  ? 1.3 0 -8
  ? 1.3 4 -8
  ? -1.3 4 -8
}
EAST {
  ? 1.5 0 2
  ? 1.5 3.5 2
  ? 1.5 3.5 5
  ? 1.5 0 5
}
SOUTH {
  ? -1.3 0 8
  ? 1.3 0 8
  ? 1.3 4 8
  ? -1.3 4 8
}
