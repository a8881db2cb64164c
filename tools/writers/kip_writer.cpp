// .KIP writer: linear positions, rotations that interpolate by slerp.
#include <cstdio>
#include <string>

#include "tools/writers/asset_writers.h"

namespace {

// Builds the .KIP text of an animation: frame and part counts, then for each part its position
// keys and its rotation keys. Each key also carries the data of the segment up to the next key, so
// the keys must come in frame order, which is not checked. Numbers are printed with nine
// significant digits, enough to read a float back exactly.
std::string numbers(std::initializer_list<double> values)
{
    std::string out;
    char buffer[64];
    for (double v : values) {
        std::snprintf(buffer, sizeof buffer, out.empty() ? "%.9g" : " %.9g", v);
        out += buffer;
    }
    return out;
}

float qdot(const quat& a, const quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

}  // namespace

quat kip_rotation_of(const mat34& m)
{
    // Sampling builds the rotation rows as the transpose of the
    // quaternion's row-vector matrix.
    mat33 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = m.m[c][r];
    quat q;
    quat_from_mat33(q, t);
    return q;
}

std::string kip_text(int frames, const std::vector<kip_part_keys>& parts)
{
    std::string out =
        "frames " + std::to_string(frames) + "\r\nparts " + std::to_string(parts.size()) + "\r\n";
    int number = 0;
    for (const kip_part_keys& part : parts) {
        out += std::to_string(number++) + " " + part.name + "\r\n";
        const auto& keys = part.keys;
        out += "pos " + std::to_string(keys.size()) + "\r\n";
        for (size_t i = 0; i < keys.size(); ++i) {
            const vec3& p = keys[i].position;
            // The last key has no successor and uses itself, which makes its slopes 0.
            const vec3& n = i + 1 < keys.size() ? keys[i + 1].position : p;
            out += std::to_string(keys[i].frame) + " : " + numbers({p.x, p.y, p.z}) + " , 0 0\r\n";
            // Start value and change over the segment, with the two higher terms 0: x going from 2
            // to 5 gives "2 3 0 0".
            out += numbers({p.x, n.x - p.x, 0, 0}) + "\r\n";
            out += numbers({p.y, n.y - p.y, 0, 0}) + "\r\n";
            out += numbers({p.z, n.z - p.z, 0, 0}) + "\r\n";
        }
        // Neighbours on one hemisphere; control quaternions equal to the
        // segment's ends make the spline a slerp.
        std::vector<quat> q;
        for (const kip_key& k : keys) {
            quat r = k.rotation;
            // q and -q are the same rotation, but a negative dot product would send the slerp the
            // long way round. The comparison is with the neighbour as stored, so a flip carries on
            // to later keys.
            if (!q.empty() && qdot(q.back(), r) < 0)
                r = {-r.x, -r.y, -r.z, -r.w};
            q.push_back(r);
        }
        out += "rot " + std::to_string(keys.size()) + "\r\n";
        for (size_t i = 0; i < keys.size(); ++i) {
            const quat& a = q[i];
            // The last key repeats its own rotation as the segment's end.
            const quat& b = i + 1 < keys.size() ? q[i + 1] : q[i];
            out += std::to_string(keys[i].frame) + " : " + numbers({a.x, a.y, a.z, a.w}) + " , 0 0\r\n";
            out += numbers({a.x, a.y, a.z, a.w}) + "\r\n";
            out += numbers({b.x, b.y, b.z, b.w}) + "\r\n";
        }
    }
    return out;
}

void kip_write(const std::string& path, int frames, const std::vector<kip_part_keys>& parts)
{
    asset_file_write(path, kip_text(frames, parts));
}
