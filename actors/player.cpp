// The player object: its record, creation from PLAYER.OAT, destruction,
// the attack tables, and what the level handling asks of it.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include "actors/player.h"

#include <cstring>

#include "actors/actors_state.h"
#include "actors/playerfx.h"
#include "core/oat.h"
#include "world/sound/sound_types.h"
#include "world/bodies/body.h"
#include "world/camera.h"
#include "world/objects/activation.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"
#include "world/world.h"

namespace {

constexpr float FOREVER = 1e37f;
constexpr float PLAYER_FRICTION = 1.3f;

}  // namespace

// Rows 0 to 3 answer the kick button and rows 4 to 6 the punch button. The order is shared with
// attack_anim_table, so a row added or moved here must be matched there.
const attack_move attack_table[ATTACK_KINDS] = {
    {{0, 0.075f, 0.258f}, {FOREVER, 0.3f, 0.258f}, ATTACK_BUTTON_KICK, 5, 19,
     {0, 0, 0, 0.55f, 0.35f, -0.05f, 0, 0}},
    {{0, 0.075f, 0.258f}, {FOREVER, 0.3f, 0.258f}, ATTACK_BUTTON_KICK, 5, 19,
     {0.3f, 0, 0, 0.55f, 0.35f, -0.1f, 0, 0}},
    {{0, 0.075f, 0.258f}, {FOREVER, 0.6f, 0.258f}, ATTACK_BUTTON_KICK, 5, 19,
     {0, 0, 0, 0.33f, 0.35f, -0.05f, 0, 0}},
    {{0, 0.075f, 0.258f}, {FOREVER, 0.6f, 0.258f}, ATTACK_BUTTON_KICK, 5, 19,
     {0, 0, 0, 0, 0, 0, 0.08f, 0}},
    {{0, 0.05f, 0.258f}, {FOREVER, 0.3f, 0.258f}, ATTACK_BUTTON_PUNCH, 5, 19,
     {0.1f, 0, 0, 0, 0, 0, 0, 0}},
    {{0, 0.05f, 0.258f}, {FOREVER, 0.6f, 0.258f}, ATTACK_BUTTON_PUNCH, 5, 19,
     {0.1f, 0, 0, 0, 0, -0.05f, 0, 0.05f}},
    {{0, 0.05f, 0.258f}, {FOREVER, 0.3f, 0.258f}, ATTACK_BUTTON_PUNCH, 5, 19,
     {0.3f, 0, 0, 0, 0, 0, 0, 0}},
};

const int attack_anim_table[ATTACK_KINDS][2] = {{8, 8}, {10, 11}, {9, 9}, {12, 12},
                                                {5, 5}, {6, 6},   {7, 8}};

const float attack_side_factor[2] = {-1.0f, 1.0f};

