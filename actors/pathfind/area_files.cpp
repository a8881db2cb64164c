// The two files of an area: NAME.hdr, a text header of "key: values"
// lines, and NAME.map, the cell block of its pmap.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "actors/pathfind/mapman.h"
#include "base/checked_file.h"
#include "base/escaped_text.h"
#include "base/text_lines.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "platform/common/spool_read.h"
#include "world/objects/object_naming.h"
#include "world/rooms/room.h"

namespace {

// The lines of a header, each without its line end (CR LF, LF or CR).
std::vector<std::string> read_lines(zfile* f)
{
    // The text is gathered whole before it is split, since a line or a CR LF pair may lie across
    // two chunks. An end of file and a read error both end the loop.
    std::string text;
    char chunk[4096];
    for (;;) {
        const int n = zread(chunk, 1, int(sizeof chunk), f);
        if (n <= 0)
            break;
        text.append(chunk, size_t(n));
    }
    std::vector<std::string> lines;
    std::string line;
    for (size_t at = 0; text_next_line(text, at, line);)
        lines.push_back(line);
    return lines;
}

// A header being parsed: its lines in order, and the values of the line
// just matched.
class header_parser {
public:
    header_parser(std::vector<std::string> lines, std::string_view file)
        : lines_(std::move(lines)), reading_(file)
    {
    }

    // A header that cannot be read: the message, then (by the reading
    // place) the file and the line read last.
    [[noreturn]] void refuse(const std::string& message) const { refuse_where(message, reading_where()); }

    // For checks chained with &&: the reading place still stands at the last line taken when the
    // message is made, so the message points at the line that failed.
    void need(bool ok, const char* message) const
    {
        if (!ok)
            refuse(message);
    }

    // The next line begins with "key:"; the values follow.
    bool key(const char* name)
    {
        // Takes one line per call, even when the key does not match, and does not search ahead.
        // The keys must therefore be asked for in the exact order in which write_header_text puts
        // them out.
        if (next_ >= lines_.size())
            return false;
        const std::string& line = lines_[next_++];
        reading_.at(long(next_));
        // The values are read as text up to a NUL: refused, not cut.
        reading_refuse_nul(line);
        // The colon must follow the name directly, so a key that is just the beginning of another
        // one does not match. For "skip: 1 2 3" the name takes 4 characters and rest_ starts after
        // the colon.
        const size_t n = std::strlen(name);
        if (line.compare(0, n, name) != 0 || line.size() <= n || line[n] != ':')
            return false;
        // Points into a string inside lines_, so lines_ must not change while values are being
        // read.
        rest_ = line.c_str() + n + 1;
        return true;
    }

