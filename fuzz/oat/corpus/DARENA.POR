# Portals of DARENA, relative to the room's origin.
WEST {
  ? -10 0 0
  ? -10 3.5 0
  ? -10 3.5 3
  ? -10 0 3
}
