# Portals of GARDEN, relative to the room's origin.
SOUTH {
  ? -3 0 6
  ? 3 0 6
  ? 3 5 6
  ? -3 5 6
}
