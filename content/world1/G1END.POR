# Portals of G1END, relative to the room's origin.
SOUTH {
  ? -2 0 6
  ? 2 0 6
  ? 2 4 6
  ? -2 4 6
}
