// The walk of an element list that writes it back as statements.
#include "graphics/models/clump_writer.h"

#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"

namespace {

// What the reader's material slot holds after the statements written so
// far, as far as the writer states it.
struct written_material {
    int has_texture = 0;
    int texture_index = 0;
    bool colour_known = false;  // kept from the file read before
    int colour = 0;
    float opacity = 0.9999f;
    int refraction = 0;

    // A colour of -1 becomes 4294967295 as unsigned and so counts as textured; palette indices 0
    // to 255 do not.
    bool textured() const { return has_texture || (colour_known && static_cast<unsigned>(colour) >= 256u); }
};

// Walks the list twice: number_records gives each linkable record its index, then write_record
// emits the statements in list order. material_ follows what those statements leave in the
// reader's slot, so that a triangle or quadric is preceded only by the material statements that
// change something. The ops and the list are borrowed and must outlive the writer.
class list_writer {
public:
    list_writer(const clump_write_ops& ops, void* out) : ops_(ops), out_(out) {}

    void write(const clump_element* list)
    {
        // Must come before any writing, since a plane or triangle can link to a record further
        // down the list.
        number_records(list);
        bool ended = false;
        for (const clump_element* e = list; e; e = e->next) {
            write_record(e);
            if (e->kind == clump_kind::end)
                ended = true;
        }
        // A list without an end record still gets its closing keyword.
        if (!ended)
            statement(VRX_MODELEND);
    }

private:
    const clump_write_ops& ops_;
    void* out_;
    std::unordered_map<const clump_element*, int> index_;
    written_material material_;

    // Every plane, triangle and vertex gets its 1-based number within the
    // innermost open object or clump, as the reader counts them.
    void number_records(const clump_element* list)
    {
        struct counts {
            int planes = 0, triangles = 0, vertices = 0;
        };
        // The first entry counts records that lie outside any object or clump.
        std::vector<counts> levels(1);
        for (const clump_element* e = list; e; e = e->next) {
            // Fetched again for every record, because emplace_back may move the counts.
            counts& c = levels.back();
            switch (e->kind) {
            // Counting up before storing makes the first number 1, which leaves 0 free to mean no
            // link. With two vertices in a clump, then an object holding one, then another vertex
            // in the clump, the numbers are 1, 2, 1, 3.
            case clump_kind::vertex: index_[e] = ++c.vertices; break;
            case clump_kind::triangle: index_[e] = ++c.triangles; break;
            case clump_kind::plane: index_[e] = ++c.planes; break;
            case clump_kind::object_begin:
            case clump_kind::clump_begin: levels.emplace_back(); break;
            case clump_kind::object_end:
            case clump_kind::clump_end:
                // An end without a begin leaves the outermost counts in place, so levels.back()
                // stays valid.
                if (levels.size() > 1)
                    levels.pop_back();
                break;
            default: break;
            }
        }
    }

    // Gives 0 for a null link and for a record that was never numbered.
    int index_of(const clump_element* e) const
    {
        auto found = e ? index_.find(e) : index_.end();
        return found == index_.end() ? 0 : found->second;
    }

    void statement(int token) { ops_.keyword(out_, token); }
    void end() { ops_.line_end(out_); }
    void reals(const float* v, int n)
    {
        for (int i = 0; i < n; ++i)
            ops_.real(out_, v[i]);
    }
    void vec(const vec3& v)
    {
        const float r[3] = {v.x, v.y, v.z};
        reals(r, 3);
    }

    // Only writes the line; the callers bring material_ up to date, here and for colour_statement.
    void texture_statement(const char* name)
    {
        statement(VRX_TEXTURE);
        ops_.word(out_, name);
        end();
    }

    void colour_statement(vec3 rgb)
    {
        statement(VRX_COLOR);
        vec(rgb);
        end();
    }

    // The palette holds blue first, so the bytes are swapped and scaled to 0..1: 0, 128, 255
    // becomes red 1, green 0.502, blue 0. The mask keeps the lookup within 256 entries.
    static vec3 palette_colour(int index)
    {
        const uint8_t* bgr = textures.palette[index & 0xFF];
        return vec3{bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f};
    }

