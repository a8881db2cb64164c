// The checks by which a chasing land creature picks its next move: retreat,
// evade, dodge, bite, pound, leap, punch and jump; and the choice of punch.
#include "actors/actors_state.h"
#include "actors/land_ai.h"

#include <cmath>

#include "actors/player.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/bodies/orient.h"
#include "world/physics/physics.h"
#include "world/world.h"

namespace {

// Each check tests its own conditions and either returns 0 or switches the controller's state and
// returns that result, so the caller can chain them and stop at the first that acts. A timer at
// zero means the move is ready. A 0 does not mean nothing was changed: some checks restart a
// timer, choose a punch or request a gait on the way. For that reason both the order and the
// number of calls per tick affect behaviour.
float contact_dist(const landai_controller* c) { return c->own_radius + c->hero_radius; }

bool hero_attacking_with(std::initializer_list<int> kinds)
{
    // Phase 0 means no attack is under way, so the kind is not looked at then.
    if (actors_state.player_attack.phase == 0)
        return false;
    for (int k : kinds)
        if (actors_state.player_attack.kind == k)
            return true;
    return false;
}

// The hero faces the creature within 20 degrees.
bool hero_faces(const landai_controller* c)
{
    if (!world.current_player)
        return false;
    // The negated direction points from the hero to the creature, so the angle is measured from
    // the hero's own facing.
    return std::fabs(orient_yaw_to(&world.current_player->orient, vneg(c->dir_to_hero))) <= 0.349066f;
}

// The dodge checks need both sides, so a creature with one dodge animation does not dodge at all.
bool both_dodges(const landai_controller* c)
{
    return has_messages(c->anims[ANIM_DODGE_LEFT]) && has_messages(c->anims[ANIM_DODGE_RIGHT]);
}

}  // namespace

int landai_retreat_check(landai_controller* c)
{
    const int n = c->blows_landed;
    if (!c->p.retreating || c->retreat_timer != 0)
        return 0;
    // The division is on integers. After 4 landed blows the bound is 4 + 1 = 5 and the sixth hit
    // triggers the retreat; after 2 it is 2 + 0, so the third does. Low health alone is enough,
    // whatever the counts.
    if (!(c->health <= c->p.always_retreat_health || (c->hit_count > 0 && c->hit_count > n + n / 3)))
        return 0;
    // Both counts restart together, so the next retreat is judged on the new exchange.
    c->hit_count = 0;
    c->blows_landed = 0;
    return landai_go(c, ENTER_RETREAT);
}

int landai_evade_check(landai_controller* c)
{
    if (!c->p.kick_evading || c->evade_timer != 0)
        return 0;
    if (!hero_attacking_with({ATTACK_AIR_KICK, ATTACK_STOMP}))
        return 0;
    if (c->dist_to_vurda > contact_dist(c) + 1.8f)
        return 0;
    return landai_go(c, ENTER_ESCAPE);
}

int landai_dodge_check(landai_controller* c)
{
    if (!c->p.dodge || !both_dodges(c) || c->dodge_timer != 0)
        return 0;
    if (!hero_attacking_with(
            {ATTACK_KICK, ATTACK_SIDE_KICK, ATTACK_PUNCH, ATTACK_SECOND_PUNCH, ATTACK_SIDE_PUNCH}))
        return 0;
    if (c->dist_to_vurda > contact_dist(c) + c->p.dodge_min_dist)
        return 0;
    // An attack aimed elsewhere brings no dodge, and the short timer puts off the next look by a
    // tenth of a second.
    if (hero_faces(c)) {
        c->dodge_provoked = 1;
        return landai_go(c, ENTER_DODGE);
    }
    c->dodge_timer = 0.1f;
    return 0;
}

int landai_random_dodge_check(landai_controller* c)
{
    if (!c->p.random_dodge || !both_dodges(c) || c->random_dodge_timer != 0)
        return 0;
    // With too little room ahead the wait is drawn again in place of a dodge: limits of 2 and 6
    // and a draw of 0.25 give 3 seconds.
    if (c->forward_dist >= 1.5f) {
        c->dodge_provoked = 0;
        return landai_go(c, ENTER_DODGE);
    }
    c->random_dodge_timer =
        c->p.random_dodge_time_lo + landai_random() * (c->p.random_dodge_time_hi - c->p.random_dodge_time_lo);
    return 0;
}

int landai_cbite_check(landai_controller* c)
{
    const landai_params& p = c->p;
    if (c->cbite_timer != 0 || !has_messages(c->anims[ANIM_CHUCKY_BITE]))
        return 0;
    // The lower bound is a fixed 2.0: with the default CBITE_MIN_DIST of
    // 2.0 only that very distance passes. The creatures are tuned to it.
    if (c->dist_to_vurda < 2.0f || c->dist_to_vurda > p.cbite_min_dist)
        return 0;
    if (c->forward_dist < p.cbite_min_forward_dist)
        return 0;
    if (p.cbite_sync_walk && !landai_is_walking(c))
        return 0;
    if (!c->area)
        return 0;
    // This tolerance is in degrees, so the angle is converted first; the leap, punch and jump
    // tolerances are compared in radians.
    if (std::fabs(landai_yaw_to_hero(c)) * (180.0f / PI) > p.cbite_yaw_tol)
        return 0;
    // The room is measured along the creature's facing from its cell, after the cheaper tests and
    // after the area is known to be set.
    if (landai_free_distance(c, c->raw_cell, c->yaw, p.cbite_min_forward_dist) < p.cbite_min_forward_dist)
        return 0;
    return landai_go(c, ENTER_CBITE);
}

