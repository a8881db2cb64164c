# Portals of SSHRINE, relative to the room's origin.
EAST {
  ? 6 0 -2
  ? 6 4 -2
  ? 6 4 2
  ? 6 0 2
}