    void set_texture(int index)
    {
        if (material_.textured() && material_.texture_index == index)
            return;
        // A texture that the level does not list was not found when the
        // file was read: any name that is none reads back the same.
        bool listed = index >= 0 && index < textures.store.count;
        texture_statement(listed ? textures.store.names[index].c_str() : "?");
        material_.has_texture = 1;
        // Keeps the triangle's own index even when "?" was written, so a run of triangles with the
        // same unlisted texture writes one Texture line.
        material_.texture_index = index;
        material_.colour_known = true;
        material_.colour = -1;
    }

    void set_colour(int colour)
    {
        // The first colour is always written, even index 0, because colour_known starts false.
        // After a texture the colour is written again even if it was used before.
        if (!material_.textured() && material_.colour_known && material_.colour == colour)
            return;
        colour_statement(palette_colour(colour));
        material_.has_texture = 0;
        material_.colour_known = true;
        material_.colour = colour;
    }

    void set_opacity(float opacity)
    {
        // An exact comparison, so any change in the value is written. A first triangle at 0.9999
        // needs no line.
        if (opacity == material_.opacity)
            return;
        statement(VRX_OPACITY);
        ops_.real(out_, opacity);
        end();
        material_.opacity = opacity;
    }

    // The statement has no argument and flips the reader's state, so one too many or too few would
    // invert every later triangle. Flags of 0, 1, 1, 0 give a toggle before the second and the
    // fourth triangle.
    void set_refraction(int refraction)
    {
        if (refraction == material_.refraction)
            return;
        statement(VRX_TOGGLEREFRACTION);
        end();
        material_.refraction = refraction;
    }

    // The material lines must come before the Triangle line, since the reader fills a triangle
    // from its current slot. The line holds the vertex numbers, then the next triangle in the
    // plane, or 0 at the end of the chain.
    void write_triangle(const clump_triangle* t)
    {
        if (t->textured)
            set_texture(t->texture_index);
        else
            set_colour(t->colour);
        set_opacity(t->opacity);
        set_refraction(t->flags & TRIANGLE_REFRACTION ? 1 : 0);
        statement(VRX_TRIANGLE);
        for (const clump_vertex* v : t->vertices)
            ops_.index(out_, index_of(v));
        ops_.index(out_, index_of(t->next_in_plane));
        end();
    }

    void write_plane(const clump_plane* p)
    {
        statement(VRX_PLANE);
        vec(p->normal);
        vec(p->point);
        // The reader can tell the four links apart only by position, so a missing one is written
        // as 0 and not left out. The casts give the list one element type.
        for (const clump_element* link : {static_cast<const clump_element*>(p->first_child),
                                          static_cast<const clump_element*>(p->second_child),
                                          static_cast<const clump_element*>(p->list_against),
                                          static_cast<const clump_element*>(p->list_along)})
            ops_.index(out_, index_of(link));
        if (p->flags & PLANE_ROOT)
            ops_.word(out_, "Root");
        end();
    }

    void write_quadric(const clump_quadric* q)
    {
        // A colour outside the palette writes no Color line and leaves the current one in force.
        if (q->colour >= 0 && q->colour < 256)
            set_colour(q->colour);
        set_opacity(q->opacity);
        statement(VRX_QUADRIC);
        // Sent as doubles, because passing them through real would cut them to float precision.
        for (double c : q->coefficients)
            ops_.real_double(out_, c);
        end();
    }

    void write_comment(const char* text)
    {
        size_t blanks = std::string(text).find_first_not_of(" \t\v\f");
        // The npos test must come first, as a text of blanks alone has no character to look at. "
        // # hull" goes out unchanged, while "foo" becomes "# foo".
        if (blanks != std::string::npos && text[blanks] == '#') {
            ops_.comment(out_, text);
        } else {
            // A word of the other formats that is no statement of this one.
            ops_.comment(out_, ("# " + std::string(text)).c_str());
        }
    }

