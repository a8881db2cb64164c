// The Sound Blaster's 8-bit DSP and mixer: commands, DMA output at the
// DSP's rate in machine time, the end-of-block interrupt, and the way of
// the samples to the host's audio stream.
#include <algorithm>

#include "platform/pc/machine_state.h"

namespace {

// Turns bytes written to the card into commands, and elapsed machine time into samples.
// pc_sound_write gathers a command with its arguments for run_command; a DMA output command only
// records its start time and block length, and pc_sound_update later fetches the samples that have
// fallen due. They pass through queue_samples into a ring that pull_samples drains for the host.
// That ring is shared between the two sides, so both hold its lock while they use it.
constexpr std::size_t MAX_RING = 32768;
constexpr std::size_t MAX_PLAYED = 65536;
constexpr int HOST_RATE = 22050;

// This count tells pc_sound_write when a command is complete. A command that takes arguments but
// is not listed would run at once, and its argument bytes would then be read as new commands.
int arguments_of(std::uint8_t command)
{
    switch (command) {
    case 0x10:
    case 0x40:
    case 0xE0: return 1;
    case 0x14:
    case 0x41:
    case 0x48: return 2;
    default: return 0;
    }
}

std::uint32_t dsp_rate(const pc_sound& sb)
{
    // A rate set by command 41h wins; 0 means that the time constant applies.
    if (sb.rate)
        return sb.rate;
    // Constant 156 gives 1,000,000 / 100 = 10,000 Hz; the 0 left by a reset gives 3,906 Hz.
    return 1'000'000u / static_cast<std::uint32_t>(256 - sb.time_constant);
}

// Samples go to the test history and to the host's stream, which holds
// the newest MAX_RING; a whole run of them takes the stream's lock once.
void queue_samples(pc_sound& sb, const std::uint8_t* samples, std::size_t count)
{
    if (count == 0)
        return;
    // The history gets the real samples even with the speaker off. It stays outside the lock
    // because pull_samples only sees sb.output.
    sb.played.insert(sb.played.end(), samples, samples + count);
    if (sb.played.size() > MAX_PLAYED)
        sb.played.erase(sb.played.begin(), sb.played.end() - MAX_PLAYED);
    std::lock_guard<std::mutex> guard(sb.output.lock);
    sb.output.rate = dsp_rate(sb);
    std::deque<std::uint8_t>& ring = sb.output.ring;
    // A muted speaker still queues as many samples, at the midpoint 128, so the stream keeps its
    // length in time.
    if (sb.speaker)
        ring.insert(ring.end(), samples, samples + count);
    else
        ring.insert(ring.end(), count, std::uint8_t{128});
    if (ring.size() > MAX_RING)
        ring.erase(ring.begin(), ring.end() - MAX_RING);
}

void queue_sample(pc_sound& sb, std::uint8_t sample) { queue_samples(sb, &sample, 1); }

// The host's audio thread (or the headless pump): samples held at the
// DSP's rate, stepped to the host's.
void pull_samples(void* user, std::int16_t* out, int frames)
{
    auto* output = static_cast<pc_sound_output*>(user);
    std::lock_guard<std::mutex> guard(output->lock);
    for (int i = 0; i < frames; ++i) {
        // step carries the fraction between the two rates. At 11,025 Hz it reaches 22,050 on every
        // second frame, so each sample is output twice; at 44,100 Hz two samples are taken per
        // frame and the later one is heard.
        output->step += output->rate;
        while (output->step >= HOST_RATE && !output->ring.empty()) {
            output->last = output->ring.front();
            output->ring.pop_front();
            output->step -= HOST_RATE;
        }
        // With nothing left to play, the last level is held and the step is cleared; otherwise it
        // would grow while waiting and skip the samples that arrive next.
        if (output->ring.empty())
            output->step = 0;
        // Unsigned 8-bit becomes signed 16-bit: 0 gives -32,768, 128 gives 0 and 255 gives 32,512.
        out[i] = static_cast<std::int16_t>((output->last - 128) * 256);
    }
}

void start_output(pc_machine& m, bool auto_init, std::uint32_t block)
{
    pc_sound& sb = m.sound;
    sb.dma_running = true;
    sb.paused = false;
    sb.auto_init = auto_init;
    sb.block_left = block;
    // Start time and sample count belong together: pc_sound_update works out the samples due since
    // start_ns and subtracts samples_done.
    sb.start_ns = m.time_ns;
    sb.samples_done = 0;
    // The stream is opened by the first output and then kept; a failed open is tried again at the
    // next start.
    if (!sb.audio_open)
        sb.audio_open = m.host->audio_open(HOST_RATE, 1, &pull_samples, &sb.output);
}

void run_command(pc_machine& m)
{
    pc_sound& sb = m.sound;
    const std::uint8_t a0 = sb.arguments[0], a1 = sb.arguments[1];
    switch (sb.command) {
    case 0x10: queue_sample(sb, a0); break;
    // The length comes low byte first and is one less than the block: FFh, 07h means 2,048
    // samples.
    case 0x14: start_output(m, false, (a0 | (a1 << 8)) + 1u); break;
    case 0x1C: start_output(m, true, sb.block_size + 1); break;
    // Clearing the rate lets the new time constant take effect in dsp_rate.
    case 0x40: sb.time_constant = a0, sb.rate = 0; break;
    // Here the high byte comes first: 56h, 22h is 22,050 Hz. The floor also keeps the rate from
    // being 0, which would select the time constant.
    case 0x41: sb.rate = std::max<std::uint32_t>(static_cast<std::uint32_t>((a0 << 8) | a1), 4000); break;
    case 0x48: sb.block_size = static_cast<std::uint32_t>(a0 | (a1 << 8)); break;
    case 0xD0: sb.paused = true; break;
    case 0xD4:
        // The count restarts from now, so the time spent paused owes no samples; block_left is
        // kept and the block goes on where it stopped.
        if (sb.paused) {
            sb.paused = false;
            sb.start_ns = m.time_ns;
            sb.samples_done = 0;
        }
        break;
    case 0xD1: sb.speaker = true; break;
    case 0xD3: sb.speaker = false; break;
    case 0xDA: sb.auto_init = false; break;
    case 0xE0: sb.data.push_back(static_cast<std::uint8_t>(~a0)); break;
    case 0xE1: sb.data.push_back(3), sb.data.push_back(2); break;
    case 0xF2:
        sb.irq_raised = true;
        pc_machine_raise_irq(sb.config.irq);
        break;
    default: break;
    }
}

// Mixer registers, samples already queued and the open host stream survive a reset.
void reset(pc_sound& sb)
{
    sb.data.clear();
    sb.data.push_back(0xAA);
    sb.arguments_left = 0;
    sb.dma_running = false;
    sb.paused = false;
    sb.speaker = false;
    sb.rate = 0;
    sb.time_constant = 0;
    sb.block_size = 0x7FF;
    sb.irq_raised = false;
}

}  // namespace

