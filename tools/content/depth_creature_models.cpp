// The skinned creatures of the deeper levels and their animations: the
// rat, the cobra and the second bat.
#include <cmath>

#include "tools/content/model_parts.h"

namespace {

// The rat: a low body on two pairs of legs, a pointed head, a long tail.
// Its feet stand at y = 0; it faces -z.
enum { RAT_BODY, RAT_HEAD, RAT_TAIL, RAT_LEGF, RAT_LEGB };
const std::vector<bone_def> rat_bones = {
    {"body", {-0.12f, 0.08f, -0.22f}, {0.12f, 0.27f, 0.22f}, {0, 0, 0}, "DIRT"},
    {"head", {-0.08f, -0.07f, -0.2f}, {0.08f, 0.07f, 0}, {0, 0.2f, -0.22f}, "DIRT"},
    {"tail", {-0.02f, -0.02f, 0}, {0.02f, 0.02f, 0.38f}, {0, 0.15f, 0.22f}, "SKIN"},
    {"legf", {-0.13f, -0.1f, -0.035f}, {0.13f, 0, 0.035f}, {0, 0.1f, -0.14f}, "DIRT"},
    {"legb", {-0.13f, -0.1f, -0.035f}, {0.13f, 0, 0.035f}, {0, 0.1f, 0.14f}, "DIRT"},
};

// The cobra: a coil on the floor, a raised neck and a hooded head.
enum { COBRA_COIL, COBRA_NECK, COBRA_HEAD, COBRA_HOOD };
const std::vector<bone_def> cobra_bones = {
    {"coil", {-0.35f, 0, -0.35f}, {0.35f, 0.18f, 0.35f}, {0, 0, 0}, "MOSS"},
    {"neck", {-0.07f, 0, -0.07f}, {0.07f, 0.7f, 0.07f}, {0, 0.15f, 0}, "MOSS"},
    {"head", {-0.09f, -0.05f, -0.22f}, {0.09f, 0.08f, 0.04f}, {0, 0.85f, 0}, "GRASS"},
    {"hood", {-0.2f, -0.2f, -0.02f}, {0.2f, 0.05f, 0.02f}, {0, 0.85f, 0.03f}, "MOSS"},
};

// The second bat: a furry body, two wings on shoulder joints, big ears.
enum { BAT2_BODY, BAT2_WINGL, BAT2_WINGR, BAT2_HEAD };
const std::vector<bone_def> bat2_bones = {
    {"body", {-0.1f, -0.12f, -0.15f}, {0.1f, 0.1f, 0.18f}, {0, 0, 0}, "DIRT"},
    {"wingl", {-0.55f, -0.02f, -0.14f}, {0, 0.02f, 0.22f}, {-0.1f, 0.04f, 0}, "PANEL"},
    {"wingr", {0, -0.02f, -0.14f}, {0.55f, 0.02f, 0.22f}, {0.1f, 0.04f, 0}, "PANEL"},
    {"head", {-0.08f, -0.07f, -0.14f}, {0.08f, 0.12f, 0}, {0, 0.02f, -0.15f}, "DIRT"},
};

}  // namespace
void write_rat(const std::string& dir)
{
    const std::vector<bone_def>& bones = rat_bones;
    write_skinned(dir, "RAT", bones);
    const float turn = 2 * PI;
    // Walking: the leg pairs swing in opposition, the tail wags.
    write_skinned_anim(dir + "/RATWALK.KIP", bones, 16, every(2, 16), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.shift.y = 0.015f * std::cos(2 * turn * t);
        if (b == RAT_LEGF)
            p.x = 0.6f * std::cos(turn * t);
        if (b == RAT_LEGB)
            p.x = -0.6f * std::cos(turn * t);
        if (b == RAT_TAIL)
            p.y = 0.4f * std::sin(turn * t);
        return p;
    });
    // Sniffing: the head turns to one side, bobs, and comes back.
    for (int side : {1, -1}) {
        const char* name = side > 0 ? "/RATSNFL.KIP" : "/RATSNFR.KIP";
        write_skinned_anim(dir + name, bones, 24, every(2, 24), [&](float t, int b) {
            bone_pose p;
            if (b == RAT_HEAD) {
                p.y = static_cast<float>(side) * 0.7f * std::sin(PI * t);
                p.x = 0.25f * std::sin(4 * turn * t);
            }
            if (b == RAT_TAIL)
                p.y = -static_cast<float>(side) * 0.3f * std::sin(PI * t);
            return p;
        });
    }
    // The end of a sniff: the head lifts to the player and settles.
    write_skinned_anim(dir + "/RATSNEND.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_HEAD)
            p.x = -0.5f * std::sin(PI * t);
        if (b == RAT_BODY)
            p.x = -0.15f * std::sin(PI * t);
        return p;
    });
    // The leap: a crouch before the spring.
    write_skinned_anim(dir + "/RATLEAP.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.shift.y = -0.06f * t;
        if (b == RAT_LEGF)
            p.x = 0.5f * t;
        if (b == RAT_LEGB)
            p.x = -0.5f * t;
        if (b == RAT_HEAD)
            p.x = -0.3f * t;
        return p;
    });
    // In the air: legs stretched fore and aft, the tail streaming.
    write_skinned_anim(dir + "/RATGLIDE.KIP", bones, 12, every(3, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_LEGF)
            p.x = 1.1f;
        if (b == RAT_LEGB)
            p.x = -1.1f;
        if (b == RAT_TAIL)
            p.x = -0.2f + 0.1f * std::sin(turn * t);
        return p;
    });
    // Landing: the legs take the weight and the body settles.
    write_skinned_anim(dir + "/RATLAND.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.shift.y = -0.05f * std::sin(PI * t);
        if (b == RAT_LEGF)
            p.x = 1.1f * (1 - t);
        if (b == RAT_LEGB)
            p.x = -1.1f * (1 - t);
        return p;
    });
    // Pain: it flinches back and shakes its head.
    write_skinned_anim(dir + "/RATPAIN.KIP", bones, 14, every(2, 14), [&](float t, int b) {
        bone_pose p;
        if (b == RAT_BODY)
            p.x = -0.35f * std::sin(PI * t);
        if (b == RAT_HEAD)
            p.y = 0.5f * std::sin(3 * turn * t);
        if (b == RAT_TAIL)
            p.x = -0.6f * std::sin(PI * t);
        return p;
    });
    // Dying: it rolls on its side, kicks and lies still. The body rises
    // as it rolls, so that the edge of its legs stays on the floor.
    write_skinned_anim(dir + "/RATDIE.KIP", bones, 24, every(2, 24), [&](float t, int b) {
        bone_pose p;
        const float roll = std::fmin(1.0f, 2 * t);
        if (b == RAT_BODY) {
            p.z = 1.5f * roll;
            p.shift.y = bones[RAT_LEGF].high.x * std::sin(p.z);
        }
        if (b == RAT_LEGF || b == RAT_LEGB)
            p.x = 0.4f * std::sin(3 * turn * t) * (1 - t);
        return p;
    });
}

