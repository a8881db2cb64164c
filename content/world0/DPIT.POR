# Portals of DPIT, relative to the room's origin.
EAST {
  ? 3.5 1.5 -2
  ? 3.5 5.5 -2
  ? 3.5 5.5 2
  ? 3.5 1.5 2
}
