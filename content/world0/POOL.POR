# Portals of POOL, relative to the room's origin.
NORTH {
  ? -2 0 -8
  ? 2 0 -8
  ? 2 4 -8
  ? -2 4 -8
}
