// The drives' side of the serial bus: command frames arrive byte by byte
// through SEROUT, replies go back through SERIN, paced by the serial step
// with POKEY's serial interrupts.
#include <cstring>

#include "emulator/chips/chip_regs.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"

namespace emu {

namespace {

// Collects bytes sent by the program into command and data frames, carries them out on the disk
// images and plays the replies back. sio_serial_byte gathers five command bytes and calls
// command_frame_done, which prepares a reply in bus; an accepted write then switches to a data
// phase that ends in data_frame_done. serial_tick separately hands out the reply byte by byte and
// raises the serial interrupts. All of it shares the single bus state, so one transfer is in
// progress at a time.
constexpr int SIO_FRAME_SIZE = 260;
// Room for the longest reply: two status bytes, 256 data bytes and a checksum.
constexpr int REPLY_SIZE = 259;
constexpr int COMMAND_FRAME = 5;
constexpr int START_DELAY = 10;
constexpr int QUEUE_EMPTY_DELAY = 4;

constexpr uint8_t ACK = 'A', COMPLETE = 'C', NAK = 'N', ERROR = 'E';

// IRQST/IRQEN bits (IRQST active low).
constexpr uint8_t IRQ_SERIAL_DONE = 0x08;
constexpr uint8_t IRQ_SERIAL_NEEDED = 0x10;
constexpr uint8_t IRQ_SERIAL_INPUT = 0x20;

struct serial_bus_state {
    // Holds the command frame and later the data frame, which needs at most 1 + 256 bytes.
    uint8_t frame[SIO_FRAME_SIZE];
    int frame_count;
    int data_phase;
    uint8_t reply[REPLY_SIZE];
    // reply_length counts the bytes still to be delivered, not the full size; reply_position is
    // the next one.
    int reply_length, reply_position;
    int drive, sector, sector_size;
    // Set when the command is decoded and used again when the write's data is complete.
    long file_offset;
    int output_needed, output_done;
    int input_delay;
};

serial_bus_state bus;

void reply_set(std::initializer_list<uint8_t> bytes)
{
    int n = 0;
    for (uint8_t b : bytes)
        bus.reply[n++] = b;
    bus.reply_length = n;
    bus.reply_position = 0;
}

// Bytes of the data frame of the sector in progress.
int data_bytes() { return bus.sector_size == 256 && bus.sector >= 4 ? 256 : 128; }

void command_status(const drive_entry& d)
{
    std::FILE* f = drive_open(d, "rb");
    if (!f)
        return;  // no answer: the drive is not there
    std::fclose(f);
    uint8_t status[4];
    drive_status_frame(d, status);
    reply_set({ACK, COMPLETE, status[0], status[1], status[2], status[3], sio_checksum(status, 4)});
}

void command_read(const drive_entry& d)
{
    const int n = data_bytes();
    if (bus.sector < 1 || bus.sector > d.sector_count) {
        reply_set({ERROR});
        return;
    }
    // An image that cannot be read, or a sector beyond its end, is an
    // error, never a sector of stale bytes.
    std::FILE* f = drive_open(d, "rb");
    // The range check also positions the file at the sector, so it has to run before the read.
    const bool read = f && drive_range_in_file(f, bus.file_offset, n) &&
                      std::fread(bus.reply + 2, 1, size_t(n), f) == size_t(n);
    if (f)
        std::fclose(f);
    if (!read) {
        reply_set({ACK, ERROR});
        return;
    }
    bus.reply[0] = ACK;
    bus.reply[1] = COMPLETE;
    bus.reply[2 + n] = sio_checksum(bus.reply + 2, n);
    bus.reply_length = n + 3;
    bus.reply_position = 0;
}

void command_write(const drive_entry& d)
{
    if (bus.sector < 1 || bus.sector > d.sector_count) {
        reply_set({NAK});
        return;
    }
    // Opened just to see that the image is there; the writing waits for the data frame.
    std::FILE* f = drive_open(d, "rb");
    if (!f)
        return;
    std::fclose(f);
    reply_set({ACK, COMPLETE});
    bus.data_phase = 1;
}

void command_frame_done()
{
    bus.frame_count = 0;
    // The first byte is limited to 0x31 to 0x38 on arrival, so this gives drive 0 to 7.
    bus.drive = bus.frame[0] - 0x31;
    // Low byte first: 0x68, 0x01 is sector 360.
    bus.sector = bus.frame[2] | (bus.frame[3] << 8);
    const drive_entry& d = disk_drives.drive_table[bus.drive];
    bus.sector_size = d.density == 2 ? 256 : 128;
    bus.file_offset = drive_sector_offset(d, bus.sector);
    switch (bus.frame[1]) {
    case 'S': command_status(d); break;
    case 'R':
    case 'r': command_read(d); break;
    case '?': reply_set({ACK, COMPLETE, 9, 9}); break;
    case 'P':
    case 'W': command_write(d); break;
    default: reply_set({NAK}); break;
    }
}

// The data frame is complete: write it (from data byte 1 on; byte 0 is
// the command frame's checksum).
void data_frame_done()
{
    const int n = data_bytes();
    bus.data_phase = 0;
    bus.frame_count = 0;
    // This mode updates the image in place; it neither creates nor truncates it.
    std::FILE* f = drive_open(disk_drives.drive_table[bus.drive], "r+b");
    const bool written = f && drive_range_in_file(f, bus.file_offset, n) &&
                         std::fwrite(bus.frame + 1, 1, size_t(n), f) == size_t(n);
    // Buffered data may fail only at the close, so its result decides the reply too. The file is
    // closed even if the write failed.
    const bool closed = f && std::fclose(f) == 0;
    reply_set({ACK, uint8_t(written && closed ? COMPLETE : ERROR)});
}

// A cleared bit signals the event. The status changes in any case; the CPU interrupt is requested
// only when request is nonzero.
void irqst_clear(uint8_t bit, int request)
{
    chip_regs.IRQST = uint8_t(chip_regs.IRQST & ~bit);
    if (request)
        emu_state.pending_interrupts |= PENDING_IRQ;
    reg_image_set(ADDR_IRQST, chip_regs.IRQST);
}

}  // namespace

// Each carry out of the byte is added back in at the bottom: 0xF0 + 0x20 = 0x110 becomes 0x11.
uint8_t sio_checksum(const uint8_t* bytes, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += bytes[i];
        while (sum > 255)
            sum = (sum >> 8) + (sum & 0xFF);
    }
    return uint8_t(sum);
}

