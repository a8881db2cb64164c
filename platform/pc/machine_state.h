// Inside the PC model: the state of every device and the operations the
// devices' files offer each other. Not for programs; they use the public
// headers (ports.h, interrupts.h, dpmi.h, video.h, tsc.h, machine.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "host/key_wait.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"

// Memory below this linear address is the machine's low memory (1 MB and
// the area just above it).
constexpr std::uint32_t PC_LOW_MEMORY_BYTES = 0x110000;
constexpr std::uint32_t PC_WINDOW_BASE = 0xA0000;
constexpr std::uint32_t PC_WINDOW_BYTES = 0x10000;
constexpr std::uint32_t PC_TEXT_BASE = 0xB8000;
constexpr std::uint32_t PC_VIDEO_BIOS_BASE = 0xC0000;
// Conventional memory handed out by DPMI 0100h: 64 KB up to 640 KB.
constexpr std::uint16_t PC_DOS_FIRST_SEGMENT = 0x1000;
constexpr std::uint16_t PC_DOS_END_SEGMENT = 0xA000;
// Scan-code bytes the keyboard side holds before it drops more.
constexpr std::size_t PC_MAX_KEYBOARD_BYTES = 256;

// PIT input clock: 1,193,181.667 Hz = 3,579,545 / 3.
constexpr std::uint64_t PC_PIT_NUMERATOR = 3'579'545;
constexpr std::uint64_t PC_PIT_DENOMINATOR = 3'000'000'000;  // 3 x ns per second

// One 8259; the machine has a master (IRQ 0-7, vectors 08h-0Fh) and a
// slave on its IRQ 2 (IRQ 8-15, vectors 70h-77h).
struct pc_pic_chip {
    std::uint8_t request = 0;      // IRR
    std::uint8_t in_service = 0;   // ISR
    std::uint8_t mask = 0;         // IMR
    bool read_in_service = false;  // OCW3 choice for reads of the command port
};

struct pc_pic {
    pc_pic_chip master;
    pc_pic_chip slave;
};

struct pc_pit_channel {
    std::uint32_t divisor = 65536;
    std::uint8_t mode = 3;
    std::uint8_t access = 3;  // 1 low byte, 2 high byte, 3 low then high
    bool write_high_next = false;
    std::uint16_t pending_low = 0;
    bool latched = false;
    std::uint16_t latch = 0;
    bool read_high_next = false;
    std::uint64_t base_ns = 0;  // time the count was loaded
};

struct pc_pit {
    std::array<pc_pit_channel, 3> channels;
    std::uint64_t ticks_raised = 0;  // channel 0 periods already turned into IRQ0
};

struct pc_keyboard {
    std::deque<std::uint8_t> waiting;  // bytes the keyboard has sent, not yet in the output buffer
    std::uint8_t output = 0;
    bool output_full = false;
    std::uint8_t port_b = 0;     // port 61h
    bool bios_extended = false;  // the BIOS handler saw an E0 prefix
    // A program that took the keyboard interrupt for itself, waiting for
    // keys: its replay query and the end of its last playback.
    host_key_wait key_wait;
};

struct pc_game_port {
    bool triggered = false;
    std::uint64_t trigger_ns = 0;
    bool joystick_override = false;
    host_joystick joystick;
};

struct pc_vga {
    pc_card_config config;
    std::vector<std::uint8_t> memory;
    int mode = 3;
    const pc_vesa_mode* vesa = nullptr;
    bool graphics = false;
    bool linear_enabled = false;
    bool window_active = false;  // the A0000h window shows video memory
    // The text screen the machine starts with is the host's own (its
    // terminal); it is shown once a program sets a mode or writes to it.
    bool text_in_use = false;
    bool started = false;
    int width = 0, height = 0, bits = 0, bytes_per_line = 0;
    std::uint32_t display_start = 0;
    std::uint32_t window_position = 0;
    int dac_bits = 6;
    std::uint8_t dac[256][3] = {};
    std::uint8_t dac_write_index = 0, dac_read_index = 0;
    int dac_write_component = 0, dac_read_component = 0;
    bool dac_reading = false;
    std::uint8_t pel_mask = 0xFF;
    std::uint8_t sequencer_index = 0, crtc_index = 0, misc_output = 0x67;
    std::array<std::uint8_t, 8> sequencer{};
    std::array<std::uint8_t, 32> crtc{};
    std::uint64_t presented_frame = 0;
    std::vector<std::uint8_t> frame_palette;  // 256 x {r, g, b}, 8-bit
};