void write_cobra(const std::string& dir)
{
    const std::vector<bone_def>& bones = cobra_bones;
    write_skinned(dir, "COBRA", bones);
    // The head rides on the top of the neck: where it is when the neck
    // leans forward by `lean` and the coil sways by `sway`.
    auto head_on_neck = [](float lean, float sway, bone_pose& p) {
        const float height = 0.7f;
        const float forward = height * std::sin(lean);
        p.shift = {-forward * std::sin(sway), height * std::cos(lean) - height, -forward * std::cos(sway)};
        p.x = -0.6f * lean;
        p.y = sway;
    };
    const float turn = 2 * PI;
    // Swaying: the neck and head weave from side to side.
    write_skinned_anim(dir + "/COBSWAY.KIP", bones, 40, every(4, 40), [&](float t, int b) {
        bone_pose p;
        const float sway = 0.3f * std::sin(turn * t);
        const float lean = 0.1f + 0.05f * std::sin(2 * turn * t);
        if (b == COBRA_NECK) {
            p.x = -lean;  // a positive turn about x leans backwards
            p.y = sway;
        }
        if (b == COBRA_HEAD || b == COBRA_HOOD)
            head_on_neck(lean, sway, p);
        return p;
    });
    // The strike: it draws back, lunges at frame 10 and recovers.
    write_skinned_anim(dir + "/COBSTRIK.KIP", bones, 24, {0, 4, 8, 10, 12, 16, 20, 23}, [&](float t, int b) {
        bone_pose p;
        const float f = t * 24;
        const float lean = f < 6 ? -0.3f * f / 6 : f < 10 ? -0.3f + 1.3f * (f - 6) / 4 : 1.0f * (23 - f) / 13;
        if (b == COBRA_NECK)
            p.x = -lean;
        if (b == COBRA_HEAD || b == COBRA_HOOD)
            head_on_neck(lean, 0, p);
        return p;
    });
}

void write_bat2(const std::string& dir)
{
    const std::vector<bone_def>& bones = bat2_bones;
    write_skinned(dir, "BAT2", bones);
    const float turn = 2 * PI;
    auto flap = [&](float beat, float t, int b) {
        bone_pose p;
        if (b == BAT2_WINGL)
            p.z = beat * std::cos(turn * t);
        if (b == BAT2_WINGR)
            p.z = -beat * std::cos(turn * t);
        if (b == BAT2_BODY)
            p.shift.y = -0.03f * std::cos(turn * t);
        return p;
    };
    // Flying about: slow, wide beats.
    write_skinned_anim(dir + "/B2FLY.KIP", bones, 12, every(2, 12),
                       [&](float t, int b) { return flap(0.7f, t, b); });
    // Attacking: quick beats, the head thrust forward.
    write_skinned_anim(dir + "/B2ATTACK.KIP", bones, 10, every(1, 10), [&](float t, int b) {
        bone_pose p = flap(0.9f, t, b);
        if (b == BAT2_HEAD)
            p.x = 0.3f;
        return p;
    });
    // The bite: the head snaps down and back.
    write_skinned_anim(dir + "/B2BITE.KIP", bones, 10, every(1, 10), [&](float t, int b) {
        bone_pose p = flap(0.5f, t, b);
        if (b == BAT2_HEAD)
            p.x = 0.7f * std::sin(PI * t);
        return p;
    });
    // A light blow: the wings fold a moment.
    write_skinned_anim(dir + "/B2HIT.KIP", bones, 12, every(2, 12), [&](float t, int b) {
        bone_pose p;
        const float fold = std::sin(PI * t);
        if (b == BAT2_WINGL)
            p.z = -1.2f * fold;
        if (b == BAT2_WINGR)
            p.z = 1.2f * fold;
        if (b == BAT2_BODY)
            p.x = -0.4f * fold;
        return p;
    });
    // A heavy blow: it tumbles over once.
    write_skinned_anim(dir + "/B2TUMBLE.KIP", bones, 16, every(2, 16), [&](float t, int b) {
        bone_pose p;
        if (b == BAT2_BODY)
            p.x = turn * t;
        if (b == BAT2_WINGL)
            p.z = -0.8f * std::sin(PI * t);
        if (b == BAT2_WINGR)
            p.z = 0.8f * std::sin(PI * t);
        return p;
    });
}
