// The bat: lurking along its marker objects, attacks with bites, the
// retreat home, backtracking along the attack trail, hits and death.
#include "actors/bat2.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "actors/brains.h"
#include "actors/creature_turn.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/actions/action.h"
#include "world/actions/object_id.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/objects/object.h"
#include "world/level_state.h"
#include "world/objects/object_naming.h"
#include "world/physics/phys_object.h"
#include "world/world.h"

namespace {

// Flies the bat as a state machine. batai_tick refreshes the touch flags and hands the step to the
// routine for the current state; the flying states set a goal and an acceleration limit, and steer
// turns those into force and facing. An _ENTRY state lasts one tick and does the one-time set-up,
// so setting BAT2_LURK directly skips the lurk messages and lets the running animation go on until
// the mode reads 1. A state change takes effect on the next tick. batai_message only records a
// blow, and the harm is taken later in hit.
constexpr float MAX_PITCH = 0.7853982f;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ':'; }

// `where` names the list's line in the refusals.
void read_follow_list(bat2* b, const char* text, const std::string& where)
{
    // Nothing after a refusal guards against the bad value, so this code depends on refuse_where
    // not returning.
    const auto refuse = [&where](const std::string& message) { refuse_where(message, where); };
    if (!text)
        refuse("batai: FOLLOW_TARGET_LIST is NULL");
    const char* s = text;
    while (*s) {
        while (*s && is_separator(*s))
            ++s;
        // Separators at the end of the text lead here; without this check they would add an empty
        // name.
        if (!*s)
            break;
        const char* end = s;
        while (*end && !is_separator(*end))
            ++end;
        size_t len = static_cast<size_t>(end - s);
        if (b->follow_count == MAX_FOLLOW_TARGETS)
            refuse("batai: FOLLOW_TARGET_LIST has more than " + std::to_string(MAX_FOLLOW_TARGETS) +
                   " names");
        // The length must stay below OBJECT_ID_LEN to leave room for the closing zero.
        if (len >= OBJECT_ID_LEN)
            refuse("batai: FOLLOW_TARGET_LIST name longer than " + std::to_string(OBJECT_ID_LEN - 1) +
                   " characters");
        std::memcpy(b->follow_names[b->follow_count], s, len);
        b->follow_names[b->follow_count][len] = 0;
        ++b->follow_count;
        s = end;
    }
    // At least one name is guaranteed from here on. change_target takes a remainder by
    // follow_count and lurk indexes the names without checking again.
    if (b->follow_count == 0)
        refuse("batai: FOLLOW_TARGET_LIST is NULL");
}

void clear_mode() { creature_set_mode(0); }

// Squared distance to the player; far away without one.
float player_dist_sq(const bat2* b)
{
    const phys_object* player = world_player_phys();
    return player ? vlength_sq(vsub(player->position, b->body->position)) : 1e37f;
}

