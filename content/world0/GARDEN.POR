# Portals of GARDEN, relative to the room's origin.
# The door to the hall with its window above (see HALL.POR).
SOUTH {
  ? -3 0 6
  ? 3 0 6
  ? 3 4 6
  ? 3 7 6
  ? -3 7 6
  ? -3 4 6
}