namespace {

// Default flags of the player's sounds, in player_sound order.
constexpr int sound_flags[PLAYER_SOUND_COUNT] = {
    SOUND_NON_POSITIONAL, SOUND_NON_POSITIONAL, SOUND_NON_POSITIONAL, SOUND_NON_POSITIONAL,
    SOUND_NON_POSITIONAL, SOUND_NON_POSITIONAL | SOUND_NO_RESTART,
    SOUND_NON_POSITIONAL | SOUND_OVERRIDE, SOUND_NON_POSITIONAL | SOUND_NO_RESTART,
    SOUND_NON_POSITIONAL | SOUND_NO_RESTART, SOUND_NO_RESTART, SOUND_NO_RESTART,
};
// Paired by index with sound_flags when player_init loads the sounds. A string left out would
// shift the later pairs and leave a null key at the end without a compile error.
constexpr const char* sound_keys[PLAYER_SOUND_COUNT] = {
    "PUNCH_SOUND", "KICK_SOUND", "PUNCH_IMPACT_SOUND", "BITE_IMPACT_SOUND", "KICK_IMPACT_SOUND",
    "HURT_SOUND", "GASP_SOUND", "DEFAULT_LEFT_FOOTSTEP_SOUND", "DEFAULT_RIGHT_FOOTSTEP_SOUND",
    "ROPE_CLIMB_SOUND1", "ROPE_CLIMB_SOUND2",
};

// The cast changes no address, so it holds only while base is the first member of player_object.
// The same goes for player_receive_op and player_destroy.
phys_object* player_phys_op(object_base* self)
{
    return &reinterpret_cast<player_object*>(self)->mover.phys;
}

void player_receive_op(object_base* self, void* item)
{
    player_receive(reinterpret_cast<player_object*>(self), static_cast<pickup_def*>(item));
}

// An entry may be null, so a caller has to test it before the call, as player_touch_others does
// with touched.
const object_ops player_ops = {
    .tick = player_tick,
    .draw = player_draw,
    .get_phys = player_phys_op,
    .get_body = nullptr,
    .find_contacts = nullptr,
    .touched = nullptr,
    .interact_with_player = nullptr,
    .receive = player_receive_op,
    .enabled_changed = nullptr,
    .for_each_child = nullptr,
    .message = player_message,
    .active_changed = nullptr,
};

// A body from the scope's BODY, or null when it is "NULL".
body* body_from(oat_scope* scope, const mat34& matrix)
{
    const char* model = oat_get_string(scope, "BODY", nullptr);
    if (std::strcmp(model, "NULL") == 0)
        return nullptr;
    auto* b = new body{};
    body_init(b, model, scope, {1, 1, 1}, matrix);
    return b;
}

// Null has two causes here: the key is absent, or its record names the model "NULL". Users of arms
// and stars must therefore allow for null.
body* optional_body(oat_scope* scope, const char* key, const mat34& matrix)
{
    if (oat_field_kind(scope, key) == OAT_NONE)
        return nullptr;
    return body_from(oat_need_record(scope, key), matrix);
}

// Takes the pointer by reference to clear it, so a second call does nothing. The contents are
// released by body_free before the body from body_from is deleted.
void free_body(body*& b)
{
    if (!b)
        return;
    body_free(b);
    delete b;
    b = nullptr;
}

}  // namespace

// Fills a record that is already allocated and leaves registration in the world to player_create.
// The scope is read down to the sounds and is released by the guard on return.
void player_init(player_object* player, const object_placement* placement)
{
    oat_scope scope;
    oat_init(&scope);
    const oat_scope_freed freed(&scope);
    oat_load(&scope, "PLAYER");
    object_base_init(&player->base, &scope, &player_ops);
    player->base.destroy = player_destroy;
    object_read_frame_tick(&player->base, &scope);

    // Only the position comes from the placement; its other fields are not read. The heading is
    // set afterwards by player_create.
    object_placement start{};
    start.position = placement->position;
    start.scale = {1, 1, 1};
    placement_matrix(&start.transform, &start);
    orient_init(&player->orient, &start, &scope);

    jump_params jumps;
    motion_default_jumps(&jumps);
    // A copy, so the changed first impulse affects the last jump set alone while the other two
    // keep the defaults.
    jump_params surface = jumps;
    surface.impulse[0] = 360.0f;
    motion_create(&player->motion, &jumps, 8 * PI, &jumps, 8 * PI, &surface, 18.849556f);
    player->input.get_input = player_read_input;
    motion_runner_init(&player->runner, &player->input, &player->motion.base);

    phys_params params;
    phys_params_read(&params, &scope);
    phys_init(&player->mover.phys, placement->position, vec3_zero, &player->orient, &params);
    player->mover.ctrl = &player->runner.base;
    player->mover.phys.surface_friction_factor = PLAYER_FRICTION;

    mat34 matrix;
    // Needs the position from phys_init and the orientation from orient_init, so it follows both.
    // The three bodies start from this one matrix.
    orient_to_matrix(&matrix, player->mover.phys.position, &player->orient);
    player->main_body = body_from(&scope, matrix);
    player->arms = optional_body(&scope, "ARMS", matrix);
    player->stars = optional_body(&scope, "STARS", matrix);

    message_init_target(&player->kick_message, oat_need_record(&scope, "KICK_MESSAGE"));
    for (int i = 0; i < PLAYER_SOUND_COUNT; ++i)
        player->sounds[i] = sound_from_record(&scope, sound_keys[i], sound_flags[i]);

    object_place(&player->base, player->mover.phys.position);
}

