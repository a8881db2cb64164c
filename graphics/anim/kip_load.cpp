// The .KIP reader.
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/text_scan.h"

namespace {

// Also the size of the part name buffer; the line limit is one less, which leaves room for the
// terminator.
constexpr int KIP_LINE_SIZE = 256;

struct kip_reader {
    // Declared before lines, which reads from it: members are destroyed in reverse order, so the
    // line reader goes first.
    zfile_ptr file;
    std::string file_name;  // with ".KIP", for messages
    // Borrowed from kip_load's caller, not copied.
    const char* anim_name;
    // The file named as being read: every refusal ends with its line.
    std::optional<zfile_lines> lines;
    std::string line;

    [[noreturn]] void malformed()
    {
        graceful_exitf("ERROR: file %s is not formatted correctly", escaped_text(file_name).c_str());
    }

    // Reads the next line and scans it; fewer than `fields` fields is fatal.
    template <typename... Args> void scan(int fields, const char* format, Args... args)
    {
        if (!lines->next(line)) {
            reading_at(0);  // a line missing at the end: the file as a whole
            malformed();
        }
        reading_refuse_damaged(line, KIP_LINE_SIZE - 1);
        if (text_scanf(line.c_str(), format, args...) != fields)
            malformed();
    }

    // The animation's and the part's names come from data: quoted escaped.
    [[noreturn]] void part_error(const char* format, const char* part)
    {
        graceful_exitf(format, escaped_text(anim_name).c_str(), escaped_text(part).c_str());
    }
};

// Reads one part: a number and name line, the pos count, four lines per position key, the rot
// count, three lines per rotation key. Two keys of each kind take 1 + 1 + 8 + 1 + 6 = 17 lines.
// The part's number is read but not used.
void kip_track_read(kip_track& track, kip_reader& r)
{
    int number = 0;
    char part[KIP_LINE_SIZE];
    r.scan(2, "%d %s", &number, part);
    int count = 0;
    r.scan(1, "pos %d", &count);
    // The samplers take the first key of a track without checking, so an empty one is refused
    // here.
    if (count <= 0)
        r.part_error("ERROR: file %s, part %s has no pos keys\n", part);
    for (int i = 0; i < count; ++i) {
        kip_pos_key k{};
        r.scan(6, "%d : %f %f %f , %f %f", &k.frame, &k.position.x, &k.position.y, &k.position.z,
               &k.spline[0], &k.spline[1]);
        for (auto& c : k.coeff)
            r.scan(4, "%f %f %f %f", &c[0], &c[1], &c[2], &c[3]);
        // Frames must rise strictly: key_at stops at the first later key, and two equal frames
        // would make segment_t divide by zero.
        if (!track.pos.empty() && k.frame <= track.pos.back().frame)
            r.part_error("ERROR: file %s, part %s has key frames out of order", part);
        track.pos.push_back(k);
    }
    r.scan(1, "rot %d", &count);
    if (count <= 0)
        r.part_error("ERROR: file %s, part %s has no rot keys\n", part);
    for (int i = 0; i < count; ++i) {
        kip_rot_key k{};
        r.scan(7, "%d : %f %f %f %f , %f %f", &k.frame, &k.q.x, &k.q.y, &k.q.z, &k.q.w, &k.spline[0],
               &k.spline[1]);
        r.scan(4, "%f %f %f %f", &k.a.x, &k.a.y, &k.a.z, &k.a.w);
        r.scan(4, "%f %f %f %f", &k.b.x, &k.b.y, &k.b.z, &k.b.w);
        if (!track.rot.empty() && k.frame <= track.rot.back().frame)
            r.part_error("ERROR: file %s, part %s has key frames out of order", part);
        track.rot.push_back(k);
    }
    // A second pass, because each key's preparation needs the rotation of the key after it. A
    // track with one key skips the loop.
    for (size_t j = 0; j + 1 < track.rot.size(); ++j) {
        kip_rot_key& k = track.rot[j];
        const quat& q1 = k.q;
        const quat& q2 = track.rot[j + 1].q;
        // The dot product nears -1 when unit quaternions are almost exact negatives of each other:
        // -0.995 is refused, -0.98 passes. The values are used as read, without normalising.
        float d = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
        if (d < -0.99f)
            r.part_error("ERROR: file %s part %s has degenerate rote", part);
        quat_squad_prepare(k.prep, q1, k.a, k.b, q2);
    }
}

}  // namespace

// Returns null only when the file cannot be opened; malformed content ends in graceful_exitf. The
// caller owns the result, which anim_get hands to its cache.
kip_anim* kip_load(const char* name)
{
    kip_reader r{};
    r.file_name = std::string(name) + ".KIP";
    r.anim_name = name;
    r.file.reset(zopen(r.file_name.c_str(), "r"));
    if (!r.file)
        return nullptr;
    r.lines.emplace(r.file.get(), r.file_name);
    auto kip = std::make_unique<kip_anim>();
    // make_unique zeroes the record and the copy leaves the last byte alone, so the name stays
    // terminated.
    std::strncpy(kip->name, name, sizeof kip->name - 1);
    int frames = 0, parts = 0;
    r.scan(1, "frames %d", &frames);
    if (frames < 0)
        r.malformed();
    r.scan(1, "parts %d", &parts);
    if (parts < 0)
        r.malformed();
    // Thirty frames give 29; a count of 0 is accepted and gives -1.
    kip->last_frame = frames - 1;
    kip->part_count = parts;
    for (int i = 0; i < parts; ++i) {
        kip->tracks.emplace_back();
        kip_track_read(kip->tracks.back(), r);
    }
    return kip.release();
}