void sio_reset()
{
    bus = {};
    bus.input_delay = START_DELAY;
}

void sio_serial_byte(uint8_t value)
{
    // Tested first because data bytes may have any value, including those that start a command.
    if (bus.data_phase) {
        bus.frame[bus.frame_count++] = value;
        if (bus.frame_count == data_bytes() + 1)
            data_frame_done();
        return;
    }
    // Between frames, bytes that name no drive are dropped, so a frame starts only at a valid one.
    if (bus.frame_count == 0) {
        if (value < 0x31 || value > 0x38)
            return;
        bus.frame[bus.frame_count++] = value;
        return;
    }
    bus.frame[bus.frame_count++] = value;
    if (bus.frame_count == COMMAND_FRAME) {
        command_frame_done();
        // An accepted write takes the command's checksum as data byte 0.
        if (bus.data_phase)
            bus.frame[bus.frame_count++] = value;
    }
}

void sio_output_arm() { bus.output_needed = 1; }

// Handles at most one event per call, output before input. Output done follows one call after
// output needed.
void serial_tick()
{
    if (bus.output_done) {
        bus.output_done = 0;
        irqst_clear(IRQ_SERIAL_DONE, chip_regs.IRQEN & IRQ_SERIAL_DONE);
    } else if (bus.output_needed) {
        bus.output_needed = 0;
        bus.output_done = 1;
        irqst_clear(IRQ_SERIAL_NEEDED, chip_regs.IRQEN & IRQ_SERIAL_NEEDED);
    } else if (chip_regs.IRQEN & IRQ_SERIAL_INPUT) {
        if (bus.reply_length == 0) {
            // Rearmed while nothing is queued, so a new reply waits 4 ticks before its first byte;
            // the rest follow one per tick.
            bus.input_delay = QUEUE_EMPTY_DELAY;
        } else if (bus.input_delay > 0) {
            --bus.input_delay;
        } else {
            chip_regs.SERIN = bus.reply[bus.reply_position++];
            --bus.reply_length;
            reg_image_set(ADDR_SERIN, chip_regs.SERIN);
            // The enable bit was already tested to get here, so the interrupt is requested
            // outright.
            irqst_clear(IRQ_SERIAL_INPUT, 1);
        }
    }
}

}  // namespace emu
