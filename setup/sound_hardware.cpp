// The Sound Blaster as the drivers find it: the DSP's reset answer at
// its base port, the interrupt it raises on command F2h, and a two-byte
// DMA transfer that ends with its interrupt.
#include <array>
#include <initializer_list>

#include "kits/sound/ail.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "setup/sound_dialogs.h"

namespace {

// Finds or confirms a card's port, interrupt line and 8-bit DMA channel by making the card act and
// watching for the effect. The tests run in that order, because the interrupt test needs a port
// that answered a reset and the DMA test needs a working interrupt as its signal. Both share one
// routine that borrows the vector and the controller masks, fires a trigger, waits, and restores
// them. The handler and that routine communicate through two globals, so two tests must not
// overlap.
constexpr std::uint64_t MICROSECOND = 1000;
constexpr std::uint64_t MILLISECOND = 1'000'000;
constexpr std::array<std::uint8_t, 4> page_ports{0x87, 0x83, 0x81, 0x82};

int interrupts_seen = 0;  // set by the handler, which runs inside port accesses
int probed_irq = 0;

void probe_handler()
{
    ++interrupts_seen;
    if (probed_irq >= 8)
        outp(0xA0, 0x20);
    outp(0x20, 0x20);
}

int vector_of(int irq) { return irq < 8 ? 8 + irq : 0x70 + irq - 8; }

bool dsp_reset(int port)
{
    // The upper limit keeps port + 0xE, the highest register used, within 16 bits.
    if (port <= 0 || port > 0xFFF0)
        return false;
    outp(static_cast<std::uint16_t>(port + 6), 1);
    pc_advance_time(3 * MICROSECOND);
    outp(static_cast<std::uint16_t>(port + 6), 0);
    for (int i = 0; i < 100; ++i)
        if ((inp(static_cast<std::uint16_t>(port + 0xE)) & 0x80) &&
            inp(static_cast<std::uint16_t>(port + 0xA)) == 0xAA)
            return true;
    return false;
}

void dsp_write(int port, std::uint8_t value) { outp(static_cast<std::uint16_t>(port + 0xC), value); }

// Runs `start` with a handler on the IRQ and reports whether it came.
template <typename Start> bool interrupt_comes(int port, int irq, Start start)
{
    if (irq < 2 || irq > 15)
        return false;
    const int vector = vector_of(irq == 2 ? 9 : irq);
    const int line = irq == 2 ? 9 : irq;
    const pc_interrupt_handler previous = pc_get_vector(vector);
    const std::uint16_t mask_port = line < 8 ? 0x21 : 0xA1;
    const std::uint8_t old_mask = inp(mask_port);
    const std::uint8_t old_master = inp(0x21);
    probed_irq = line;
    interrupts_seen = 0;
    pc_set_vector(vector, probe_handler);
    outp(mask_port, static_cast<std::uint8_t>(old_mask & ~(1u << (line & 7))));
    // Bit 2 of the first controller is the cascade; while it is masked, nothing from the second
    // one gets through.
    if (line >= 8)
        outp(0x21, static_cast<std::uint8_t>(old_master & ~0x04));
    start();
    for (int i = 0; i < 20 && !interrupts_seen; ++i)
        pc_advance_time(MILLISECOND);
    inp(static_cast<std::uint16_t>(port + 0xE));  // the DSP's acknowledge
    outp(mask_port, old_mask);
    if (line >= 8)
        outp(0x21, old_master);
    pc_set_vector(vector, previous);
    return interrupts_seen > 0;
}

bool irq_answers(int port, int irq)
{
    return interrupt_comes(port, irq, [&] { dsp_write(port, 0xF2); });
}

bool dma_answers(int port, int irq, int channel)
{
    if (channel < 0 || channel > 3)
        return false;
    std::uint16_t segment, selector;
    if (!pc_dpmi_allocate_dos_memory(1, segment, selector))
        return false;
    // DOS memory has its linear address at segment * 16: segment 0x1234 gives 0x12340, sent below
    // as 0x40, 0x23 and page 0x01.
    const std::uint32_t address = segment * 16u;
    if (std::uint8_t* buffer = pc_linear_ptr(address, 2))
        buffer[0] = buffer[1] = 0x80;
    const auto ch = static_cast<std::uint8_t>(channel);
    const bool answered = interrupt_comes(port, irq, [&] {
        outp(0x0A, static_cast<std::uint8_t>(4 | ch));
        // Resets the controller's byte toggle, so that the address and count registers take the
        // low byte first.
        outp(0x0C, 0);
        outp(0x0B, static_cast<std::uint8_t>(0x48 | ch));
        outp(static_cast<std::uint16_t>(ch * 2), static_cast<std::uint8_t>(address & 0xFF));
        outp(static_cast<std::uint16_t>(ch * 2), static_cast<std::uint8_t>((address >> 8) & 0xFF));
        outp(page_ports[ch], static_cast<std::uint8_t>(address >> 16));
        // The count is the length minus one, so 1 stands for two bytes; the DSP gets its length
        // the same way.
        outp(static_cast<std::uint16_t>(ch * 2 + 1), 1);
        outp(static_cast<std::uint16_t>(ch * 2 + 1), 0);
        outp(0x0A, ch);
        dsp_write(port, 0x40);
        // The time constant is 256 minus the microseconds per sample: 256 - 131 = 125 µs, or 8000
        // Hz.
        dsp_write(port, 131);  // about 8 kHz
        dsp_write(port, 0x14);
        dsp_write(port, 1);
        dsp_write(port, 0);
    });
    // Stops the channel and the DSP before the buffer is freed, as a transfer on a wrong channel
    // may still be pending.
    outp(0x0A, static_cast<std::uint8_t>(4 | ch));
    dsp_reset(port);
    pc_dpmi_free_dos_memory(selector);
    return answered;
}

// Returns 1 when everything needed was found, otherwise 0. A need of -1 skips that test. With
// search set, the first candidate that answers wins, so list order matters; without it, only the
// values already in io are tried.
int probe(ail_io_parms* io, const ail_io_parms* needs, int search)
{
    const std::initializer_list<int> ports{0x220, 0x240, 0x260, 0x280, 0x210, 0x230, 0x250};
    const std::initializer_list<int> irqs{5, 7, 2, 10, 3, 11, 12, 15};
    const std::initializer_list<int> channels{1, 0, 3};
    int port = -1;
    if (search) {
        for (int p : ports)
            if (dsp_reset(p)) {
                port = p;
                break;
            }
    } else if (dsp_reset(io->io_address)) {
        port = io->io_address;
    }
    if (port < 0)
        return 0;
    io->io_address = static_cast<std::int16_t>(port);
    if (needs->irq != -1) {
        int found = -1;
        if (search) {
            for (int irq : irqs)
                if (irq_answers(port, irq)) {
                    found = irq;
                    break;
                }
        } else if (irq_answers(port, io->irq)) {
            found = io->irq;
        }
        if (found < 0)
            return 0;
        io->irq = static_cast<std::int16_t>(found);
    }
    if (needs->dma_8_bit != -1) {
        if (needs->irq == -1)
            return 0;
        int found = -1;
        if (search) {
            for (int channel : channels)
                if (dma_answers(port, io->irq, channel)) {
                    found = channel;
                    break;
                }
        } else if (dma_answers(port, io->irq, io->dma_8_bit)) {
            found = io->dma_8_bit;
        }
        if (found < 0)
            return 0;
        io->dma_8_bit = static_cast<std::int16_t>(found);
    }
    // The card is an 8-bit one: a driver that needs a 16-bit channel finds none.
    if (needs->dma_16_bit != -1)
        return 0;
    return 1;
}

// Static storage keeps the address passed to AIL_set_hardware_hooks valid for the whole run.
const ail_hardware_hooks machine_hardware{probe};

}  // namespace

void sound_hardware_install() { AIL_set_hardware_hooks(&machine_hardware); }
