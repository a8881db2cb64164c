// Screen metrics, message boxes, the cursor and the system palette.
#include <cstdio>

#include "platform/win32/win32_state.h"

namespace {

// The system's 20 static colours: 10 at the start of the palette, 10 at its end.
constexpr uint8_t SYSTEM_COLOURS[SCREEN_RESERVED_ENTRIES][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// The terminal reads UTF-8; the program writes the Windows character set.
std::string latin1_to_utf8(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        // Made unsigned first, because a plain char may be negative and would then pass the test
        // for ASCII.
        const uint8_t c = uint8_t(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Codes from 0x80 up take two bytes: 0xE9 becomes 0xC3 (0xC0 with the top two bits, 3)
            // and 0xA9 (0x80 with the low six, 0x29).
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

int win32_get_system_metric(win32_metric metric)
{
    const win32_config& c = win32_state().config;
    // Any metric other than the width is answered with the height.
    return metric == win32_metric::screen_width ? c.screen_width : c.screen_height;
}

int win32_message_box(win32_window*, const char* text, const char* caption, uint32_t flags)
{
    win32_system& s = win32_state();
    // Recorded before it is shown, so the list has the box even while it is open; null strings are
    // stored as empty.
    s.boxes.push_back({caption ? caption : "", text ? text : "", flags});
    // This reference into the list holds until another box is added.
    const win32_message_box_record& box = s.boxes.back();
    // Closed by the user or taken down by a quit request alike: an OK box
    // has one answer.
    if (s.host->message_box(latin1_to_utf8(box.caption), latin1_to_utf8(box.text)))
        return BOX_RESULT_OK;
    // When the host shows no box, the text goes to stderr, flushed at once so that it is out even
    // if the program ends right after.
    const std::string line = "[" + box.caption + "] " + box.text + "\n";
    std::fputs(latin1_to_utf8(line).c_str(), stderr);
    std::fflush(stderr);
    return BOX_RESULT_OK;
}

const std::vector<win32_message_box_record>& win32_message_boxes() { return win32_state().boxes; }

const win32_cursor* win32_arrow_cursor()
{
    static const win32_cursor arrow = [] {
        win32_cursor c;
        c.arrow = true;
        c.width = c.height = 32;
        return c;
    }();
    return &arrow;
}

// Gives null for a size that is not positive, a width that is not a multiple of 8 or a missing
// mask. Both masks must hold width / 8 * height bytes, 128 for 32x32, and are copied, so the
// caller's arrays may go afterwards.
const win32_cursor* win32_create_cursor(int hot_x, int hot_y, int width, int height, const uint8_t* and_mask,
                                        const uint8_t* xor_mask)
{
    if (width <= 0 || height <= 0 || width % 8 != 0 || !and_mask || !xor_mask)
        return nullptr;
    auto cursor = std::make_unique<win32_cursor>();
    cursor->hot_x = hot_x;
    cursor->hot_y = hot_y;
    cursor->width = width;
    cursor->height = height;
    const size_t bytes = size_t(width / 8) * size_t(height);
    cursor->and_mask.assign(and_mask, and_mask + bytes);
    cursor->xor_mask.assign(xor_mask, xor_mask + bytes);
    win32_system& s = win32_state();
    s.cursors.push_back(std::move(cursor));
    // The list owns the cursor through a pointer, so the address returned stays good when the list
    // grows.
    return s.cursors.back().get();
}

const win32_cursor* win32_set_cursor(const win32_cursor* cursor)
{
    win32_system& s = win32_state();
    const win32_cursor* before = s.cursor;
    s.cursor = cursor;
    return before;
}

// The count has no limits in either direction, so callers that need an exact value step until the
// returned count matches.
int win32_show_cursor(bool show)
{
    win32_system& s = win32_state();
    s.cursor_count += show ? 1 : -1;
    return s.cursor_count;
}

int win32_screen_reserved_entries() { return SCREEN_RESERVED_ENTRIES; }

// Writes three bytes per entry, so out needs 3 * count bytes. Entries outside both halves, or
// outside 0 to 255, come out black.
void win32_system_palette_entries(int first, int count, uint8_t* out)
{
    constexpr int HALF = SCREEN_RESERVED_ENTRIES / 2;
    for (int i = 0; i < count; ++i) {
        const int entry = first + i;
        const uint8_t* colour = nullptr;
        static constexpr uint8_t BLACK[3] = {0, 0, 0};
        if (entry >= 0 && entry < HALF)
            colour = SYSTEM_COLOURS[entry];
        else if (entry >= 256 - HALF && entry < 256)
            colour = SYSTEM_COLOURS[entry - (256 - 2 * HALF)];
        else
            colour = BLACK;
        out[3 * i + 0] = colour[0];
        out[3 * i + 1] = colour[1];
        out[3 * i + 2] = colour[2];
    }
}
