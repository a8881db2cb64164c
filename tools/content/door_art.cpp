// The door of the caverns' door corridor: one wooden slab that fills the
// corridor, 4 units wide and high, its foot at the model's origin.
#include "tools/content/art.h"

void write_door(const std::string& dir)
{
    vrx_model m;
    vrx_object slab = vrx_box("door", {-2, 0, -0.2f}, {2, 4, 0.2f}, 1, false);
    slab.materials[0].texture = "WOOD";
    m.objects = {slab};
    m.root = {0, mat34_identity, {}};
    vrx_write_model(dir + "/DOOR.vrx", m);
}