    // Reads count numbers and moves rest_ past them. Base 0 also accepts hex and octal, so "010"
    // is 8. On failure the earlier elements of out have already been written.
    bool ints(int32_t* out, int count)
    {
        for (int i = 0; i < count; ++i) {
            char* end;
            errno = 0;
            const long v = std::strtol(rest_, &end, 0);
            // errno is cleared before the call because strtol sets it on overflow but does not
            // reset it. The separate range test matters where long is wider than 32 bits.
            if (end == rest_ || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
                return false;
            out[i] = int32_t(v);
            rest_ = end;
        }
        return true;
    }

    // Unlike ints this makes no range test, and strtof also accepts "inf" and "nan". Values that
    // need to be finite must be checked by the caller, as parse_header does for skip.
    bool floats(float* out, int count)
    {
        for (int i = 0; i < count; ++i) {
            char* end;
            out[i] = std::strtof(rest_, &end);
            if (end == rest_)
                return false;
            rest_ = end;
        }
        return true;
    }

    // Relies on x, y and z being three adjacent floats in vec3.
    bool point(vec3* v) { return floats(&v->x, 3); }

    // One blank-delimited word.
    bool word(std::string* out)
    {
        while (*rest_ == ' ' || *rest_ == '\t')
            ++rest_;
        const char* start = rest_;
        while (*rest_ && *rest_ != ' ' && *rest_ != '\t')
            ++rest_;
        out->assign(start, size_t(rest_ - start));
        // An empty word is a failure, so a key with no value is refused.
        return !out->empty();
    }

    // The line is taken first and its values are read just when the key matched.
    bool int_line(const char* name, int32_t* out, int count = 1) { return key(name) && ints(out, count); }
    bool float_line(const char* name, float* out, int count = 1) { return key(name) && floats(out, count); }
    bool point_line(const char* name, vec3* out) { return key(name) && point(out); }

private:
    std::vector<std::string> lines_;
    file_reading reading_;  // NAME.hdr as the file being read
    // Index of the next line to take, which is also the number, counted from 1, of the line read
    // last.
    size_t next_ = 0;
    // The unread rest of the current line; ints, floats and word move it forward.
    const char* rest_ = "";
};

// The index is written out before each plane's values, so a missing or extra line shows up here
// and the values are not stored under the wrong plane.
void plane_line(header_parser& h, int32_t plane)
{
    int32_t p;
    h.need(h.int_line("plane", &p), "mra: plane out of sync");
    h.need(p == plane, "mra: plane out of sync");
}

// Frees the area together with its map, so a read that ends early leaves neither behind.
struct area_deleter {
    void operator()(mapman_area* a) const { mapman_area_free(a); }
};
using area_owner = std::unique_ptr<mapman_area, area_deleter>;

// Fills everything of the header after its version line.
void parse_header(header_parser& h, mapman_area* a, const char* name)
{
    std::string word;
    h.need(h.key("area_name") && h.word(&word), "mra: can't read area_name");
    // A header copied or renamed to another area's file name is refused, as the name inside must
    // match the one asked for.
    if (word != name)
        h.refuse("a_n:(" + escaped_text(word) + ") (" + escaped_text(name) + ")");
    h.need(h.float_line("ground_dist", &a->ground_dist), "mra: can't read ground_dist");
    h.need(h.float_line("skip", a->skip, 3), "mra: can't read skip");
    // Cells must have a size: the queries divide by it.
    h.need(std::isfinite(a->skip[0]) && std::isfinite(a->skip[2]) && a->skip[0] > 0 && a->skip[2] > 0,
           "mra: can't read skip");
    h.need(h.int_line("num_planes", &a->num_planes), "mra: can't read num_planes");
    // The count must be checked before the loops, because it indexes the per-plane arrays of the
    // area. The same holds for num_rooms and the room arrays below.
    h.need(a->num_planes >= 1 && a->num_planes <= MAX_AREA_PLANES, "mra: can't read num_planes");
    const int32_t planes = a->num_planes;
    for (int32_t p = 0; p < planes; ++p) {
        plane_line(h, p);
        h.need(h.float_line("wall_dist", &a->wall_dist[p]), "mra: can't read wall_dist");
        h.need(h.int_line("hole_dilation", &a->hole_dilation[p]), "mra: can't read hole dilation");
    }
    h.need(h.point_line("org_point", &a->org_point), "mra: can't read org_point");
    for (int32_t p = 0; p < planes; ++p) {
        plane_line(h, p);
        h.need(h.point_line("lo_point", &a->lo_point[p]), "mra: Can't read lo_point");
        h.need(h.point_line("hi_point", &a->hi_point[p]), "mra: Can't read hi_point");
    }
    h.need(h.int_line("org_cell", a->org_cell, 2), "mra: Can't read org_cell");
    for (int32_t p = 0; p < planes; ++p) {
        plane_line(h, p);
        h.need(h.int_line("lo_cell", a->lo_cell[p], 2), "mra: Can't read lo_cell");
        h.need(h.int_line("hi_cell", a->hi_cell[p], 2), "mra: Can't read hi_cell");
    }
    h.need(h.int_line("num_rooms", &a->num_rooms), "mra: Can't read num_rooms");
    h.need(a->num_rooms >= 1 && a->num_rooms <= MAX_ROOM_LIST_SIZE, "mra: Can't read num_rooms");
    for (int32_t r = 0; r < a->num_rooms; ++r) {
        h.need(h.key("room_list") && h.word(&word) && word.size() <= size_t(ROOM_NAME_LEN),
               "mra: Can't read room_list");
        // Rooms are stored as pointers found by name, so the rooms must exist before the area is
        // read.
        a->rooms[r] = room_by_name(word.c_str());
        if (!a->rooms[r])
            h.refuse("mra: Can't find room '" + escaped_text(word) + "'");
        for (int32_t p = 0; p < planes; ++p) {
            plane_line(h, p);
            h.need(h.point_line("room_lo_point", &a->room_lo_point[r][p]), "mra: can't read room_lo_point");
            h.need(h.point_line("room_hi_point", &a->room_hi_point[r][p]), "mra: can't read room_hi_point");
            h.need(h.int_line("room_lo_cell", a->room_lo_cell[r][p], 2), "mra: can't read room_lo_cell");
            h.need(h.int_line("room_hi_cell", a->room_hi_cell[r][p], 2), "mra: can't read room_hi_cell");
        }
    }
}

// The map's size: both sides 1..MAX_PMAP_SIDE, and the cell block no
// bigger than a resource can be.
bool map_size_fits(int32_t width, int32_t height)
{
    // The sides are limited before the size is worked out, and the product is taken in 64 bits, so
    // it cannot overflow before the comparison with MAX_RESOURCE_SIZE.
    if (width < 1 || height < 1 || width > MAX_PMAP_SIDE || height > MAX_PMAP_SIDE)
        return false;
    return int64_t(pmap_row_bytes(width)) * height <= MAX_RESOURCE_SIZE;
}

// Removes the loose compressed copy of a resource (its name with the last
// character replaced by '_'), so that the next load reads the new file.
void remove_compressed_copy(const char* name)
{
    char lookup[16];
    wpr_lookup_form(lookup, name);
    const std::string path = dos_local_path(lookup);
    // The result is ignored because there is often no such copy to remove.
    std::remove(path.c_str());
}

// The order of lines here is the file format: parse_header takes one line per key, so a line added
// or moved must change in both places. Writing stops at the first failure, and errno then still
// belongs to it.
bool write_header_text(FILE* f, const mapman_area* a)
{
    // The line ends are written as CR LF by hand because the file is opened in binary mode, which
    // does not translate them.
    auto line = [f](const char* format, auto... values) {
        return std::fprintf(f, format, values...) >= 0 && std::fputs("\r\n", f) >= 0;
    };
    auto point = [&](const char* key, const vec3& v) {
        char format[64];
        // The format is built in two steps: %% becomes % here, so the key lo_point gives
        // "lo_point: %f %f %f" for the real output. %f keeps six decimals, so 1/3 is stored as
        // 0.333333.
        std::snprintf(format, sizeof format, "%s: %%f %%f %%f", key);
        return line(format, double(v.x), double(v.y), double(v.z));
    };
    auto cell = [&](const char* key, const int32_t c[2]) {
        char format[64];
        std::snprintf(format, sizeof format, "%s: %%i %%i", key);
        return line(format, int(c[0]), int(c[1]));
    };
    const int planes = a->num_planes;
    bool ok = line("version: %i", AREA_FILE_VERSION) && line("area_name: %s", a->name) &&
              line("ground_dist: %f", double(a->ground_dist)) &&
              line("skip: %f %f %f", double(a->skip[0]), double(a->skip[1]), double(a->skip[2])) &&
              line("num_planes: %i", planes);
    for (int p = 0; ok && p < planes; ++p)
        ok = line("plane: %i", p) && line("wall_dist: %f", double(a->wall_dist[p])) &&
             line("hole_dilation: %i", int(a->hole_dilation[p]));
    ok = ok && point("org_point", a->org_point);
    for (int p = 0; ok && p < planes; ++p)
        ok = line("plane: %i", p) && point("lo_point", a->lo_point[p]) && point("hi_point", a->hi_point[p]);
    ok = ok && cell("org_cell", a->org_cell);
    for (int p = 0; ok && p < planes; ++p)
        ok = line("plane: %i", p) && cell("lo_cell", a->lo_cell[p]) && cell("hi_cell", a->hi_cell[p]);
    ok = ok && line("num_rooms: %i", int(a->num_rooms));
    for (int r = 0; ok && r < a->num_rooms; ++r) {
        ok = line("room_list: %s", a->rooms[r] ? a->rooms[r]->name : "");
        for (int p = 0; ok && p < planes; ++p)
            ok = line("plane: %i", p) && point("room_lo_point", a->room_lo_point[r][p]) &&
                 point("room_hi_point", a->room_hi_point[r][p]) &&
                 cell("room_lo_cell", a->room_lo_cell[r][p]) && cell("room_hi_cell", a->room_hi_cell[r][p]);
    }
    // map_size comes last of the values, as the reader takes it after parse_header. The closing
    // "eof" line is not read back by mapman_read_area.
    return ok && line("map_size: %i %i", int(a->map->width), int(a->map->height)) && line("%s", "eof");
}

// Writes one file of an area through `write` and its close; 0 when all of
// it reached the file, else the system's reason for the first failure.
template <typename Write>
int write_checked(FILE* f, Write write)
{
    // errno is cleared so that an old error is not reported as the reason. A failure that sets
    // none counts as EIO, since 0 would mean success.
    errno = 0;
    int error = write(f) ? 0 : (errno != 0 ? errno : EIO);
    // The close is run even after a failed write, so the file does not stay open. Its error counts
    // just when the writing went well, because buffered data may fail to reach the file as late as
    // here.
    if (!close_checked(f) && error == 0)
        error = errno;
    return error;
}

}  // namespace

pmap* alloc_pmap(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        graceful_exit("alloc_pmap: Unable to alloc map!");
    pmap* map;
    try {
        map = new pmap{{'P', 'M', 'A', 'P'}, width, height, {}, {}};
        // All cells start at 0 and lie in one block, which lets mapman_read_area fill the map with
        // a single read and write_area_files write it with one.
        map->cells.assign(size_t(pmap_row_bytes(width)) * size_t(height), 0);
        map->rows.resize(size_t(height));
    } catch (const std::bad_alloc&) {
        graceful_exit("alloc_pmap: Unable to alloc map!");
    }
    // The rows point into the cell block: with 4 bytes to a row, row 2 starts at byte 8. Resizing
    // cells later would leave these pointers dangling.
    for (int32_t y = 0; y < height; ++y)
        map->rows[size_t(y)] = map->cells.data() + size_t(y) * size_t(pmap_row_bytes(width));
    return map;
}

void free_pmap(pmap* map)
{
    if (!map || map->width == 0)
        return;
    std::memcpy(map->tag, "PFRE", 4);
    map->width = 0;
    delete map;
}

void mapman_area_free(mapman_area* area)
{
    if (!area)
        return;
    // The map may still be null when a header was refused halfway; free_pmap accepts that.
    free_pmap(area->map);
    delete area;
}

int32_t mapman_valid_area_name(const char* name)
{
    const size_t n = std::strlen(name);
    if (n < 1 || n > size_t(AREA_NAME_LEN))
        return 0;
    // The files NAME.hdr and NAME.map stay in the current folder.
    return std::strpbrk(name, "/\\:") ? 0 : 1;
}

// Returns null when the header is missing or has another version, so the caller can go on without
// the area. Any other defect ends the program with a message. The caller owns the result and frees
// it with mapman_area_free.
mapman_area* mapman_read_area(const char* name)
{
    if (!mapman_valid_area_name(name))
        graceful_exitf("mapman_read_area: Invalid area name '%s'!", escaped_text(name).c_str());
    std::vector<std::string> lines;
    const std::string header_file = std::string(name) + ".hdr";
    {
        zfile_ptr hdr(zopen(header_file.c_str(), "r"));
        if (!hdr.get())
            return nullptr;
        lines = read_lines(hdr.get());
    }
    area_owner area;
    int32_t size[2];
    {
        // The parser lives in its own block, so its reading place ends before the map file is
        // read. The later refusal names the .map file itself.
        header_parser h(std::move(lines), header_file);
        int32_t version = 0;
        if (!h.int_line("version", &version) || version != AREA_FILE_VERSION) {
            std::printf("mapman_read_area: Refusing to load '%s', outdated version\n",
                        escaped_text(name).c_str());
            return nullptr;
        }
        area.reset(new (std::nothrow) mapman_area{});
        if (!area)
            graceful_exit("mra: Unable to alloc map!");
        // The copy relies on the length test of mapman_valid_area_name at the top.
        std::strcpy(area->name, name);
        parse_header(h, area.get(), name);
        h.need(h.int_line("map_size", size, 2) && map_size_fits(size[0], size[1]),
               "mra: can't read map_size");
    }
    // The size has passed map_size_fits by now, which keeps the allocation and the int byte count
    // below within limits.
    area->map = alloc_pmap(size[0], size[1]);
    const std::string file = std::string(name) + ".map";
    zfile_ptr map_file(zopen(file.c_str(), "rb"));
    if (!map_file.get())
        graceful_exitf("mra: Can't open file '%s'!", escaped_text(file).c_str());
    const int bytes = int(area->map->cells.size());
    // A short file is refused, as the remaining cells would otherwise stay 0 and look like real
    // data.
    if (spool_fread(area->map->cells.data(), 1, bytes, map_file.get()) != bytes)
        refuse_where("mra: Can't read map data", where_text(file, 0));
    return area.release();
}

area_file_failure write_area_files(const mapman_area* area)
{
    if (!mapman_valid_area_name(area->name))
        graceful_exitf("write_area: Invalid area name '%s'!", escaped_text(area->name).c_str());
    const std::string hdr_name = std::string(area->name) + ".hdr";
    const std::string map_name = std::string(area->name) + ".map";
    // Both compressed copies go before anything is written, so that they cannot be loaded in place
    // of the new files.
    remove_compressed_copy(hdr_name.c_str());
    remove_compressed_copy(map_name.c_str());

    // Each file in turn; the first that fails ends the write.
    area_file_failure failure;
    // Records the first failure with its file, its error and whether the file had been opened;
    // write_area uses that last value to choose its response. Success leaves failure.error at 0.
    auto write_file = [&failure](const std::string& name, auto write) {
        errno = 0;
        FILE* f = file_open(name.c_str(), "wb");
        if (!f)
            failure = {name, errno != 0 ? errno : EIO, false};
        else if (const int error = write_checked(f, write); error != 0)
            failure = {name, error, true};
        return failure.error == 0;
    };
    // The map is written just when the header was completed.
    if (write_file(hdr_name, [area](FILE* f) { return write_header_text(f, area); })) {
        write_file(map_name, [area](FILE* f) {
            const size_t bytes = area->map->cells.size();
            return std::fwrite(area->map->cells.data(), 1, bytes, f) == bytes;
        });
    }
    // Either failure removes both files, so a header is not left beside missing or partial cells.
    // A later mapman_read_area then finds no header and returns null.
    if (failure.error != 0) {
        std::remove(dos_local_path(hdr_name.c_str()).c_str());
        std::remove(dos_local_path(map_name.c_str()).c_str());
    }
    return failure;
}

// A file that cannot be opened ends the program, while one that opened but could not be written in
// full gives a message and false, leaving the choice to the caller.
bool write_area(const mapman_area* area)
{
    const area_file_failure failure = write_area_files(area);
    if (failure.error == 0)
        return true;
    if (!failure.created)
        graceful_exitf("write_area: Can't open file '%s'!", escaped_text(failure.file).c_str());
    std::printf("write_area: Can't write file '%s'!\n", escaped_text(failure.file).c_str());
    return false;
}
