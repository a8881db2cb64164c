// The five action types: OBJECT, TRIANGLE_EFFECT, GAME, FLIC, TEXT.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/oat.h"
#include "world/objects/object_naming.h"
#include "world/level_state.h"
#include "world/actions/action.h"
#include "world/actions/object_id.h"
#include "world/draw_frame.h"
#include "world/world.h"
#include "world/zones/inv_condition.h"
#include "world/game_hooks.h"

namespace {

// Frees the condition and the record; T is the record's own type.
template <typename T> void destroy_plain(action* self)
{
    inv_condition_free(self->condition);
    delete static_cast<T*>(self);
}

std::string short_text(oat_scope* scope, const char* field)
{
    const char* text = oat_get_string(scope, field, nullptr);
    if (std::strlen(text) > ACTION_TEXT_MAX) {
        const std::string message = std::string("ERROR: ") + field + " longer than " +
                                    std::to_string(ACTION_TEXT_MAX) + " chars: \"" + escaped_text(text) +
                                    "\"";
        refuse_value_where(message, oat_need_value(scope, field));
    }
    return text;
}

// OBJECT: an object action applied to every object whose ID is a target.
struct object_targets_action : action {
    object_action* what;
    id_list targets;
};

void object_targets_fire(action* self)
{
    auto* a = static_cast<object_targets_action*>(self);
    for (list_node* node = world.objects; node;) {
        list_node* next = node->next;
        auto* object = static_cast<object_base*>(node->data);
        for (const object_id& id : a->targets.ids)
            if (object_id_equal(id.data(), object->id))
                object_action_apply(a->what, object);
        node = next;
    }
}

void object_targets_destroy(action* self)
{
    auto* a = static_cast<object_targets_action*>(self);
    object_action_free(a->what);
    destroy_plain<object_targets_action>(self);
}

action* object_targets_create(oat_scope* scope)
{
    auto* a = new object_targets_action{};
    a->destroy = object_targets_destroy;
    a->fire = object_targets_fire;
    a->what = object_action_create(oat_need_record(scope, "ACTION"));
    id_list_read(&a->targets, oat_need_list(scope, "TARGETS"));
    return a;
}

// TRIANGLE_EFFECT: read and kept; firing it does nothing.
struct triangle_effect_action : action {
    std::string triangle_id;
    float value;
    std::string effect;
};

void do_nothing(action*) {}

action* triangle_effect_create(oat_scope* scope)
{
    auto* a = new triangle_effect_action{};
    a->destroy = destroy_plain<triangle_effect_action>;
    a->fire = do_nothing;
    oat_value* id = oat_need_value(scope, "TRIANGLE_ID");
    if (oat_value_kind(id) == OAT_STRING)
        a->triangle_id = oat_value_string(id);
    a->value = oat_get_real(scope, "VALUE", 0.0f);
    a->effect = oat_get_string(scope, "EFFECT", nullptr);
    return a;
}

// GAME: the level's score or health, or the level-end request.
struct game_action : action {
    std::string contents;
    float value;
    int points;  // VALUE of POINTS, a whole number
};

void game_fire(action* self)
{
    auto* a = static_cast<game_action*>(self);
    if (a->contents == "POINTS")
        level_score_add(a->points);
    else if (a->contents == "HEALTH")
        // Health is 0..1, as a pickup's gives it: a file's value, however
        // large, fills it and no more.
        level_state.live.health = std::min(1.0f, level_state.live.health + a->value);
    else if (a->contents == "END")
        level_state.leave_level_request = 1;
}

action* game_create(oat_scope* scope)
{
    // Read whole before the action is made: a refused number leaves nothing behind.
    const std::string contents = oat_get_string(scope, "CONTENTS", "END");
    const float value = oat_get_real(scope, "VALUE", 0.0f);
    const int points = contents == "POINTS" ? oat_get_int(scope, "VALUE", 0, INT_MIN, INT_MAX) : 0;
    auto* a = new game_action{};
    a->destroy = destroy_plain<game_action>;
    a->fire = game_fire;
    a->contents = contents;
    a->value = value;
    a->points = points;
    return a;
}

// FLIC: a movie played in the game.
struct flic_action : action {
    std::string file;
};

void flic_fire(action* self) { world_game.cutscene_play(static_cast<flic_action*>(self)->file.c_str()); }

action* flic_create(oat_scope* scope)
{
    auto* a = new flic_action{};
    a->destroy = destroy_plain<flic_action>;
    a->fire = flic_fire;
    a->file = short_text(scope, "FLIC_FILE");
    return a;
}

// TEXT: a text shown on screen for a while.
struct text_action : action {
    std::string text;
    float time;
};

void text_fire(action* self)
{
    auto* a = static_cast<text_action*>(self);
    world_show_text(a->text.c_str(), a->time);
}

action* text_create(oat_scope* scope)
{
    auto* a = new text_action{};
    a->destroy = destroy_plain<text_action>;
    a->fire = text_fire;
    a->text = short_text(scope, "TEXT");
    a->time = oat_get_real(scope, "TEXT_TIME", 2.0f);
    return a;
}

}  // namespace

const action_type_entry action_type_table[5] = {
    {"OBJECT", object_targets_create},
    {"TRIANGLE_EFFECT", triangle_effect_create},
    {"GAME", game_create},
    {"FLIC", flic_create},
    {"TEXT", text_create},
};
