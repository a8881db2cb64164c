# Portals of W1SHAFT, relative to the room's origin.
EAST {
  ? 4 0 -2
  ? 4 4 -2
  ? 4 4 2
  ? 4 0 2
}