struct pc_dma_channel {
    std::uint16_t base_address = 0, base_count = 0;
    std::uint16_t current_address = 0, current_count = 0;
    std::uint8_t page = 0;
    std::uint8_t mode = 0;
    bool masked = true;
};

struct pc_dma {
    std::array<pc_dma_channel, 4> channels;
    bool flip_flop = false;   // false: the next byte is the low byte
    std::uint8_t status = 0;  // terminal count bits 0-3
};

// What the DSP plays, on its way to the host's audio thread.
struct pc_sound_output {
    std::mutex lock;
    std::deque<std::uint8_t> ring;
    std::uint32_t rate = 22050;  // the DSP's current rate
    std::uint64_t step = 0;      // resampling accumulator
    std::uint8_t last = 128;
};

struct pc_sound {
    pc_sound_config config;
    bool resetting = false;
    std::deque<std::uint8_t> data;  // bytes waiting at base+0Ah
    std::uint8_t command = 0;
    int arguments_left = 0;
    std::array<std::uint8_t, 2> arguments{};
    int arguments_taken = 0;
    std::uint8_t time_constant = 0;
    std::uint32_t rate = 0;  // from 41h; 0: from the time constant
    std::uint32_t block_size = 0x7FF;
    bool dma_running = false;  // an output is programmed
    bool paused = false;
    bool auto_init = false;
    std::uint32_t block_left = 0;
    std::uint64_t start_ns = 0;      // time the current run started
    std::uint64_t samples_done = 0;  // samples since start_ns
    bool speaker = false;
    bool irq_raised = false;
    std::uint8_t mixer_index = 0;
    std::array<std::uint8_t, 256> mixer{};
    bool audio_open = false;
    std::deque<std::uint8_t> played;  // test hook history
    pc_sound_output output;
};

struct pc_dos_block {
    std::uint16_t segment;
    std::uint16_t paragraphs;
};

struct pc_mapping {
    std::uint32_t linear;
    std::uint32_t size;
    std::uint8_t* host;
};

struct pc_machine {
    pc_machine() = default;
    pc_machine(const pc_machine&) = delete;
    pc_machine& operator=(const pc_machine&) = delete;
    ~pc_machine();  // closes the audio stream before the state it reads goes

    pc_machine_config config;
    std::shared_ptr<host_backend> host;
    // Host time = machine time + host_base_ns, modulo 2^64: the base goes
    // below zero when the machine's lead over the host is dropped.
    std::uint64_t host_base_ns = 0;
    std::uint64_t time_ns = 0;
    std::uint64_t last_pump_ns = 0;
    std::uint64_t last_counter_read_ns = UINT64_MAX;  // machine time after the last counter read
    std::uint64_t waiting_read_cost_ns = 0;            // of the last read that found nothing new
    bool servicing = false;

    std::vector<std::uint8_t> low;  // PC_LOW_MEMORY_BYTES
    std::array<pc_interrupt_handler, 256> vectors{};
    bool interrupts_enabled = true;
    bool in_handler = false;

    pc_pic pic;
    pc_pit pit;
    pc_keyboard keyboard;
    pc_game_port game_port;
    pc_vga vga;
    pc_dma dma;
    pc_sound sound;
    std::vector<pc_dos_block> dos_blocks;
    std::vector<pc_mapping> mappings;
};

// The running machine, started on first use.
pc_machine& pc_machine_get();

// Time: spends `cost_ns` of machine time, then catches up with the host
// clock and delivers whatever is due. Every poll point calls it.
void pc_machine_tick(std::uint32_t cost_ns);
// Delivers what is due at the current machine time.
void pc_machine_service();
void pc_machine_raise_irq(int irq);
// The interrupt controllers' choice: the vector of the next interrupt
// that may be delivered now (marked in service), or -1.
int pc_pic_acknowledge(pc_machine& m);
// Time of the next channel-0 period end (for idle waits).
std::uint64_t pc_pit_next_tick_ns(const pc_machine& m);
void pc_pit_update(pc_machine& m);

