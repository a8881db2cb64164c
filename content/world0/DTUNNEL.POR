# Portals of DTUNNEL, relative to the room's origin.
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
SOUTH {
  ? -4.8 0 2
  ? -2.2 0 2
  ? -2.2 4 2
  ? -4.8 4 2
}