void steer(bat2* b, controller_output* out, float dt)
{
    phys_object* body = b->body;
    vec3 d = vsub(b->goal, body->position);
    float d2 = vlength_sq(d);
    // Within 0.01 units of the goal there is no force and no turn, which also keeps the divisions
    // below away from zero.
    if (d2 <= 0.0001f)
        return;
    float dist = std::sqrt(d2);
    // Divided by the squared distance, so w points at the goal with length 1 / dist and is not a
    // unit vector. Both the force and the heading below depend on that length.
    vec3 w = vscale(d, 1.0f / d2);
    const vec3& v = body->velocity;
    float speed = vec3_length(v);
    float factor = 1.0f;
    if (speed > 0.2f && vdot(vscale(v, 1.0f / speed), w) < 0)
        factor = 0.6f;
    // The later product with w divides by dist again. With a multiplier of 2.5 and a limit of 25,
    // a goal 4 units off gives a = 10 and an acceleration of 2.5; at 20 units a is held to 25 and
    // the acceleration is 1.25.
    float a = std::fmin(factor * b->accel_multiplier * dist, b->accel_limit);
    vec3 f = vscale(w, a * body->mass);
    float fx = brain_random();
    float fy = brain_random();
    float fz = brain_random();
    // Each axis is scaled by its own random factor, so the force wavers in direction as well as
    // size. A draw of 0.25 gives 0.95.
    out->force = {f.x * (0.9f + 0.2f * fx), f.y * (0.9f + 0.2f * fy), f.z * (0.9f + 0.2f * fz)};

    orient_frame* o = body->orient;
    // The flight direction has length 1 and the goal's pull 1 / dist, so the bat faces mostly
    // where it flies when far off and turns to the goal when close. Below a speed of 0.01 the goal
    // alone decides, as dividing by speed would be unreliable.
    vec3 heading = vlength_sq(v) < 0.0001f ? w : vadd(vscale(v, 1.0f / speed), w);
    vec3 side;
    vec3 forward;
    orient_get_axes(nullptr, &forward, &side, o, 0);
    float hs = vdot(heading, side);
    float hf = vdot(heading, forward);
    // The signed angle lies between -pi and pi, so the bat turns the shorter way. A heading
    // straight up or down has no yaw, and the bat then keeps the one it has.
    float yaw_error = std::fabs(hs) < 0.0001f && std::fabs(hf) < 0.0001f ? 0 : std::atan2(hs, hf);
    vec3 up_p;
    vec3 forward_p;
    orient_get_axes(&up_p, &forward_p, nullptr, o, 1);
    float hu = vdot(heading, up_p);
    // Taking the absolute value keeps the pitch error within a quarter turn. A goal behind the bat
    // is reached by yawing round, not by pitching over.
    float hfp = std::fabs(vdot(heading, forward_p));
    float pitch_error = std::fabs(hu) < 0.0001f && hfp < 0.0001f ? 0 : std::atan2(hu, hfp);
    auto sign = [](float x) { return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f); };
    // The step is capped by the error itself, so the turn cannot overshoot. At 100 degrees a
    // second and a dt of 0.01 s it is at most 1 degree.
    b->yaw += sign(yaw_error) * std::fmin(b->yaw_rate * DEGREE * dt, std::fabs(yaw_error));
    b->pitch += sign(pitch_error) * std::fmin(b->pitch_rate * DEGREE * dt, std::fabs(pitch_error));
    // The nose stays within 45 degrees of level, whatever the goal's height.
    b->pitch = std::fmax(-MAX_PITCH, std::fmin(MAX_PITCH, b->pitch));
    // b->yaw and b->pitch keep their signed running values, and only the frame's copies are
    // wrapped. A pitch of -0.1 is stored there as about 6.18.
    o->yaw.value = fmod_positive(b->yaw, TWO_PI);
    o->pitch.value = fmod_positive(b->pitch, TWO_PI);
}

struct goal_search {
    vec3* goal;
};

// Each call overwrites the goal: if several objects share the id the last one visited stands, and
// if there is none the goal keeps its old value.
void take_position(object_base* object, void* data)
{
    *static_cast<goal_search*>(data)->goal = object->position;
}

void change_target(bat2* b)
{
    switch (b->change_type) {
    case BAT2_IN_ORDER: b->follow_index = (b->follow_index + 1) % b->follow_count; break;
    case BAT2_RANDOM: b->follow_index = random_int(b->follow_count); break;
    case BAT2_RANDOM_NON_REPEAT:
        // With a single name the loop below could never find a different index and would not end.
        if (b->follow_count > 1) {
            int next = b->follow_index;
            while (next == b->follow_index)
                next = random_int(b->follow_count);
            b->follow_index = next;
        }
        break;
    default: break;
    }
}

