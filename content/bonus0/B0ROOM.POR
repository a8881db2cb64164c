# The golden room has no portals.