pc_machine::~pc_machine()
{
    // pull_samples was given a pointer into this object, so the stream is closed here, before the
    // members are destroyed.
    if (sound.audio_open && host)
        host->audio_close();
}

bool pc_sound_port(const pc_machine& m, std::uint16_t port)
{
    return m.sound.config.present && port >= m.sound.config.port && port < m.sound.config.port + 16;
}

std::uint8_t pc_sound_read(pc_machine& m, std::uint16_t port)
{
    pc_sound& sb = m.sound;
    switch (port - sb.config.port) {
    case 0x5: return sb.mixer[sb.mixer_index];
    case 0xA: {
        if (sb.data.empty())
            return 0xFF;
        std::uint8_t byte = sb.data.front();
        sb.data.pop_front();
        return byte;
    }
    case 0xC: return 0x7F;  // ready for a command
    case 0xE: sb.irq_raised = false; return sb.data.empty() ? 0x7F : 0xFF;
    default: return 0xFF;
    }
}

void pc_sound_write(pc_machine& m, std::uint16_t port, std::uint8_t value)
{
    pc_sound& sb = m.sound;
    switch (port - sb.config.port) {
    case 0x4: sb.mixer_index = value; break;
    case 0x5: sb.mixer[sb.mixer_index] = value; break;
    case 0x6:
        if (value & 1)
            sb.resetting = true;
        else if (sb.resetting) {
            sb.resetting = false;
            reset(sb);
        }
        break;
    case 0xC:
        // While arguments are outstanding, a byte is an argument whatever its value; otherwise it
        // starts a new command.
        if (sb.arguments_left > 0) {
            sb.arguments[static_cast<std::size_t>(sb.arguments_taken++)] = value;
            if (--sb.arguments_left == 0)
                run_command(m);
        } else {
            sb.command = value;
            sb.arguments_taken = 0;
            sb.arguments_left = arguments_of(value);
            if (sb.arguments_left == 0)
                run_command(m);
        }
        break;
    default: break;
    }
}

void pc_sound_update(pc_machine& m)
{
    pc_sound& sb = m.sound;
    if (!sb.dma_running || sb.paused)
        return;
    // Working from the start time, not from the last call, keeps rounding from adding up.
    const std::uint64_t due = (m.time_ns - sb.start_ns) * dsp_rate(sb) / 1'000'000'000u;
    // The samples due are read in runs that end at the block's end, where
    // the handler refills before the next block is read.
    std::array<std::uint8_t, 1024> run;
    while (sb.samples_done < due) {
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>({due - sb.samples_done, sb.block_left, run.size()}));
        const std::size_t taken = pc_dma_transfer_run(m, sb.config.dma, run.data(), wanted);
        sb.samples_done += taken;
        sb.block_left -= static_cast<std::uint32_t>(taken);
        queue_samples(sb, run.data(), taken);
        if (taken < wanted) {
            sb.samples_done = due;  // a masked channel starves the DSP; time goes on
            return;
        }
        // The call ends with the block even if more samples are due. With 50 due and 30 left in an
        // auto-initialised block, 30 are read now and the other 20 by the next call.
        if (sb.block_left == 0) {
            sb.irq_raised = true;
            pc_machine_raise_irq(sb.config.irq);
            if (sb.auto_init) {
                sb.block_left = sb.block_size + 1;
            } else {
                sb.dma_running = false;
            }
            return;
        }
    }
}

std::uint64_t pc_sound_next_event_ns(const pc_machine& m)
{
    const pc_sound& sb = m.sound;
    if (!sb.dma_running || sb.paused)
        return UINT64_MAX;
    const std::uint64_t samples = sb.samples_done + sb.block_left;
    const std::uint64_t rate = dsp_rate(sb);
    // Rounded up, so that pc_sound_update finds the block's last sample due at this time. One
    // sample at 11,000 Hz takes 90,909.09 ns: at 90,909 none is due yet, at 90,910 it is.
    return sb.start_ns + (samples * 1'000'000'000u + rate - 1) / rate;
}

std::vector<std::uint8_t> pc_sound_take_played()
{
    pc_machine& m = pc_machine_get();
    std::vector<std::uint8_t> played(m.sound.played.begin(), m.sound.played.end());
    m.sound.played.clear();
    return played;
}