void lurk(bat2* b, controller_output* out, float dt)
{
    // This is the distance to the goal left by an earlier tick. On the first tick that goal is the
    // bat's own position, so the marker changes at once, and an in-order list of three starts with
    // its second name.
    float dist = vec3_length(vsub(b->goal, b->body->position));
    if (b->state == BAT2_LURK_ENTRY) {
        b->state = BAT2_LURK;
        clear_mode();
        anim_messages_send_one(&b->lurk_msgs);
    }
    // Mode 1 asks for the messages again. It is cleared before sending, so one such signal causes
    // one repeat.
    if (creature_mode() == 1) {
        clear_mode();
        anim_messages_send_one(&b->lurk_msgs);
    }
    if (b->is_deadly) {
        count_down(&b->attack_cooldown, dt);
        // The test for exactly 0 relies on count_down stopping there. The bat still steers to its
        // marker on this step and attacks from the next.
        if (player_dist_sq(b) <= b->start_attack_sq && b->attack_cooldown == 0)
            b->state = BAT2_ATTACK_ENTRY;
    }
    if (dist < 0.5f) {
        b->change_timer = b->change_interval;
        change_target(b);
    } else if (count_down(&b->change_timer, dt)) {
        b->change_timer = b->change_interval;
        float r = brain_random();
        // A draw equal to the chance also changes the marker. At 0.25, a draw of 0.2 changes it
        // and 0.3 keeps it until the next interval.
        if (!(r > b->change_chance))
            change_target(b);
    }
    goal_search search{&b->goal};
    objects_with_id(b->follow_names[b->follow_index], take_position, &search);
    b->accel_limit = b->lurk_accel_limit;
    steer(b, out, dt);
}

// Contact has to last more than two seconds without a break. One step free of contact clears
// stuck, and the next touch starts the time from zero.
void stuck_check(bat2* b, float dt)
{
    if (b->touching) {
        if (b->stuck) {
            b->stuck_time += dt;
            if (b->stuck_time > 2.0f)
                b->state = BAT2_BACKTRACK_ENTRY;
        } else {
            b->stuck = 1;
            b->stuck_time = 0;
        }
    } else {
        b->stuck = 0;
    }
}

// trail_write is the next free slot, so the newest point lies one before it, wrapping from 0 to
// the last slot. It means something only while trail_count is above 0.
int newest_slot(const bat2* b) { return b->trail_write == 0 ? BAT_TRAIL_SLOTS - 1 : b->trail_write - 1; }

void attack_player(bat2* b, controller_output* out, float dt)
{
    phys_object* body = b->body;
    if (b->state == BAT2_ATTACK_ENTRY) {
        b->state = BAT2_ATTACK;
        b->bite_timer = 0;
        b->bites_left = random_int(6) + 2;
        // The count and the write slot are reset together, because backtrack finds the oldest
        // point from their difference.
        b->trail_count = 0;
        b->trail_write = 0;
        b->trail_timer = 0.1f;
        b->stuck = 0;
        clear_mode();
        anim_messages_send_one(&b->attack_msgs);
    }
    if (creature_mode() == 1) {
        clear_mode();
        anim_messages_send_one(&b->attack_msgs);
    }
    if (count_down(&b->trail_timer, dt)) {
        b->trail_timer = 0.1f;
        // A point is kept only about 0.87 units or more from the last one. Recording stops at 63
        // points, so a long attack keeps its beginning, the part that leads back to where it
        // started.
        if (b->trail_count < BAT_TRAIL_SLOTS - 1 &&
            (b->trail_count == 0 || vlength_sq(vsub(b->trail[newest_slot(b)], body->position)) >= 0.75f)) {
            b->trail[b->trail_write] = body->position;
            b->trail_write = (b->trail_write + 1) % BAT_TRAIL_SLOTS;
            b->trail_count += 1;
        }
    }
    // The bat's own distance from home ends the attack, not the player's. The rest of the step
    // still runs, so stuck_check or a last bite below may replace the state or the cooldown set
    // here.
    if (vlength_sq(vsub(body->position, b->home)) >= b->end_attack_sq) {
        b->state = BAT2_RETREAT_ENTRY;
        float r = brain_random();
        b->attack_cooldown = 3.0f + 4.0f * r;
    }
    stuck_check(b, dt);
    count_down(&b->bite_timer, dt);
    const phys_object* player = world_player_phys();
    if (player && b->touched_player && b->bite_timer == 0) {
        vec3 to_player = vsub(player->position, body->position);
        vec3_normalize(to_player);
        // A bite needs the player touched, the timer run out and the bat facing within 20 degrees.
        // If the bat faces away nothing is spent, and it can bite as soon as it has turned.
        if (std::fabs(orient_yaw_to(body->orient, to_player)) <= 0.349066f) {
            clear_mode();
            anim_messages_send_one(&b->bite_msgs);
            level_state.live.health -= b->health_penalty;
            float r = brain_random();
            b->bite_timer = 0.75f + 0.75f * r;
            if (--b->bites_left == 0) {
                b->state = BAT2_RETREAT_ENTRY;
                float rc = brain_random();
                b->attack_cooldown = 4.0f + 3.0f * rc;
            }
        }
    }
    if (b->jitter_timer <= 0) {
        float rt = brain_random();
        b->jitter_timer = 1.0f + rt;
        float rx = brain_random();
        b->jitter_x = -0.3f + 0.6f * rx;
        float rz = brain_random();
        b->jitter_z = -0.3f + 0.6f * rz;
    }
    count_down(&b->jitter_timer, dt);
    if (player && player->orient) {
        vec3 forward;
        orient_get_axes(nullptr, &forward, nullptr, player->orient, 1);
        // The bat aims half a unit in front of the player, shifted by up to about 0.3 sideways and
        // by swoop in height. Without a player the goal stays where it last was.
        b->goal = vadd(vadd(player->position, vscale(forward, 0.5f)), {b->jitter_x, b->swoop, b->jitter_z});
    }
    b->accel_limit = b->attack_accel_limit;
    steer(b, out, dt);
}

