# Portals of LOFT, relative to the room's origin.
DOWN {
  ? -2 0 -2
  ? 2 0 -2
  ? 2 0 2
  ? -2 0 2
}
