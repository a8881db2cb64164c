// The player's drawing, pickups, messages, dizzy stars, energy and
// respawn reset.
#include <algorithm>
#include <cstdio>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "actors/playerfx.h"
#include "core/keywords.h"
#include "core/oat.h"
#include "graphics/models/model.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "world/bodies/body.h"
#include "world/classes/pickup.h"
#include "world/draw_frame.h"
#include "world/level_state.h"
#include "world/world.h"

namespace {

// The countdown starts here, and player_stars_update starts closing the stars at 1.0 left, so they
// run for one second before that.
constexpr float STARS_TIME = 2.0f;

// The word for treasures in the game's languages.
const char* treasure_word() { return platform_common.game_language == 1 ? "JUWELEN" : "TREASURES"; }

// Only advances and places the body. The drawing waits for the second loop in player_draw, after
// all three bodies share the new matrix.
void draw_body(body* b, const mat34& matrix)
{
    if (!b)
        return;
    body_update(b, world.frame_dt, matrix);
}

}  // namespace

void player_draw(object_base* self)
{
    auto* player = reinterpret_cast<player_object*>(self);
    mat34 matrix;
    orient_to_matrix(&matrix, player->mover.phys.position, &player->orient);
    // This must come before the body updates, because it picks the animations and rates they then
    // advance. It is limited to the current player since playerfx keeps one shared state.
    if (player == world.current_player)
        playerfx_update(player, world.frame_dt);
    draw_body(player->main_body, matrix);
    draw_body(player->arms, matrix);
    draw_body(player->stars, matrix);
    for (body* b : {player->main_body, player->arms, player->stars})
        if (b)
            body_draw(b);
}

int player_receive(player_object*, pickup_def* item)
{
    level_values& live = level_state.live;
    // Refusal comes before any change, so a refused item gives no points or treasure either. Items
    // with zero health are taken even at full health.
    if (item->health != 0 && live.health >= 1.0f)
        return 0;
    // Capped at full: 0.9 plus 0.25 gives 1.0.
    live.health = std::min(1.0f, live.health + item->health);
    level_score_add(item->points);
    if (item->owner && item->owner->is_treasure) {
        live.treasures_found += 1;
        // Equality, not >=, so the message appears only on the pickup that completes the set.
        if (live.treasures_found == level_state.treasures_total) {
            char text[48];
            std::snprintf(text, sizeof text, "100%% %s!", treasure_word());
            world_show_text(text, 2.0f);
        }
    }
    inventory_pickup(item);
    return 1;
}

void player_message(object_base* self, const object_message* message)
{
    if (message->kind != TARGET_CONTROLLER)
        return;
    // Other controller messages are ignored. This one ends in the same stun request as a hard
    // landing.
    if (enum_lookup_field(Controller_Message_Type, message->params, "CONTENTS", "Controller_Message_Type") ==
        GET_DIZZY)
        motion_request_mode(&reinterpret_cast<player_object*>(self)->motion, MOTION_STUNNED);
}

// Calling this while the stars are already showing restarts the full countdown.
void player_stars_on()
{
    body* stars = world.current_player ? world.current_player->stars : nullptr;
    if (!stars)
        return;
    actors_state.player_dizzy_flag = 1;
    stars->flags |= BODY_VISIBLE | BODY_BULGE;
    actors_state.player_dizzy_timer = STARS_TIME;
    ramp_to(&stars->depth_ramp, static_cast<float>(model_hierarchy_depth(stars->instance)), 0.6f);
}

void player_stars_update(float dt)
{
    body* stars = world.current_player ? world.current_player->stars : nullptr;
    if (!stars || actors_state.player_dizzy_timer <= 0)
        return;
    const float before = actors_state.player_dizzy_timer;
    actors_state.player_dizzy_timer -= dt;
    // Comparing the time before and after the step catches the crossing once, whatever the step
    // size: 1.01 with a dt of 0.02 becomes 0.99 and triggers it.
    if (before > 1.0f && actors_state.player_dizzy_timer <= 1.0f) {
        ramp_to(&stars->depth_ramp, -2.0f, 2.0f);
        stars->flags &= ~BODY_BULGE;
    }
    if (actors_state.player_dizzy_timer < 0) {
        actors_state.player_dizzy_flag = 0;
        actors_state.player_dizzy_timer = 0;
        stars->flags &= ~BODY_VISIBLE;
        ramp_set(&stars->depth_ramp, 1.0f);
    }
}

void player_stars_off()
{
    // The shared state is cleared before the body is looked up, so it is reset even when there is
    // no player or no STARS body.
    actors_state.player_dizzy_flag = 0;
    actors_state.player_dizzy_timer = 0;
    body* stars = world.current_player ? world.current_player->stars : nullptr;
    if (!stars)
        return;
    stars->flags &= ~BODY_VISIBLE;
    ramp_set(&stars->depth_ramp, 1.0f);
}

// Clears only the timer and flag. Unlike player_stars_off it leaves the body's visibility and
// depth ramp alone.
void player_stars_reset()
{
    actors_state.player_dizzy_flag = 0;
    actors_state.player_dizzy_timer = 0;
}

void player_respawn_reset()
{
    actors_state.rope_top_flag = 0;
    // With the last button states cleared, a button still held after the respawn counts as a new
    // press.
    actors_state.player_attack.last_punch = 0;
    actors_state.player_attack.last_kick = 0;
    actors_state.player_attack.phase = 0;
    actors_state.player_attack.timer = 0;
    actors_state.swim_stroke_time = 666.0f;
    // Far above the 0.4 limit in playerfx_update, so no swim burst shows after a respawn.
    actors_state.swim_burst_time = 666.0f;
    if (!world.current_player)
        return;
    orient_frame& o = world.current_player->orient;
    o.yaw.acceleration = actors_state.player_turn_limits.yaw_dampening;
    o.yaw.rate_limit = actors_state.player_turn_limits.yaw_max_rate;
    o.pitch.acceleration = actors_state.player_turn_limits.pitch_dampening;
    o.pitch.rate_limit = actors_state.player_turn_limits.pitch_max_rate;
}

int energy_spend(float amount)
{
    level_values& live = level_state.live;
    // This happens even when the energy then proves too low and 0 is returned.
    if (live.weapon_timer == 0) {
        live.weapon_timer = 0.001f;
        live.weapon_mode = 1;
    }
    if (live.energy < amount)
        return 0;
    live.energy -= amount;
    return 1;
}