void retreat(bat2* b, controller_output* out, float dt)
{
    if (b->state == BAT2_RETREAT_ENTRY) {
        b->state = BAT2_RETREAT;
        b->stuck = 0;
        clear_mode();
        anim_messages_send_one(&b->retreat_msgs);
    }
    if (creature_mode() == 1) {
        clear_mode();
        anim_messages_send_one(&b->retreat_msgs);
    }
    // Being near home is not enough while something is touched; the bat goes on retreating, and
    // stuck_check may then send it along the trail.
    if (vlength_sq(vsub(b->body->position, b->home)) <= b->end_retreat_sq && !b->touching) {
        b->state = BAT2_LURK;
        float r = brain_random();
        b->attack_cooldown = 4.0f + 3.0f * r;
    }
    stuck_check(b, dt);
    b->goal = b->home;
    b->accel_limit = b->lurk_accel_limit;
    steer(b, out, dt);
}

void backtrack(bat2* b, controller_output* out, float dt)
{
    const vec3& p = b->body->position;
    if (b->state == BAT2_BACKTRACK_ENTRY) {
        b->state = BAT2_BACKTRACK;
        // Nothing recorded in this attack: straight back to lurking.
        if (b->trail_count == 0) {
            b->state = BAT2_LURK;
            return;
        }
        // The oldest slot is write minus count, wrapped when negative: write 5 and count 5 give
        // slot 0.
        b->trail_oldest = b->trail_write - b->trail_count;
        if (b->trail_oldest < 0)
            b->trail_oldest += BAT_TRAIL_SLOTS;
        int newest = newest_slot(b);
        b->trail_cursor = newest;
        int slot = newest;
        // Searches from newest to oldest for a recorded point within about 1.41 units and starts
        // from there. If none is that near, it starts from the newest.
        for (int i = 0; i < b->trail_count; ++i) {
            if (vlength_sq(vsub(b->trail[slot], p)) <= 2.0f) {
                b->trail_cursor = slot;
                break;
            }
            slot = slot == 0 ? BAT_TRAIL_SLOTS - 1 : slot - 1;
        }
    }
    if (vlength_sq(vsub(p, b->home)) <= b->end_retreat_sq) {
        b->state = BAT2_LURK;
        float r = brain_random();
        b->attack_cooldown = 5.0f + 5.0f * r;
    }
    b->goal = b->trail[b->trail_cursor];
    // The cursor moves on for the next tick, while this step still steers to the point just
    // reached. Reaching the oldest point ends the backtrack.
    if (vlength_sq(vsub(b->goal, p)) < 0.5f) {
        if (b->trail_cursor == b->trail_oldest)
            b->state = BAT2_LURK;
        b->trail_cursor = b->trail_cursor == 0 ? BAT_TRAIL_SLOTS - 1 : b->trail_cursor - 1;
    }
    b->accel_limit = b->lurk_accel_limit;
    steer(b, out, dt);
}

