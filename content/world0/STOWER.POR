# Portals of STOWER, relative to the room's origin.
SOUTH {
  ? -3 0 8
  ? 3 0 8
  ? 3 5 8
  ? -3 5 8
}
