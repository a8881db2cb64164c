// The extended-MIDI reader and its conversion to a standard MIDI file.
#include "kits/sound/xmidi_image.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns an extended-MIDI image into a standard MIDI file in two steps. xmidi_read finds the FORM
// of the wanted sequence, decodes its EVNT chunk and returns a list of events sorted by time, with
// each note's duration made into a separate note-off. xmidi_to_smf then writes that list as a
// single track. Times are absolute ticks in the list and become differences only in the writer,
// which therefore depends on the sorted order. The chunk helpers check big-endian lengths against
// the enclosing area and hand on views into the image.
uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// A view that owns nothing; it is valid only as long as the image is.
struct span {
    const uint8_t* data;
    std::size_t size;
};

// Finds the chunk `id` among the chunks of `area`; a chunk that runs
// past the area is a fault.
bool find_chunk(span area, const char* id, span& body, std::string& error)
{
    std::size_t at = 0;
    while (at + 8 <= area.size) {
        const uint8_t* chunk = area.data + at;
        const uint32_t length = be32(chunk + 4);
        // The loop condition guarantees eight bytes here, so the subtraction cannot wrap.
        if (length > area.size - at - 8) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "' runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, id, 4) == 0) {
            body = {chunk + 8, length};
            return true;
        }
        // An odd body is followed by a pad byte that its length does not count.
        at += 8 + static_cast<std::size_t>(length) + (length & 1);
    }
    error = std::string("no '") + id + "' chunk";
    return false;
}

// The FORM XMID of sequence `number`.
bool find_sequence(span file, int number, span& form, std::string& error)
{
    if (file.size < 12) {
        error = "not an extended-MIDI file";
        return false;
    }
    span top{file.data, file.size};
    // A leading FORM XDIR only counts the sequences.
    if (std::memcmp(file.data, "FORM", 4) == 0 && std::memcmp(file.data + 8, "XDIR", 4) == 0) {
        const uint32_t length = be32(file.data + 4);
        if (length > file.size - 8) {
            error = "chunk 'FORM' runs past the end of the file";
            return false;
        }
        // A directory of length 14 is skipped with 22 bytes, one of length 15 with 24.
        const std::size_t skip = 8 + static_cast<std::size_t>(length) + (length & 1);
        // The pad byte of an odd directory may lie beyond the file; the limit then leaves an empty
        // area instead of a wrapped size.
        top = {file.data + std::min(skip, file.size), file.size - std::min(skip, file.size)};
    }
    if (top.size >= 12 && std::memcmp(top.data, "FORM", 4) == 0 &&
        std::memcmp(top.data + 8, "XMID", 4) == 0) {
        // A FORM without a catalogue around it holds one sequence, so only number 0 exists.
        if (number != 0) {
            error = "no such sequence";
            return false;
        }
        const uint32_t length = be32(top.data + 4);
        // The length includes the four-byte type, so a smaller one would wrap in `length - 4u`
        // below.
        if (length < 4 || length > top.size - 8) {
            error = "chunk 'FORM' runs past the end of the file";
            return false;
        }
        form = {top.data + 12, length - 4u};
        return true;
    }
    if (top.size < 12 || std::memcmp(top.data, "CAT ", 4) != 0 || std::memcmp(top.data + 8, "XMID", 4) != 0) {
        error = "not an extended-MIDI file";
        return false;
    }
    const uint32_t cat_length = be32(top.data + 4);
    if (cat_length < 4 || cat_length > top.size - 8) {
        error = "chunk 'CAT ' runs past the end of the file";
        return false;
    }
    span forms{top.data + 12, cat_length - 4u};
    int seen = 0;
    std::size_t at = 0;
    while (at + 12 <= forms.size) {
        const uint8_t* chunk = forms.data + at;
        const uint32_t length = be32(chunk + 4);
        if (length < 4 || length > forms.size - at - 8) {
            error = "chunk 'FORM' runs past the end of the file";
            return false;
        }
        // The count comes last in the condition, so only XMID forms are numbered: number 1 is the
        // second of them, whatever other chunks lie between.
        if (std::memcmp(chunk, "FORM", 4) == 0 && std::memcmp(chunk + 8, "XMID", 4) == 0 &&
            seen++ == number) {
            form = {chunk + 12, length - 4u};
            return true;
        }
        at += 8 + static_cast<std::size_t>(length) + (length & 1);
    }
    error = "no such sequence";
    return false;
}

bool read_number(span s, std::size_t& at, uint32_t& value)
{
    // Each byte adds seven bits, and a set high bit means another follows: 0x81 0x48 gives 1 * 128
    // + 72 = 200. At most four bytes are taken, so the value stays within 28 bits. It fails when
    // the data runs out or the fourth byte still asks for more.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= s.size)
            return false;
        const uint8_t b = s.data[at++];
        value = value << 7 | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

int data_bytes(uint8_t status)
{
    // Program change and channel pressure carry one data byte. The caller has already dealt with
    // statuses from 0xF0 up.
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    default: return 2;
    }
}

// Controllers that only steer the extended format's own playback
// (branches, loops, callbacks): the synthesizer does not get them.
bool format_controller(uint8_t controller) { return controller >= 110 && controller <= 120; }

void put_number(std::vector<uint8_t>& out, uint32_t value)
{
    // Five groups of seven bits hold any 32-bit value. They are gathered lowest first and written
    // in reverse: 200 is stored as 0x48, 0x81 and goes out as 0x81 0x48.
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while (value >>= 7)
        bytes[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n)
        out.push_back(bytes[--n]);
}