void hit(bat2* b)
{
    if (b->state == BAT2_HIT_ENTRY) {
        b->state = BAT2_HIT;
        b->attack_cooldown = 0;
        // Picks the highest threshold that the blow reaches. Thresholds of 0.3 and 0.6 with a
        // strength of 0.5 choose the first, and on a tie the later entry wins. If none is reached
        // no messages are sent and the mode is left as it was.
        float best = 0;
        int chosen = -1;
        for (int i = 0; i < b->hit_count; ++i) {
            if (b->hit_strength >= b->hit_thresholds[i] && b->hit_thresholds[i] >= best) {
                chosen = i;
                best = b->hit_thresholds[i];
            }
        }
        if (chosen >= 0) {
            clear_mode();
            anim_messages_send_one(&b->hit_msgs[chosen]);
        }
    }
    // Harm is taken when the mode reads 1, not when the blow arrives. A new blow before then
    // overwrites hit_strength, so only the later one counts. Until then the bat gives no steering
    // force.
    if (creature_mode() == 1) {
        if (b->immortal) {
            b->state = BAT2_LURK_ENTRY;
        } else {
            b->health -= b->hit_strength;
            b->state = b->health <= 0 ? BAT2_DIE : BAT2_LURK_ENTRY;
        }
    }
}

}  // namespace

