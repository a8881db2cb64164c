// The two-legged creatures and their animations: a four-bone creature
// (skinned) with its bind pose and its idle and walk cycles, and the brute
// (six bones, the land creature that fights).
#include <cmath>
#include <functional>

#include "tools/content/model_parts.h"

namespace {

// The creature's bones: where each sits on its parent at rest.
const vec3 head_rest{0, 1.5f, 0};
const vec3 left_hip{-0.2f, 0.7f, 0};
const vec3 right_hip{0.2f, 0.7f, 0};
const vec3 left_shoulder{-0.5f, 1.4f, 0};
const vec3 right_shoulder{0.5f, 1.4f, 0};

// The brute's boxes about their joints (the body's about its feet).
const part_box brute_body_box{{-0.45f, 0.7f, -0.35f}, {0.45f, 1.55f, 0.35f}};
const part_box brute_head_box{{-0.3f, 0, -0.3f}, {0.3f, 0.5f, 0.3f}};
const part_box brute_leg_box{{-0.14f, -0.7f, -0.14f}, {0.14f, 0, 0.14f}};
const part_box brute_arm_box{{-0.1f, -0.65f, -0.1f}, {0.1f, 0, 0.1f}};

const boxed_parts brute_parts = biped_parts(brute_body_box, brute_head_box, brute_leg_box, brute_arm_box);

// One bone's keys: its rest place turned by the pose at each frame.
struct brute_pose {
    float body_y = 0;  // the body's lift
    float body_x = 0;  // the body's turn about x: above 0 it leans back
    float head_y = 0;  // the head's turn
    float leg_l = 0;   // leg swings about x
    float leg_r = 0;
    float arm_l = 0;  // arm swings about x (pi/2: straight ahead)
    float arm_r = 0;
};

// A grounded animation rests on the floor at every key, whatever body_y says.
void write_brute_anim(const std::string& path, int frames, const std::vector<int>& at,
                      const std::function<brute_pose(float)>& pose, bool grounded = false)
{
    write_boxed_anim(
        path, brute_parts, frames, at,
        [&](float t) {
            const brute_pose p = pose(t);
            return std::vector<mat34>{
                rotation(p.body_x, 0, {0, p.body_y, 0}), rotation(0, p.head_y, head_rest),
                rotation(p.leg_l, 0, left_hip),          rotation(p.leg_r, 0, right_hip),
                rotation(p.arm_l, 0, left_shoulder),     rotation(p.arm_r, 0, right_shoulder)};
        },
        grounded);
}

}  // namespace
void write_critter(const std::string& dir)
{
    vrx_object body = box("body", {-0.4f, 0.7f, -0.3f}, {0.4f, 1.5f, 0.3f}, "SKIN");
    body.fuse_source = true;
    vrx_object head = box("head", {-0.25f, 0, -0.25f}, {0.25f, 0.45f, 0.25f}, "SKIN");
    vrx_object legl = box("legl", {-0.12f, -0.7f, -0.12f}, {0.12f, 0, 0.12f}, "SKIN");
    vrx_object legr = legl;
    legr.name = "legr";
    for (vrx_object* o : {&head, &legl, &legr}) {
        o->fuse_target = true;
        o->materials[0].smooth = true;
    }
    vrx_model m;
    m.objects = {body, head, legl, legr};
    m.root = {
        0,
        mat34_identity,
        {{1, translation(head_rest), {}}, {2, translation(left_hip), {}}, {3, translation(right_hip), {}}}};
    vrx_write_model(dir + "/CRITTER.vrx", m);

    // Bind pose: frame 0 of the model's name with Z appended.
    kip_write(dir + "/CRITTERZ.KIP", 1,
              {{"body", {key(0, mat34_identity)}},
               {"head", {key(0, translation(head_rest))}},
               {"legl", {key(0, translation(left_hip))}},
               {"legr", {key(0, translation(right_hip))}}});

    // Idle: the body breathes and the head looks left and right.
    std::vector<kip_key> idle_body, idle_head;
    for (int f : {0, 10, 20, 30, 39}) {
        const float t = static_cast<float>(f) / 40.0f * 2 * PI;
        idle_body.push_back(key(f, translation({0, 0.02f * std::sin(2 * t), 0})));
        idle_head.push_back(key(f, rotation(0, 0.35f * std::sin(t), head_rest)));
    }
    kip_write(dir + "/CRITIDLE.KIP", 40,
              {{"body", idle_body},
               {"head", idle_head},
               {"legl", {key(0, translation(left_hip))}},
               {"legr", {key(0, translation(right_hip))}}});

    // Walk: the legs swing in opposition, the body bobs twice a cycle
    // and the head nods with it.
    std::vector<kip_key> walk_body, walk_head, walk_legl, walk_legr;
    for (int f : {0, 3, 6, 9, 12, 15, 18, 21, 23}) {
        const float t = static_cast<float>(f) / 24.0f * 2 * PI;
        walk_body.push_back(key(f, translation({0, 0.04f * std::cos(2 * t), 0})));
        walk_head.push_back(key(f, rotation(0.08f * std::cos(2 * t), 0, head_rest)));
        walk_legl.push_back(key(f, rotation(0.5f * std::cos(t), 0, left_hip)));
        walk_legr.push_back(key(f, rotation(-0.5f * std::cos(t), 0, right_hip)));
    }
    kip_write(dir + "/CRITWALK.KIP", 24,
              {{"body", walk_body}, {"head", walk_head}, {"legl", walk_legl}, {"legr", walk_legr}});
}
void write_brute(const std::string& dir)
{
    const vrx_model m = biped_model(box("body", brute_body_box.low, brute_body_box.high, "SKIN"),
                                    box("head", brute_head_box.low, brute_head_box.high, "SKIN"),
                                    box("leg", brute_leg_box.low, brute_leg_box.high, "SKIN"),
                                    box("arm", brute_arm_box.low, brute_arm_box.high, "SKIN"),
                                    {head_rest, left_hip, right_hip, left_shoulder, right_shoulder});
    vrx_write_model(dir + "/BRUTE.vrx", m);
    write_brute_anim(dir + "/BRUTEZ.KIP", 1, {0}, [](float) { return brute_pose{}; });

    const float turn = 2 * PI;
    // Standing: it breathes and looks about.
    write_brute_anim(dir + "/BRUSTAND.KIP", 40, {0, 10, 20, 30, 39}, [&](float t) {
        brute_pose p;
        p.body_y = 0.02f * std::sin(2 * turn * t);
        p.head_y = 0.4f * std::sin(turn * t);
        p.arm_l = p.arm_r = 0.1f;
        return p;
    });
    // Walking: legs and arms swing in opposition.
    write_brute_anim(dir + "/BRUWALK.KIP", 24, {0, 3, 6, 9, 12, 15, 18, 21, 23}, [&](float t) {
        brute_pose p;
        p.body_y = 0.04f * std::cos(2 * turn * t);
        p.leg_l = 0.5f * std::cos(turn * t);
        p.leg_r = -p.leg_l;
        p.arm_l = -0.4f * std::cos(turn * t);
        p.arm_r = -p.arm_l;
        return p;
    });
    // The punch: the right arm winds back, strikes straight ahead at
    // frame 8 with the body leaning into the blow, and comes back.
    write_brute_anim(dir + "/BRUPUNCH.KIP", 20, {0, 5, 8, 12, 19}, [&](float t) {
        brute_pose p;
        const float f = t * 20;
        p.arm_r = f < 5    ? -0.6f * f / 5
                  : f < 8  ? -0.6f + 2.2f * (f - 5) / 3
                  : f < 12 ? 1.6f
                           : 1.6f * (19 - f) / 7;
        p.body_x = f < 8 ? 0 : f < 12 ? -0.15f : -0.15f * (19 - f) / 7;
        return p;
    });
    // Stunned: it doubles over and shakes its head.
    write_brute_anim(dir + "/BRUSTUN.KIP", 16, {0, 4, 8, 12, 15}, [&](float t) {
        brute_pose p;
        p.body_x = -0.3f * std::sin(PI * t);
        p.head_y = 0.5f * std::sin(2 * turn * t);
        p.arm_l = p.arm_r = 0.5f * std::sin(PI * t);
        return p;
    });
    // Dying: it topples forwards onto its face, its arms thrown out ahead
    // of it, and stays down; every moment of the fall rests on the floor.
    write_brute_anim(
        dir + "/BRUDIE.KIP", 24, every(2, 24),
        [&](float t) {
            brute_pose p;
            const float fall = ease(t / 0.8f);
            p.body_x = -0.5f * PI * fall;
            p.leg_l = p.leg_r = 0.3f * fall;
            p.arm_l = p.arm_r = 2.8f * fall;
            return p;
        },
        true);
    // Asleep: slumped back, breathing slowly.
    write_brute_anim(dir + "/BRUSLEEP.KIP", 40, {0, 20, 39}, [&](float t) {
        brute_pose p;
        p.body_x = 0.5f + 0.05f * std::sin(turn * t);
        p.body_y = -0.2f;
        p.head_y = 0;
        p.arm_l = p.arm_r = -0.3f;
        return p;
    });
    // Waking: it straightens up.
    write_brute_anim(dir + "/BRUWAKE.KIP", 20, {0, 10, 19}, [&](float t) {
        brute_pose p;
        p.body_x = 0.5f * (1 - t);
        p.body_y = -0.2f * (1 - t);
        p.arm_l = p.arm_r = -0.3f * (1 - t);
        return p;
    });
}