void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

bool xmidi_read(const uint8_t* image, std::size_t size, int number, std::vector<xmidi_event>& events,
                std::string& error)
{
    events.clear();
    span form;
    if (!image || number < 0 || !find_sequence({image, size}, number, form, error))
        return false;
    span evnt;
    if (!find_chunk(form, "EVNT", evnt, error))
        return false;

    // Sorting keeps the order of events of equal time; note-offs made
    // from durations carry a lower rank so that a repeated note is let go
    // before it sounds again.
    struct ranked {
        xmidi_event event;
        int rank;
    };
    // Entries are gathered in file order, where a note-off lies beside its note instead of at its
    // own time, so the list has to be sorted afterwards.
    std::vector<ranked> out;
    uint32_t time = 0;
    std::size_t at = 0;
    bool ended = false;
    while (at < evnt.size && !ended) {
        const uint8_t status = evnt.data[at++];
        // Bytes below 0x80 are delays that simply add up, unlike the numbers of a standard file:
        // 0x7F 0x7F 0x0A waits 127 + 127 + 10 = 264 ticks.
        if (status < 0x80) {
            time += status;
            continue;
        }
        // The limit counts the entries kept, including the note-offs made from durations.
        if (out.size() >= XMIDI_MAX_EVENTS) {
            error = "too many events";
            return false;
        }
        xmidi_event e{time, {status}};
        if (status == 0xFF) {
            if (at >= evnt.size) {
                error = "meta event cut short";
                return false;
            }
            const uint8_t type = evnt.data[at++];
            uint32_t length;
            // read_number never moves `at` past the end, so `evnt.size - at` cannot wrap.
            if (!read_number(evnt, at, length) || length > evnt.size - at) {
                error = "meta event cut short";
                return false;
            }
            at += length;
            // The end-of-track event stops the reading even when bytes follow it; the writer adds
            // its own.
            if (type == 0x2F)
                ended = true;
            continue;  // timing is fixed; texts and tempos are not played
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length;
            if (!read_number(evnt, at, length) || length > evnt.size - at) {
                error = "system exclusive event cut short";
                return false;
            }
            // A standard file also wants the length between the status byte and the data, so it is
            // put back in front of the bytes.
            put_number(e.bytes, length);
            e.bytes.insert(e.bytes.end(), evnt.data + at, evnt.data + at + length);
            at += length;
            out.push_back({std::move(e), 1});
            continue;
        }
        // The remaining system statuses have no length to skip by, so the reader could not find
        // the next event.
        if (status >= 0xF0) {
            error = "unknown event";
            return false;
        }
        const int count = data_bytes(status);
        if (at + static_cast<std::size_t>(count) > evnt.size) {
            error = "channel event cut short";
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const uint8_t b = evnt.data[at++];
            // Each channel event must bring its own status and all its data; a set high bit here
            // means the stream is out of step.
            if (b & 0x80) {
                error = "data byte out of range";
                return false;
            }
            e.bytes.push_back(b);
        }
        if ((status & 0xF0) == 0x90) {
            uint32_t duration;
            // The duration follows every note-on, even one with velocity 0, and must be read to
            // stay in step.
            if (!read_number(evnt, at, duration)) {
                error = "note duration cut short";
                return false;
            }
            // A note-on with velocity 0 already means note-off, so it gets no second one.
            if (e.bytes[2] != 0) {
                // A note at tick 100 lasting 30 is let go at 130. The sum is made in 64 bits and
                // held at the largest 32-bit time, so a very long note cannot wrap round to an
                // early one.
                const uint64_t off = static_cast<uint64_t>(time) + duration;
                out.push_back({xmidi_event{static_cast<uint32_t>(std::min<uint64_t>(off, UINT32_MAX)),
                                           {static_cast<uint8_t>(0x80 | (status & 0x0F)), e.bytes[1], 0}},
                               0});
            }
        } else if ((status & 0xF0) == 0xB0 && format_controller(e.bytes[1])) {
            // The data bytes have been read by now, so dropping the event leaves the position
            // right.
            continue;
        }
        out.push_back({std::move(e), 1});
    }
    std::stable_sort(out.begin(), out.end(), [](const ranked& a, const ranked& b) {
        return a.event.time != b.event.time ? a.event.time < b.event.time : a.rank < b.rank;
    });
    events.reserve(out.size());
    for (ranked& r : out)
        events.push_back(std::move(r.event));
    return true;
}

// The track is built first because its length stands in front of it in the file. An empty list
// still gives a complete file with a tempo and an end.
std::vector<uint8_t> xmidi_to_smf(const std::vector<xmidi_event>& events)
{
    std::vector<uint8_t> track;
    // 500,000 microseconds a quarter note at 60 ticks a quarter: 120 ticks a second.
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    uint32_t last = 0;
    for (const xmidi_event& e : events) {
        // Events must come in time order, as the unsigned difference would wrap otherwise: ticks
        // 100 and 130 give a delta of 30. The cap is the largest number that fits the four bytes a
        // MIDI file allows.
        put_number(track, std::min<uint32_t>(e.time - last, 0x0FFFFFFF));
        last = e.time;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // A standard track must close with this event, here with no delay after the last one.
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    // The header has a body of 6 bytes: format 0, one track, 60 ticks a quarter note, which the
    // tempo above relies on.
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 60, 'M', 'T', 'r', 'k'};
    put_be32(smf, static_cast<uint32_t>(track.size()));
    smf.insert(smf.end(), track.begin(), track.end());
    return smf;
}
