# Portals of DTHRONE, relative to the room's origin.
NORTH {
  ? -5.8 0 -9
  ? -3.2 0 -9
  ? -3.2 4 -9
  ? -5.8 4 -9
}