// Devices' ports (the port dispatcher routes to them).
std::uint8_t pc_pic_read(pc_machine& m, std::uint16_t port);
void pc_pic_write(pc_machine& m, std::uint16_t port, std::uint8_t value);
std::uint8_t pc_pit_read(pc_machine& m, std::uint16_t port);
void pc_pit_write(pc_machine& m, std::uint16_t port, std::uint8_t value);
std::uint8_t pc_keyboard_read(pc_machine& m, std::uint16_t port);
void pc_keyboard_write(pc_machine& m, std::uint16_t port, std::uint8_t value);
void pc_keyboard_update(pc_machine& m);
std::uint8_t pc_game_port_read(pc_machine& m);
void pc_game_port_write(pc_machine& m);
std::uint8_t pc_vga_read(pc_machine& m, std::uint16_t port);
void pc_vga_write(pc_machine& m, std::uint16_t port, std::uint8_t value);

std::uint8_t pc_dma_read(pc_machine& m, std::uint16_t port);
void pc_dma_write(pc_machine& m, std::uint16_t port, std::uint8_t value);
// One byte through a DMA channel (memory to device); false when the
// channel is masked. Reaching the terminal count re-initialises an
// auto-initialised channel and masks any other.
bool pc_dma_transfer(pc_machine& m, int channel, std::uint8_t& byte);
// Up to `count` bytes in a row, as that many single transfers would read
// them; returns how many were read before the channel was masked.
std::size_t pc_dma_transfer_run(pc_machine& m, int channel, std::uint8_t* bytes, std::size_t count);
bool pc_sound_port(const pc_machine& m, std::uint16_t port);
std::uint8_t pc_sound_read(pc_machine& m, std::uint16_t port);
void pc_sound_write(pc_machine& m, std::uint16_t port, std::uint8_t value);
void pc_sound_update(pc_machine& m);
// Time the DSP's current block ends (UINT64_MAX when it plays nothing).
std::uint64_t pc_sound_next_event_ns(const pc_machine& m);

// The card.
void pc_vga_init(pc_machine& m);
void pc_vga_update(pc_machine& m);  // presents at each vertical retrace
void pc_vga_present(pc_machine& m);
bool pc_vga_set_mode(pc_machine& m, int mode, bool linear, bool clear);
void pc_vga_set_window(pc_machine& m, std::uint32_t position);
void pc_vga_flush_window(pc_machine& m);
std::uint64_t pc_vga_next_retrace_ns(const pc_machine& m);

// The BIOS.
void pc_bios_init(pc_machine& m);
// Real-mode far pointers (segment in the high word) into the video BIOS area.
std::uint32_t pc_bios_oem_name_far();
std::uint32_t pc_bios_mode_list_far();
void pc_bios_timer_handler();
void pc_bios_keyboard_handler();
void pc_bios_video(pc_machine& m, pc_real_mode_regs& regs);
void pc_bios_vesa(pc_machine& m, pc_real_mode_regs& regs);
void pc_bios_keyboard_service(pc_machine& m, pc_real_mode_regs& regs);

// Little-endian access to low memory.
inline std::uint16_t pc_peek16(const pc_machine& m, std::uint32_t a)
{
    return static_cast<std::uint16_t>(m.low[a] | (m.low[a + 1] << 8));
}
inline void pc_poke16(pc_machine& m, std::uint32_t a, std::uint16_t v)
{
    m.low[a] = static_cast<std::uint8_t>(v);
    m.low[a + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void pc_poke32(pc_machine& m, std::uint32_t a, std::uint32_t v)
{
    pc_poke16(m, a, static_cast<std::uint16_t>(v));
    pc_poke16(m, a + 2, static_cast<std::uint16_t>(v >> 16));
}

// DOS and the Windows 95 DOS box around it.
bool pc_windows95_box_from_environment();  // VURDA_WIN95
void pc_dos_multiplex(pc_machine& m, pc_real_mode_regs& regs);  // int 2Fh
// The sound card report of MSSW95 written into the exchange block at
// `segment`; its exit code.
int pc_windows95_sound_report(pc_machine& m, std::uint16_t segment);
