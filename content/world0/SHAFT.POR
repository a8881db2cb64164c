# Portals of SHAFT, relative to the room's origin.
WEST {
  ? -4 0 -2
  ? -4 4 -2
  ? -4 4 2
  ? -4 0 2
}
UP {
  ? -2 24 -2
  ? 2 24 -2
  ? 2 24 2
  ? -2 24 2
}
