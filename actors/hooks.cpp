// What the world reaches of the characters through its hook records.
#include "actors/hooks.h"

#include "actors/actors_state.h"
#include "actors/attack.h"
#include "actors/controller.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "actors/playerfx.h"
#include "world/camera.h"
#include "world/classes/pickup.h"
#include "world/game_hooks.h"
#include "world/world.h"

namespace {

// A request made while there is no current player is dropped, not stored for later.
void request_mode(int mode)
{
    if (world.current_player)
        motion_request_mode(&world.current_player->motion, mode);
}

int rope_end_stop() { return actors_state.rope_top_flag; }

void bumped() { actors_state.playerfx_rope_timer = 0; }

// The camera's view of a move kind: the phase durations of the released
// button, then the row's camera values (roll, two unused words, arc angle,
// arc radius, side, up and back offsets).
camera_move_kind camera_kind(const attack_move& row)
{
    // The empty initializer zeroes whatever is not filled in below. released[0] and the two unused
    // camera words are skipped, so the indexes into the row are not consecutive.
    camera_move_kind k{};
    k.phase_time[0] = row.released[1];
    k.phase_time[1] = row.released[2];
    k.roll = row.camera[0];
    k.arc_angle = row.camera[3];
    k.arc_radius = row.camera[4];
    k.offset[0] = row.camera[5];
    k.offset[1] = row.camera[6];
    k.offset[2] = row.camera[7];
    return k;
}

int camera_state(camera_player_state* out)
{
    player_object* p = world.current_player;
    // Returning 0 leaves the caller's record untouched, so its contents count only after a return
    // of 1.
    if (!p)
        return 0;
    *out = camera_player_state{};
    // These are addresses inside the live player object, not copies: they follow its later changes
    // and must not be kept beyond its lifetime. The numbers below are a snapshot taken at the
    // call.
    out->movement = &p->mover;
    out->phys = &p->mover.phys;
    out->orient = &p->orient;
    out->motion_mode = p->motion.current_mode;
    out->jump_timer = p->runner.float_timer;
    // Every mode other than MOTION_ROPE_OTHER reads the climbing turn, even off a rope, so the
    // value has meaning only together with motion_mode.
    out->rope_turn = out->motion_mode == MOTION_ROPE_OTHER ? p->motion.rope_hang.last_turn
                                                           : p->motion.rope_climb.last_turn;
    out->stun_angle = p->motion.stunned.wobble_angle;
    out->stun_time = p->motion.stunned.stun_timer;
    out->move_phase = actors_state.player_attack.phase;
    out->move_elapsed = actors_state.player_attack.timer;
    out->move_kind = actors_state.player_attack.kind;
    // The mask keeps the index at 0 or 1 whatever other bits the flag carries; a flag of 3 picks
    // entry 1.
    out->side_factor = attack_side_factor[actors_state.player_attack.side_flag & 1];
    // The kind is used directly as a row index, so it has to name a row of attack_table even when
    // no attack is running.
    out->kind = camera_kind(attack_table[actors_state.player_attack.kind]);
    return 1;
}

}  // namespace

void actors_install_hooks()
{
    // Designated initializers must follow the order in which the record declares its members, so a
    // new hook goes in at its declared place.
    world_install_game_hooks({.player_get_phys = player_get_phys,
                              .player_yaw = player_yaw,
                              .player_move_phase = player_move_phase,
                              .attack_update = attack_update,
                              .inventory_has_item = inventory_has_item,
                              .inventory_consume = inventory_consume,
                              .player_request_mode = request_mode,
                              .player_rope_end_stop = rope_end_stop,
                              .player_bumped = bumped,
                              .controller_create = controller_create});
    camera_hooks.player_state = camera_state;
}
