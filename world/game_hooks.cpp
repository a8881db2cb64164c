// The world's hooks into the characters and the shell: the defaults that
// answer when nobody installed an entry, and the player queries through them.
#include "world/game_hooks.h"

#include "world/physics/controller_record.h"
#include "core/memory.h"
#include "world/world.h"

namespace {

phys_object* no_phys(player_object*) { return nullptr; }
float no_yaw(player_object*) { return 0.0f; }
int no_move_phase() { return 0; }
void no_attack(float) {}
int no_items(int, int) { return 0; }
void no_consume(int) {}
void no_movie(const char*) {}
void no_mode(int) {}
int no_end_stop() { return 0; }
void no_bump() {}
// Allocated anew for each call, since the caller owns the result and frees it with mem_free; a
// shared static record would not survive that. The zeroed memory leaves its operations empty.
controller* no_controller(oat_scope*) { return static_cast<controller*>(mem_calloc(1, sizeof(controller))); }

// A null entry keeps what is there, which lets the characters and the shell install their parts
// separately, in either order.
template <typename Fn> void install(Fn& entry, Fn given)
{
    if (given)
        entry = given;
}

constexpr world_game_hooks defaults = {
    .player_get_phys = no_phys,
    .player_yaw = no_yaw,
    .player_move_phase = no_move_phase,
    .attack_update = no_attack,
    .inventory_has_item = no_items,
    .inventory_consume = no_consume,
    .player_request_mode = no_mode,
    .player_rope_end_stop = no_end_stop,
    .player_bumped = no_bump,
    .controller_create = no_controller,
    .cutscene_play = no_movie,
};

}  // namespace

// Initialised from a constant, so the defaults are in place before any start-up code runs.
world_game_hooks world_game = defaults;

void world_install_game_hooks(const world_game_hooks& hooks)
{
    world_game_hooks& w = world_game;
    install(w.player_get_phys, hooks.player_get_phys);
    install(w.player_yaw, hooks.player_yaw);
    install(w.player_move_phase, hooks.player_move_phase);
    install(w.attack_update, hooks.attack_update);
    install(w.inventory_has_item, hooks.inventory_has_item);
    install(w.inventory_consume, hooks.inventory_consume);
    install(w.player_request_mode, hooks.player_request_mode);
    install(w.player_rope_end_stop, hooks.player_rope_end_stop);
    install(w.player_bumped, hooks.player_bumped);
    install(w.controller_create, hooks.controller_create);
    install(w.cutscene_play, hooks.cutscene_play);
}

void world_reset_game_hooks() { world_game = defaults; }

object_base* world_player_object()
{
    return world.current_player ? player_as_object(world.current_player) : nullptr;
}

phys_object* world_player_phys()
{
    return world.current_player ? world_game.player_get_phys(world.current_player) : nullptr;
}
