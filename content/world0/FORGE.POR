# Portals of FORGE, relative to the room's origin.
SOUTH {
  ? -2 0 5
  ? 2 0 5
  ? 2 3 5
  ? -2 3 5
}
