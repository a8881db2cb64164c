// The hound (seven bones, the land creature that guards its den and
// springs) and its animations.
#include <cmath>
#include <functional>

#include "tools/content/model_parts.h"

namespace {

// The hound of the depths' den: a long low body on four legs, a heavy
// head with a blunt muzzle, a stiff tail. Its feet stand at y = 0; it
// faces -z.
enum { HND_BODY, HND_HEAD, HND_TAIL, HND_LEGFL, HND_LEGFR, HND_LEGBL, HND_LEGBR };
const std::vector<bone_def> hound_bones = {
    {"body", {-0.22f, 0.4f, -0.5f}, {0.22f, 0.8f, 0.5f}, {0, 0, 0}, "STONE"},
    {"head", {-0.17f, -0.15f, -0.42f}, {0.17f, 0.18f, 0}, {0, 0.75f, -0.5f}, "BRICK"},
    {"tail", {-0.04f, -0.04f, 0}, {0.04f, 0.04f, 0.45f}, {0, 0.72f, 0.5f}, "STONE"},
    {"legfl", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {-0.15f, 0.45f, -0.36f}, "DIRT"},
    {"legfr", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {0.15f, 0.45f, -0.36f}, "DIRT"},
    {"legbl", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {-0.15f, 0.45f, 0.36f}, "DIRT"},
    {"legbr", {-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, {0.15f, 0.45f, 0.36f}, "DIRT"},
};

// The hound's shape at one moment: the body's lift and pitch (above 0
// the head rises), the head's pitch (above 0 the jaw drops toward the
// floor), the swing of the front and back leg pairs (each side its own
// sign), the tail's wag.
struct hound_pose {
    float lift = 0, pitch = 0, head = 0, head_turn = 0;
    float front_l = 0, front_r = 0, back_l = 0, back_r = 0;
    float tail = 0;
};

void write_hound_anim(const std::string& path, int frames, const std::function<hound_pose(float)>& pose)
{
    write_skinned_anim(path, hound_bones, frames, every(2, frames), [&](float t, int b) {
        const hound_pose h = pose(t);
        bone_pose p;
        switch (b) {
        case HND_BODY:
            p.shift.y = h.lift;
            p.x = h.pitch;
            break;
        case HND_HEAD:
            p.x = h.head;
            p.y = h.head_turn;
            break;
        case HND_TAIL:
            p.y = h.tail;
            p.x = -0.3f;
            break;
        case HND_LEGFL:
            p.x = h.front_l;
            break;
        case HND_LEGFR:
            p.x = h.front_r;
            break;
        case HND_LEGBL:
            p.x = h.back_l;
            break;
        case HND_LEGBR:
            p.x = h.back_r;
            break;
        }
        return p;
    });
}

// A spring through the air: a crouch until `off`, legs stretched fore and
// aft in the air, gathered again for the landing after `down`.
hound_pose spring(float t, float off, float down)
{
    hound_pose p;
    if (t < off) {
        const float c = t / off;
        p.lift = -0.15f * c;
        p.pitch = -0.1f * c;
        p.front_l = p.front_r = 0.4f * c;
        p.back_l = p.back_r = -0.4f * c;
    } else if (t < down) {
        p.pitch = 0.15f;
        p.head = -0.3f;
        p.front_l = p.front_r = 1.0f;
        p.back_l = p.back_r = -1.0f;
        p.tail = 0;
    } else {
        const float c = (1 - t) / (1 - down);
        p.lift = -0.1f * c;
        p.front_l = p.front_r = 0.3f * c;
        p.back_l = p.back_r = -0.3f * c;
    }
    return p;
}

}  // namespace

void write_hound(const std::string& dir)
{
    write_skinned(dir, "HOUND", hound_bones);
    const float turn = 2 * PI;
    // Standing: it pants, its tail sways.
    write_hound_anim(dir + "/HNDSTAND.KIP", 40, [&](float t) {
        hound_pose p;
        p.lift = 0.015f * std::sin(4 * turn * t);
        p.head = 0.1f * std::sin(4 * turn * t);
        p.tail = 0.3f * std::sin(turn * t);
        return p;
    });
    // On guard: head low, shoulders down, the tail stiff and still but
    // for a twitch, the head swinging slowly from side to side.
    write_hound_anim(dir + "/HNDGUARD.KIP", 40, [&](float t) {
        hound_pose p;
        p.lift = -0.08f;
        p.pitch = -0.12f;
        p.head = 0.35f;
        p.head_turn = 0.5f * std::sin(turn * t);
        p.front_l = p.front_r = 0.15f;
        p.tail = 0.08f * std::sin(4 * turn * t);
        return p;
    });
    // Walking: the diagonal legs swing together.
    write_hound_anim(dir + "/HNDWALK.KIP", 24, [&](float t) {
        hound_pose p;
        const float s = 0.55f * std::cos(turn * t);
        p.lift = 0.03f * std::cos(2 * turn * t);
        p.front_l = p.back_r = s;
        p.front_r = p.back_l = -s;
        p.tail = 0.25f * std::sin(turn * t);
        return p;
    });
    // The jump: a deep crouch, the spring and the landing.
    write_hound_anim(dir + "/HNDJUMP.KIP", 30, [&](float t) { return spring(t, 0.27f, 0.75f); });
    // The leap's three parts: the crouch, the glide (held while it flies)
    // and the landing.
    write_hound_anim(dir + "/HNDLPST.KIP", 10, [&](float t) { return spring(0.25f * t, 0.25f, 1); });
    write_hound_anim(dir + "/HNDLPGL.KIP", 12, [&](float t) {
        hound_pose p = spring(0.5f, 0, 1);
        p.tail = 0.1f * std::sin(turn * t);
        return p;
    });
    write_hound_anim(dir + "/HNDLPEND.KIP", 12, [&](float t) { return spring(0.8f + 0.2f * t, 0.1f, 0.8f); });
    // The cat leap: a wary sideways bound, the body twisting in the air.
    write_hound_anim(dir + "/HNDCLEAP.KIP", 30, [&](float t) {
        hound_pose p = spring(t, 0.27f, 0.73f);
        p.head_turn = 0.6f * std::sin(PI * t);
        p.tail = -0.8f * std::sin(PI * t);
        return p;
    });
    // The chucky bite: it springs at the hero's throat, jaws first.
    write_hound_anim(dir + "/HNDCBITE.KIP", 30, [&](float t) {
        hound_pose p = spring(t, 0.27f, 0.67f);
        if (t >= 0.27f && t < 0.67f)
            p.head = 0.25f * std::sin(6 * turn * t);
        return p;
    });
    // The pound: it rears on its hind legs and slams its forepaws down.
    write_hound_anim(dir + "/HNDPOUND.KIP", 24, [&](float t) {
        hound_pose p;
        const float up = t < 0.45f ? t / 0.45f : t < 0.55f ? 1 - (t - 0.45f) / 0.1f : 0;
        p.pitch = 0.7f * up;
        p.lift = 0.25f * up;
        p.front_l = p.front_r = 0.9f * up;
        p.back_l = p.back_r = -0.3f * up;
        p.head = -0.4f * up;
        return p;
    });
    // The swipe of a forepaw at a hero who stands against it.
    write_hound_anim(dir + "/HNDSWIPE.KIP", 20, [&](float t) {
        hound_pose p;
        p.front_r = 1.3f * std::sin(PI * t);
        p.head_turn = 0.3f * std::sin(PI * t);
        p.pitch = 0.1f * std::sin(PI * t);
        return p;
    });
    // Stunned: it flinches and shakes its head.
    write_hound_anim(dir + "/HNDSTUN.KIP", 16, [&](float t) {
        hound_pose p;
        p.lift = -0.1f * std::sin(PI * t);
        p.head_turn = 0.6f * std::sin(2 * turn * t);
        p.tail = -0.6f;
        return p;
    });
    // Dying: it sinks flat, its legs splayed fore and aft and its muzzle
    // down, and stays down. The body drops as the legs spread, so that
    // their lowest edges stay on the floor.
    write_hound_anim(dir + "/HNDDIE.KIP", 24, [&](float t) {
        hound_pose p;
        const float spread = 0.5f * PI * ease(t / 0.8f);
        const bone_def& leg = hound_bones[HND_LEGFL];
        p.lift = -leg.low.y * std::cos(spread) + leg.high.z * std::sin(spread) - leg.rest.y;
        p.head = -0.55f * spread / (0.5f * PI);
        p.front_l = p.back_l = spread;
        p.front_r = p.back_r = -spread;
        return p;
    });
}