    void write_record(const clump_element* e)
    {
        // Cases that break share the line end at the bottom. Those that return have already ended
        // their lines or, like the header, write nothing; a break there would add an empty line.
        switch (e->kind) {
        case clump_kind::header: return;
        case clump_kind::object_begin: {
            const auto* o = clump_as<clump_object_begin>(e);
            statement(VRX_OBJECTBEGIN);
            ops_.word(out_, o->name);
            vec(o->centre);
            ops_.real(out_, o->radius);
            if (o->fuse_flags & FUSE_SOURCE)
                ops_.word(out_, "FuseSource");
            if (o->fuse_flags & FUSE_TARGET)
                ops_.word(out_, "FuseTarget");
            break;
        }
        case clump_kind::object_end: statement(VRX_OBJECTEND); break;
        case clump_kind::object_ref:
            statement(VRX_OBJECT);
            ops_.word(out_, clump_as<clump_object_ref>(e)->name);
            break;
        case clump_kind::vertex: {
            const auto* v = clump_as<clump_vertex>(e);
            statement(VRX_VERTEX);
            vec(v->position);
            // UV follows on the same line as its vertex, with no line end between them.
            statement(VRX_UV);
            ops_.real(out_, v->u);
            ops_.real(out_, v->v);
            break;
        }
        case clump_kind::clump_begin: statement(VRX_CLUMPBEGIN); break;
        case clump_kind::clump_end: statement(VRX_CLUMPEND); break;
        case clump_kind::colour: {
            const auto* c = clump_as<clump_colour>(e);
            // Written even when it repeats the current colour, unlike set_colour. Recording the
            // index here spares a following triangle of that colour a second Color line.
            colour_statement(c->rgb);
            material_.has_texture = 0;
            material_.colour_known = true;
            material_.colour = c->index;
            return;
        }
        // These values are not tracked in material_, so each record is written as it comes and
        // triangles never restate them.
        case clump_kind::diffuse:
        case clump_kind::ambient:
        case clump_kind::specular:
            statement(e->kind == clump_kind::diffuse   ? VRX_DIFFUSE
                      : e->kind == clump_kind::ambient ? VRX_AMBIENT
                                                       : VRX_SPECULAR);
            ops_.real(out_, clump_as<clump_value>(e)->value);
            break;
        case clump_kind::grid:
            statement(VRX_GRID);
            reals(clump_as<clump_grid>(e)->values, 4);
            break;
        case clump_kind::identity: statement(VRX_IDENTITY); break;
        case clump_kind::light_sampling:
            statement(VRX_LIGHTSAMPLING);
            ops_.word(out_, clump_as<clump_light_sampling>(e)->vertex ? "Vertex" : "Facet");
            break;
        case clump_kind::plane: write_plane(clump_as<clump_plane>(e)); return;
        case clump_kind::quadric: write_quadric(clump_as<clump_quadric>(e)); return;
        case clump_kind::rotate:
        case clump_kind::scale:
        case clump_kind::translate:
            statement(e->kind == clump_kind::rotate  ? VRX_ROTATE
                      : e->kind == clump_kind::scale ? VRX_SCALE
                                                     : VRX_TRANSLATE);
            vec(clump_as<clump_vector>(e)->value);
            break;
        case clump_kind::texture: {
            const char* name = clump_as<clump_texture>(e)->name;
            texture_statement(name);
            // What the reader makes of the name, as for a triangle.
            int index = texture_find_nocase(name);
            if (strcasecmp(name, "NULL") == 0) {
                // Only the flag is cleared. If a texture came before, colour is still -1 and the
                // slot counts as textured until a colour is written.
                material_.has_texture = 0;
            } else {
                material_.has_texture = 1;
                // A name that is not found counts as texture 0, so a following triangle with index
                // 0 writes no further Texture line.
                material_.texture_index = index < 0 ? 0 : index;
                material_.colour_known = true;
                material_.colour = -1;
            }
            return;
        }
        case clump_kind::transform: {
            const auto* t = clump_as<clump_transform>(e);
            statement(VRX_TRANSFORM);
            for (const auto& row : t->matrix.m)
                reals(row, 3);
            break;
        }
        case clump_kind::transform_begin: statement(VRX_TRANSFORMBEGIN); break;
        case clump_kind::transform_end: statement(VRX_TRANSFORMEND); break;
        case clump_kind::triangle: write_triangle(clump_as<clump_triangle>(e)); return;
        case clump_kind::word: write_comment(clump_as<clump_word>(e)->text); return;
        case clump_kind::end: statement(VRX_MODELEND); break;
        }
        end();
    }
};

}  // namespace

// Each call uses a new writer, so numbering and material state start afresh and nothing carries
// over between lists. Write errors are not reported here; the owner of out has to check for them.
void clump_write_list(const clump_element* list, const clump_write_ops& ops, void* out)
{
    list_writer(ops, out).write(list);
}
