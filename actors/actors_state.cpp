// The characters' shared run-time state and its one reset.
#include "actors/actors_state.h"

#include "actors/attack.h"
#include "actors/fish.h"
#include "actors/playerfx.h"

actors_record actors_state;

void actors_reset()
{
    actors_state = actors_record{};
    attack_list_init();
    fishai_reset();
    playerfx_reset();
    inventory_init();
}