controller* batai_create(oat_scope* scope)
{
    // No constructor runs, so every field has to be valid as zero bytes. Null pointers and zero
    // timers stand until the first tick fills them.
    auto* b = static_cast<bat2*>(mem_calloc(1, sizeof(bat2)));
    b->base.destroy = batai_destroy;
    b->base.tick = batai_tick;
    b->base.message = batai_message;
    b->first_tick = 1;
    float start_attack = oat_get_real(scope, "START_ATTACK_DIST", 10.0f);
    float end_attack = oat_get_real(scope, "END_ATTACK_DIST", 15.0f);
    float end_retreat = oat_get_real(scope, "END_RETREAT_DIST", 5.0f);
    b->yaw_rate = oat_get_real(scope, "YAW_VELOCITY", 100.0f);
    b->pitch_rate = oat_get_real(scope, "PITCH_VELOCITY", 100.0f);
    b->swoop = oat_get_real(scope, "SWOOP_DOWN_WHEN_ATTACKING", 0.0f);
    b->start_attack_sq = start_attack * start_attack;
    b->end_attack_sq = end_attack * end_attack;
    b->end_retreat_sq = end_retreat * end_retreat;

    float interval = oat_get_real(scope, "CHANGE_INTERVAL", 3.0f);
    if (interval < 0.01f)
        interval = 0.01f;
    float r = brain_random();
    // The random part keeps bats with the same setting from changing markers in step. An interval
    // of 3 with a draw of 0.5 becomes 3.2.
    b->change_interval = interval + 0.1f + 0.2f * r;
    b->change_chance = oat_get_real(scope, "CHANGE_INTERVAL_PERCENT", 1.0f);
    const char* change = oat_get_string(scope, "FOLLOW_CHANGE_TYPE", "");
    // A missing or unknown word falls back to BAT2_IN_ORDER.
    b->change_type = std::strcmp(change, "RANDOM") == 0              ? BAT2_RANDOM
                     : std::strcmp(change, "RANDOM_NON_REPEAT") == 0 ? BAT2_RANDOM_NON_REPEAT
                                                                     : BAT2_IN_ORDER;
    read_follow_list(b,
                     oat_field_kind(scope, "FOLLOW_TARGET_LIST") == OAT_NONE
                         ? nullptr
                         : oat_get_string(scope, "FOLLOW_TARGET_LIST", nullptr),
                     field_where(scope, "FOLLOW_TARGET_LIST"));

    b->health_penalty = oat_get_real(scope, "HEALTH_PENALTY", 0.07f);
    b->lurk_accel_limit = oat_get_real(scope, "MAX_LURK_ACCEL", 25.0f);
    b->attack_accel_limit = oat_get_real(scope, "MAX_ATTACK_ACCEL", 30.0f);
    b->accel_multiplier = oat_get_real(scope, "ACCEL_MULTIPLIER", 2.5f);
    b->is_deadly = oat_get_bool(scope, "IS_DEADLY", 1);

    oat_scope* messages = oat_need_record(scope, "BAT_MESSAGE_LIST");
    anim_messages_read(&b->lurk_msgs, messages, "LURK_MESSAGES");
    anim_messages_read(&b->attack_msgs, messages, "ATTACK_MESSAGES");
    anim_messages_read(&b->retreat_msgs, messages, "RETREAT_MESSAGES");
    anim_messages_read(&b->bite_msgs, messages, "BITE_MESSAGES");

    oat_list* predeath = oat_get_list(scope, "PREDEATH_ACTIONS");
    b->predeath = predeath && predeath->count > 0 ? action_list_create(predeath) : nullptr;

    float init_health = oat_get_real(scope, "INIT_HEALTH", 4.0f);
    b->health = init_health;
    // A starting health of zero or less means the bat cannot be killed, not that it starts dead.
    b->immortal = init_health <= 0;
    b->die_time = oat_get_real(scope, "DIE_TIME", 0.00001f);

    // Cut toward zero; a negative count counts as none.
    float hit_anims = oat_get_real(messages, "NUM_HIT_ANIMS", 0);
    // Converting a float too large for int32 is undefined, so it is capped first. The cap is still
    // far above MAX_HIT_ANIMS, so such a count is refused below.
    b->hit_count = hit_anims > 0 ? static_cast<int32_t>(std::fmin(hit_anims, 1e6f)) : 0;
    if (b->hit_count > MAX_HIT_ANIMS)
        refuse_where("landai: Increase MAX_HIT_ANIMS!\n", field_where(messages, "NUM_HIT_ANIMS"));
    for (int i = 0; i < b->hit_count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "HIT%i_MESSAGES", i);
        anim_messages_read(&b->hit_msgs[i], messages, key);
        if (b->hit_msgs[i].count == 0) {
            // Named with the NUM_HIT_ANIMS line that asks for it.
            const std::string message = "landai: Hit anim " + std::to_string(i) + " is missing!\n";
            refuse_where(message, field_where(messages, "NUM_HIT_ANIMS"));
        }
        std::snprintf(key, sizeof key, "HIT%i_THRESHOLD", i);
        b->hit_thresholds[i] = oat_get_real(messages, key, 0.5f);
    }
    return &b->base;
}

void batai_destroy(controller* self)
{
    // The cast back from controller holds only while base is the first field of bat2.
    auto* b = reinterpret_cast<bat2*>(self);
    anim_messages_free(&b->lurk_msgs);
    anim_messages_free(&b->attack_msgs);
    anim_messages_free(&b->retreat_msgs);
    anim_messages_free(&b->bite_msgs);
    for (int i = 0; i < b->hit_count; ++i)
        anim_messages_free(&b->hit_msgs[i]);
    action_list_free(b->predeath);
    b->predeath = nullptr;
}

