# Portals of W1LAKE, relative to the room's origin: the door to the
# gate lies south of the lake's middle.
WEST {
  ? -8 0 -4
  ? -8 4 -4
  ? -8 4 0
  ? -8 0 0
}
