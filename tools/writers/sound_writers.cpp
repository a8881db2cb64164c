// The sample and sequence writers.
#include "tools/writers/sound_writers.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Builds sound files in memory as byte strings: WAVE samples, extended-MIDI sequences, driver
// images and driver settings text. Sizes stand ahead of the data they measure, so each container
// is assembled from the inside out, with finished parts wrapped by their header. RIFF sizes and
// the plain numbers go through put_le, while the IFF chunks of a sequence take big-endian sizes
// from chunk. The functions share no state and leave writing to disk to the caller.
void put_le(std::string& out, uint32_t value, int bytes)
{
    // Low byte first: 0x112 in 4 bytes gives 12 01 00 00. At most 4 bytes may be asked for, as a
    // longer shift would exceed the value's width.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

void put_be32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

// MIDI variable-length number: groups of 7 bits, highest first, with the top bit set on all but
// the last byte. 200 gives 81 48. The groups are found lowest first, hence the buffer that is
// emptied backwards.
void put_number(std::string& out, uint32_t value)
{
    // Five groups of 7 bits cover all 32 bits.
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(value & 0x7F);
    while (value >>= 7)
        bytes[n++] = static_cast<char>(0x80 | (value & 0x7F));
    while (n)
        out.push_back(bytes[--n]);
}

// An IFF chunk, padded to an even length.
std::string chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    // The size leaves out the header and the pad byte: a 5-byte body records 5 but takes 14 bytes
    // in all.
    put_be32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() & 1)
        out.push_back(0);
    return out;
}

}  // namespace

std::string wav_bytes(int rate, int bits, int channels, const std::vector<int16_t>& samples)
{
    std::string data;
    for (int16_t s : samples) {
        // 8-bit WAVE samples are unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and
        // 32767 becomes 255.
        if (bits == 8)
            data.push_back(static_cast<char>((s >> 8) + 128));
        else
            put_le(data, static_cast<uint16_t>(s), 2);
    }
    std::string format;
    put_le(format, 1, 2);
    put_le(format, static_cast<uint32_t>(channels), 2);
    put_le(format, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample frame: 22050 Hz, 16 bits and 2 channels give 88200
    // and 4.
    put_le(format, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    put_le(format, static_cast<uint32_t>(channels * bits / 8), 2);
    put_le(format, static_cast<uint32_t>(bits), 2);
    std::string body = "WAVE";
    for (auto [id, part] : {std::pair{"fmt ", &format}, std::pair{"data", &data}}) {
        body += id;
        put_le(body, static_cast<uint32_t>(part->size()), 4);
        body += *part;
        // The pad is missing from the chunk's own size but counts in the RIFF size, which is taken
        // from the finished body.
        if (part->size() & 1)
            body.push_back(0);
    }
    std::string out = "RIFF";
    put_le(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

std::string xmidi_bytes(const xmidi_song& song)
{
    struct timed {
        uint32_t time;
        std::string bytes;
    };
    std::vector<timed> events;
    for (const xmidi_channel_setup& c : song.channels) {
        const char status = static_cast<char>(c.channel & 0x0F);
        events.push_back({0, {static_cast<char>(0xC0 | status), static_cast<char>(c.program)}});
        events.push_back({0, {static_cast<char>(0xB0 | status), 7, static_cast<char>(c.volume)}});
        events.push_back({0, {static_cast<char>(0xB0 | status), 10, static_cast<char>(c.pan)}});
    }
    uint32_t end = song.length;
    for (const xmidi_note& n : song.notes) {
        // An XMIDI note-on carries its duration after the velocity, so no note-off event is
        // needed.
        std::string bytes = {static_cast<char>(0x90 | (n.channel & 0x0F)), static_cast<char>(n.key & 0x7F),
                             static_cast<char>(n.velocity & 0x7F)};
        put_number(bytes, n.duration);
        events.push_back({n.start, bytes});
        end = std::max(end, n.start + n.duration);
    }
    // Stable, so that the channel setups, pushed first at time 0, stay ahead of notes that start
    // at 0.
    std::stable_sort(events.begin(), events.end(),
                     [](const timed& a, const timed& b) { return a.time < b.time; });

    std::string evnt;
    uint32_t now = 0;
    // A delay is a run of bytes below 0x80 that add up: 300 ticks give 7F 7F 2E, and no gap gives
    // no byte. The sort keeps event times from falling below now, where the unsigned gap would
    // wrap.
    auto wait_until = [&](uint32_t time) {
        for (uint32_t gap = time - now; gap > 0;) {
            const uint32_t step = std::min<uint32_t>(gap, 0x7F);
            evnt.push_back(static_cast<char>(step));
            gap -= step;
        }
        now = time;
    };
    for (const timed& e : events) {
        wait_until(e.time);
        evnt += e.bytes;
    }
    wait_until(end);
    // The explicit length keeps the zero byte that ends the end-of-track event.
    evnt += std::string("\xFF\x2F\x00", 3);

    // The instruments the song uses, as (program, bank) pairs.
    std::string timb;
    put_le(timb, static_cast<uint32_t>(song.channels.size()), 2);
    for (const xmidi_channel_setup& c : song.channels) {
        timb.push_back(static_cast<char>(c.program));
        timb.push_back(0);
    }
    std::string info;
    put_le(info, 1, 2);
    const std::string xdir = chunk("FORM", "XDIR" + chunk("INFO", info));
    const std::string form = chunk("FORM", "XMID" + chunk("TIMB", timb) + chunk("EVNT", evnt));
    return xdir + chunk("CAT ", "XMID" + form);
}

std::string driver_image_bytes(bool midi, const std::string& device_name, const driver_io& io)
{
    constexpr uint32_t io_list = 256;
    // Zero filling also ends the device name: cut to 60 bytes from offset 186, it stops at 246,
    // short of the I/O list at 256.
    std::string out(io_list + 24, '\0');
    out.replace(0, 7, midi ? "AIL3MDI" : "AIL3DIG");
    std::string header;
    put_le(header, 0x112, 4);
    put_le(header, io_list, 4);  // segment 0: an offset into the image
    put_le(header, 1, 2);
    // Each replacement is as long as what it replaces, so later offsets don't move.
    out.replace(8, header.size(), header);
    out.replace(186, std::min<std::size_t>(device_name.size(), 60), device_name.substr(0, 60));
    std::string parms;
    for (int16_t v : {io.io_address, io.irq, io.dma_8_bit, io.dma_16_bit})
        put_le(parms, static_cast<uint16_t>(v), 2);
    out.replace(io_list, parms.size(), parms);
    return out;
}

std::string driver_ini_text(const std::string& device_name, const std::string& driver_file,
                            const driver_io& io)
{
    char address[16];
    // -1 stays decimal; other addresses are hexadecimal, so 0x220 becomes "220h".
    if (io.io_address == -1)
        std::snprintf(address, sizeof address, "-1");
    else
        std::snprintf(address, sizeof address, "%Xh",
                      static_cast<unsigned>(static_cast<uint16_t>(io.io_address)));
    return ";\r\n;Sound driver settings\r\n;\r\n\r\n"
           "DEVICE      " +
           device_name +
           "\r\n"
           "DRIVER      " +
           driver_file +
           "\r\n"
           "IO_ADDR     " +
           address +
           "\r\n"
           "IRQ         " +
           std::to_string(io.irq) +
           "\r\n"
           "DMA_8_BIT   " +
           std::to_string(io.dma_8_bit) +
           "\r\n"
           "DMA_16_BIT  " +
           std::to_string(io.dma_16_bit) + "\r\n";
}