void batai_message(controller* self, const object_message* message)
{
    auto* b = reinterpret_cast<bat2*>(self);
    // Before the first tick body is still null and is read below, and that tick would overwrite
    // the state anyway.
    if (b->first_tick || !message->params)
        return;
    oat_scope* params = message->params;
    if (oat_field_kind(params, "CONTENTS") != OAT_STRING ||
        std::strcmp(oat_get_string(params, "CONTENTS", ""), "GET_HIT") != 0)
        return;
    if (oat_field_kind(params, "POSITION") != OAT_VECTOR || oat_field_kind(params, "IMPULSE") != OAT_VECTOR)
        return;
    vec3 from = *oat_get_vector(params, "POSITION", nullptr);
    vec3 impulse = *oat_get_vector(params, "IMPULSE", nullptr);
    vec3 h = vsub(b->body->position, from);
    vec3_normalize(h);
    b->state = BAT2_HIT_ENTRY;
    vec3 forward{0, 0, -1};
    if (b->body->orient)
        orient_get_axes(nullptr, &forward, nullptr, b->body->orient, 0);
    float align = std::fmin(1.0f, std::fmax(0.0f, std::fabs(vdot(forward, h))));
    // A blow along the bat's facing, from in front or behind, counts fully; one from the side
    // counts 0.6.
    float k = 0.6f + 0.4f * align;
    float ratio = std::fabs(impulse.y) >= 0.0001f
                      ? std::sqrt(impulse.x * impulse.x + impulse.y * impulse.y) / std::fabs(impulse.y)
                      : 1e37f;
    ratio = std::fmin(4.0f, std::fmax(1.0f, ratio));
    // Ratios from 1 to 4 map to 0.5 to 1, so 2.5 gives 0.75. Together with k the strength lies
    // between 0.3 and 1, and a bat with the default health of 4 takes from 4 to 14 blows.
    float m = 0.5f + 0.5f * (ratio - 1.0f) / 3.0f;
    b->hit_strength = k * m;
}

void batai_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* b = reinterpret_cast<bat2*>(self);
    *out = controller_output{};
    // Cleared on every tick, even when there is no orientation to steer, so the bat never falls.
    body->flags &= ~GRAVITY_AFFECTED;
    if (!body->orient)
        return;
    // The body is first known here and not in batai_create, so home and all that depends on its
    // position are set now.
    if (b->first_tick) {
        b->first_tick = 0;
        b->body = body;
        std::strcpy(b->player_id, "PLAYER");
        b->home = body->position;
        // Until a marker is found the bat keeps to its home.
        b->goal = b->home;
        b->state = BAT2_LURK_ENTRY;
        b->yaw = b->pitch = 0;
        b->accel_limit = 0;
        b->follow_index = 0;
        b->jitter_x = b->jitter_z = b->jitter_timer = 0;
        b->attack_cooldown = 0;
        b->change_timer = b->change_interval;
    }
    b->touched_player = 0;
    for (int i = 0; i < body->touched_count; ++i)
        if (body->touched[i] && object_id_equal(body->touched[i]->id, b->player_id))
            b->touched_player = 1;
    // Any contact counts, the player included, so pressing against the player for over two seconds
    // also starts a backtrack.
    b->touching = body->contacts.count != 0;

    switch (b->state) {
    case BAT2_LURK_ENTRY:
    case BAT2_LURK: lurk(b, out, dt); break;
    case BAT2_ATTACK_ENTRY:
    case BAT2_ATTACK: attack_player(b, out, dt); break;
    case BAT2_RETREAT_ENTRY:
    case BAT2_RETREAT: retreat(b, out, dt); break;
    case BAT2_BACKTRACK_ENTRY:
    case BAT2_BACKTRACK: backtrack(b, out, dt); break;
    case BAT2_HIT_ENTRY:
    case BAT2_HIT: hit(b); break;
    case BAT2_DIE:
        if (world.current_object) {
            // The object is given die_time seconds to live and is not removed here, so the
            // controller may still be ticked; BAT2_DEAD then falls to the default case and does
            // nothing.
            world.current_object->lifetime = b->die_time;
            object_note_death(world.current_object);
        }
        b->state = BAT2_DEAD;
        // Every death fires them, a blow after death included.
        if (b->predeath)
            action_list_fire(b->predeath);
        break;
    default: break;
    }
}