int landai_pound_check(landai_controller* c)
{
    if (c->pound_timer != 0 || !has_messages(c->anims[ANIM_POUND]))
        return 0;
    // The timer restarts before the toss, so a lost toss also costs a full wait. With 3 seconds
    // between pounds the next chance comes after 3 to 3.5.
    c->pound_timer = c->p.time_between_pounds + 0.5f * landai_random();
    if (landai_random() >= 0.5f)
        return landai_go(c, ENTER_POUND);
    return 0;
}

// The first leap has a lower and an upper distance, the cat leap just the upper one. With limits
// of 3 and 6, a hero at distance 2 can draw only the cat leap, and at 4 the first kind wins if the
// creature has both.
int landai_leap_check(landai_controller* c)
{
    const landai_params& p = c->p;
    if (!c->hero_on_ground || c->forward_dist < p.leap_forward_dist)
        return 0;
    const bool aimed = std::fabs(landai_yaw_to_hero(c)) <= p.leap_yaw_tol;
    if (has_messages(c->anims[ANIM_LEAP_START]) && c->dist_to_vurda >= p.leap_dist_lo &&
        c->dist_to_vurda <= p.leap_dist_hi && aimed)
        return landai_go(c, ENTER_LEAP);
    if (has_messages(c->anims[ANIM_CATLEAP]) && c->dist_to_vurda <= p.leap_dist_hi && aimed)
        return landai_go(c, ENTER_CLEAP);
    return 0;
}

// Draws among the punches whose health range, given as fractions of the initial health, holds the
// current health. If none fits, the choice stays -1 and no punch follows. The candidate array
// needs punch_count to be at most MAX_PUNCHES.
void landai_choose_punch(landai_controller* c)
{
    c->chosen_punch = -1;
    int candidates[MAX_PUNCHES];
    int count = 0;
    int sum = 0;
    for (int i = 0; i < c->punch_count; ++i) {
        const landai_punch& punch = c->punches[i];
        if (punch.min_health * c->initial_health <= c->health &&
            c->health <= punch.max_health * c->initial_health) {
            candidates[count++] = i;
            sum += punch.weight;
        }
    }
    if (count == 0)
        return;
    const int r = random_int(sum);
    int running = 0;
    for (int k = 0; k < count; ++k) {
        // The running sum gives each candidate a share equal to its weight. With weights 1 and 3,
        // a draw of 0 picks the first, and 1, 2 or 3 the second.
        running += c->punches[candidates[k]].weight;
        if (running > r) {
            c->chosen_punch = candidates[k];
            return;
        }
    }
}

// The choice is kept between ticks, so distance and angle are tested against the same punch until
// it is reset. Three recent hits skip those tests but still need a chosen punch.
int landai_punch_check(landai_controller* c)
{
    if (c->chosen_punch == -1)
        landai_choose_punch(c);
    if (c->chosen_punch == -1)
        return 0;
    if (c->recent_hits > 2) {
        // Hit three times in a row: it strikes back at once.
        c->recent_hits = 0;
        return landai_go(c, ENTER_PUNCH);
    }
    if (c->gait_request == GAIT_RUN_PUNCH)
        return 0;
    const bool run_punch = has_messages(c->anims[ANIM_RUN_PUNCH]);
    const float yaw = landai_yaw_to_hero(c);
    if (run_punch && landai_is_running(c) && c->dist_to_vurda <= c->p.run_punch_init_dist &&
        yaw >= -0.418879f && yaw <= 0.418879f) {
        // No state change is made here, just a request that choose_gait and the movement step take
        // up later in the same tick. The window is 24 degrees to either side.
        c->gait_request = GAIT_RUN_PUNCH;
        return 0;
    }
    // A runner that has a run punch waits for that window and does not throw a standing punch.
    if (run_punch && landai_is_running(c))
        return 0;
    const landai_punch& punch = c->punches[c->chosen_punch];
    // Touching the hero waives the distance, but the delay timer and the angle below still apply.
    if (!c->touching_hero && c->dist_to_vurda > punch.init_dist)
        return 0;
    if (c->punch_delay_timer == 0 && std::fabs(yaw) <= punch.yaw_tol)
        return landai_go(c, ENTER_PUNCH);
    return 0;
}

int landai_jump_check(landai_controller* c)
{
    const landai_params& p = c->p;
    if (!p.jump || c->jump_timer > 0 || !has_messages(c->anims[ANIM_JUMP]))
        return 0;
    if (c->dist_to_vurda < p.jump_dist_lo || c->dist_to_vurda > p.jump_dist_hi)
        return 0;
    const phys_object* hero = landai_hero();
    // Free height is needed above both the creature and the hero, the two ends of the jump.
    if (line_of_sight(c->phys->position, VEC3_UP) < p.jump_head_room ||
        line_of_sight(hero->position, VEC3_UP) < p.jump_head_room)
        return 0;
    if (c->forward_dist < p.min_jump_forward_dist || std::fabs(landai_yaw_to_hero(c)) > p.jump_yaw_tol)
        return 0;
    return landai_go(c, ENTER_JUMPING);
}

int landai_pound_chest_check(landai_controller* c)
{
    if (!has_messages(c->anims[ANIM_POUND_CHEST]))
        return 0;
    // The rate acts as a chance per call: at 0.1, draws above 0.1 are turned away.
    if (landai_random() > c->p.pound_chest_rate)
        return 0;
    if (c->touching_hero || c->forward_dist < c->own_radius + 0.5f || c->near_wall || c->against_wall)
        return 0;
    return landai_go(c, ENTER_PCHEST);
}