void player_create(const object_placement* placement, float start_yaw)
{
    const current_object_naming naming("Player Object", {});
    auto* player = static_cast<player_object*>(object_alloc_record(sizeof(player_object)));
    player_init(player, placement);
    world.current_player = player;
    list_append(&world.objects, player);
    player->base.owning_list = &world.objects;
    // Must come after player_init, whose orient_init sets up the orientation without start_yaw.
    player->orient.yaw.value = start_yaw;
    if (room* r = room_find(placement->position))
        world.camera_room = r;

    // The attack and dizzy state lives in actors_state, outside the player record, so a new player
    // would otherwise inherit it from the one before.
    actors_state.player_attack = player_attack_state{};
    actors_state.player_dizzy_timer = 0;
    actors_state.player_dizzy_flag = 0;

    // Copies the limits as player_init left them, so it cannot move above that call.
    actors_state.player_turn_limits = {player->orient.yaw.acceleration, player->orient.yaw.rate_limit,
                          player->orient.pitch.acceleration, player->orient.pitch.rate_limit};
    if (player->stars) {
        // The stars start hidden; only their visible bit is cleared, and the body stays allocated.
        player->stars->flags &= ~BODY_VISIBLE;
        ramp_set(&player->stars->depth_ramp, 1.0f);
    }
    player_respawn_reset();
}

void player_destroy(object_base* self)
{
    auto* player = reinterpret_cast<player_object*>(self);
    free_body(player->main_body);
    free_body(player->arms);
    free_body(player->stars);
    message_free(&player->kick_message);
    phys_free(&player->mover.phys);
    object_base_free(self);
    // Only the address is compared, so this works after the parts are freed. The test keeps a
    // newer current player registered when an older one is destroyed.
    if (world.current_player == player)
        world.current_player = nullptr;
}

phys_object* player_get_phys(player_object* player) { return &player->mover.phys; }

// Without a player this reports ground mode, so callers need no check of their own but cannot tell
// the two cases apart.
int player_motion_mode()
{
    return world.current_player ? int{world.current_player->motion.current_mode} : int{MOTION_GROUND};
}

room* player_room() { return world.current_player ? world.current_player->base.room : nullptr; }

float player_radius() { return world.current_player ? world.current_player->mover.phys.radius : 0.0f; }

float player_yaw(player_object* player) { return player->orient.yaw.value; }

int player_move_phase() { return actors_state.player_attack.phase; }

// The room is taken as given and not looked up from the position, so the caller must pass a
// matching pair. Pitch is not set here, and without a player the call does nothing.
void player_place(room* r, const vec3& position, float heading)
{
    player_object* player = world.current_player;
    if (!player)
        return;
    player->mover.phys.position = position;
    player->mover.phys.room = r;
    phys_reset(&player->mover.phys);
    player->orient.yaw.value = heading;
    object_place(&player->base, position);
}

void player_life_reset()
{
    player_stars_off();
    player_respawn_reset();
    playerfx_reset_respawn();
}

// Offers the player to each active object that has a touched handler, with no distance test here,
// so the handler itself must decide whether there is contact.
void player_touch_others()
{
    player_object* player = world.current_player;
    if (!player || !(player->mover.phys.flags & COLLIDE_WITH_OBJ))
        return;
    // The count is read again on each round, so the loop follows a list that a handler makes
    // shorter or longer.
    for (int i = 0; i < active_objects.active_count; ++i) {
        object_base* other = active_objects.active[i];
        if (other && other != &player->base && other->ops->touched)
            other->ops->touched(other, &player->mover.phys, &player->base);
    }
}

// Silent when there is no player, since the sounds belong to the player record.
void player_hurt_sound()
{
    if (world.current_player)
        sound_play(world.current_player->sounds[HURT_SOUND]);
}

void player_gasp_sound()
{
    if (world.current_player)
        sound_play(world.current_player->sounds[GASP_SOUND]);
}
