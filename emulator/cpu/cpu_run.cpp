// The interpreter: fetch, charge the opcode's cycles, dispatch. The
// registers live in locals for the whole slice and go back to cpu_regs
// at its end and around the calls that need them (undefined opcodes, the
// escape opcode). Every case of the dispatch is generated from the opcode
// table: its mode gives the operand, its operation the algorithm.
#include "emulator/cpu/cpu.h"
#include "emulator/cpu/cpu_addressing.h"
#include "emulator/cpu/cpu_algorithms.h"
#include "emulator/cpu/cpu_opcodes.h"
#include "emulator/cpu/cpu_timing.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/os_trap.h"

namespace emu {

namespace {

// Runs 6502 instructions until the cycle budget is used up or the break address is reached.
// cpu_run first lets idle_slice settle a program that only jumps to itself; otherwise it loads
// cpu_regs into a local cpu_slice, loops over fetch, charge and dispatch, and saves the slice at
// the end. Each opcode has its own execute instance, chosen by a 256-way switch and shaped by its
// table entry. While the loop runs, the slice is the authority and cpu_regs is out of date, so
// code called from here sees current values only where they are copied out first.
struct cpu_slice : cpu_live {
    // Cycles left. An instruction is started whenever this is above zero and is charged in full,
    // so it can end slightly negative; slice_save hands that overshoot back in cpu_budget.
    int budget;
    uint16_t stop;  // break_address
};

// N and Z are copied as the bytes they are judged from, not as 0 or 1: N is bit 7 of n, and Z is
// set when z equals 0.
cpu_slice slice_load()
{
    cpu_slice r{};
    r.pc = uint16_t(cpu_regs.PC);
    r.a = cpu_regs.A;
    r.x = cpu_regs.X;
    r.y = cpu_regs.Y;
    r.s = cpu_regs.S;
    r.n = cpu_regs.N;
    r.z = cpu_regs.Z;
    r.c = cpu_regs.C;
    r.v = cpu_regs.V;
    r.d = cpu_regs.D;
    r.i = cpu_regs.I;
    r.b = cpu_regs.B;
    r.budget = emu_state.cpu_budget;
    r.stop = uint16_t(emu_state.emu_options.break_address);
    return r;
}

// A register added to the slice must be added both here and in slice_load, or its changes are lost
// at the end of the slice. The stop address is an input only and is not written back.
void slice_save(const cpu_slice& r)
{
    cpu_regs.PC = r.pc;
    cpu_regs.A = r.a;
    cpu_regs.X = r.x;
    cpu_regs.Y = r.y;
    cpu_regs.S = r.s;
    cpu_regs.N = r.n;
    cpu_regs.Z = r.z;
    cpu_regs.C = r.c;
    cpu_regs.V = r.v;
    cpu_regs.D = r.d;
    cpu_regs.I = r.i;
    cpu_regs.B = r.b;
    emu_state.cpu_budget = r.budget;
}

// A store through the attribute test. A chip register's handler may end
// the slice (WSYNC), so the budget goes through cpu_budget around it.
inline void store(cpu_slice& r, int address, uint8_t value)
{
    if (memory.attr[address] == ATTR_RAM) {
        memory.mem[address] = value;
    } else {
        // The handler can change only the global budget, so the local copy is written out first
        // and read back afterwards. Without the second copy, a slice ended by the handler would
        // keep running.
        emu_state.cpu_budget = r.budget;
        io_write(address, value);
        r.budget = emu_state.cpu_budget;
    }
}

// S names the next free byte of page 1, so a push writes first and then decrements, and pull
// increments before it reads. Stack writes go straight to memory without the attribute test.
inline void push(cpu_slice& r, uint8_t value)
{
    memory.mem[0x100 + r.s] = value;
    --r.s;
}

inline uint8_t pull(cpu_slice& r)
{
    ++r.s;
    return memory.mem[0x100 + r.s];
}

inline uint8_t status_pack(const cpu_slice& r)
{
    return uint8_t((r.n & 0x80) | (r.v << 6) | 0x20 | (r.b << 4) | (r.d << 3) | (r.i << 2) |
                   ((r.z == 0) << 1) | r.c);
}

// The whole byte can go into n because only its bit 7 is ever tested. Keeping n and z apart lets N
// and Z both be set, as p = 0x82 demands, which no single result byte could express.
inline void status_unpack(cpu_slice& r, uint8_t p)
{
    r.c = p & 1;
    r.z = (p & 0x02) ? 0 : 1;
    r.i = (p >> 2) & 1;
    r.d = (p >> 3) & 1;
    r.b = (p >> 4) & 1;
    r.v = (p >> 6) & 1;
    r.n = p;
}

inline void set_nz(cpu_slice& r, uint8_t value)
{
    r.n = value;
    r.z = value;
}

// The offset is fetched even when the branch is not taken, to move past it. It counts from the
// following instruction: at 0x0600 an offset byte of 0xFE gives 0x0602 - 2, a branch to itself.
inline void branch(cpu_slice& r, bool taken)
{
    auto offset = int8_t(cpu_fetch(r));
    if (taken)
        r.pc = uint16_t(r.pc + offset);
}

// V is left out on purpose: compare and the shifts return 0 there without meaning it, so ADC and
// SBC copy v themselves.
inline void apply(cpu_slice& r, const alu::result& res)
{
    r.c = res.c;
    set_nz(r, res.nz);
}

// F must get the old carry, which the rotates shift in, so apply comes after it. The address is
// worked out once and used for both read and write, since resolving it consumes the operand bytes.
template <cpu_mode M, alu::result (*F)(uint8_t, uint8_t)> inline void shift(cpu_slice& r)
{
    if constexpr (M == cpu_mode::accumulator) {
        alu::result res = F(r.a, r.c);
        r.a = res.value;
        apply(r, res);
    } else {
        int address = cpu_effective_address<M>(r);
        alu::result res = F(cpu_read_at<M>(address), r.c);
        store(r, address, res.value);
        apply(r, res);
    }
}

template <cpu_mode M> inline void store_register(cpu_slice& r, uint8_t value)
{
    int address = cpu_effective_address<M>(r);
    // Zero page addresses skip the attribute test and are written as plain memory; the other modes
    // may hit a chip register.
    if constexpr (cpu_mode_is_zero_page(M))
        memory.mem[address] = value;
    else
        store(r, address, value);
}

// The rare calls out of the interpreter take the registers by value, so
// that the slice's registers never have their address taken and stay in
// machine registers.
[[gnu::noinline]] cpu_slice escape(cpu_slice r)
{
    // The trap works on cpu_regs, so the slice is published before it and reloaded after it,
    // budget and stop address included. Z alone is kept from before the call, whatever the trap
    // leaves there.
    slice_save(r);
    os_trap();
    const uint8_t z = r.z;
    r = slice_load();
    r.z = z;
    return r;
}

// Only the program counter is published. Register changes the hook makes in cpu_regs do not reach
// the running slice and are overwritten by the next slice_save.
[[gnu::noinline]] void undefined(uint16_t pc)
{
    cpu_regs.PC = pc;
    cpu_undefined_hook();
}

// On entry the opcode byte has been fetched and its cycles charged. The tests are resolved per
// opcode, so each instance contains just its own branch.
template <int OPCODE> [[gnu::always_inline]] inline void execute(cpu_slice& r)
{
    constexpr opcode_entry e = opcode_table[OPCODE];
    constexpr cpu_mode M = e.mode;
    using O = cpu_op;

    if constexpr (e.op == O::LDA) {
        r.a = cpu_read_operand<M>(r);
        set_nz(r, r.a);
    } else if constexpr (e.op == O::LDX) {
        r.x = cpu_read_operand<M>(r);
        set_nz(r, r.x);
    } else if constexpr (e.op == O::LDY) {
        r.y = cpu_read_operand<M>(r);
        set_nz(r, r.y);
    } else if constexpr (e.op == O::AND) {
        r.a &= cpu_read_operand<M>(r);
        set_nz(r, r.a);
    } else if constexpr (e.op == O::ORA) {
        r.a |= cpu_read_operand<M>(r);
        set_nz(r, r.a);
    } else if constexpr (e.op == O::EOR) {
        r.a ^= cpu_read_operand<M>(r);
        set_nz(r, r.a);
    } else if constexpr (e.op == O::ADC || e.op == O::SBC) {
        // Decimal mode is tested at run time. For ADC of 0x19 and 0x28 with carry 0, the binary
        // sum 0x41 has a half carry, so 6 is added and A becomes 0x47, while N and Z still come
        // from 0x41.
        uint8_t m = cpu_read_operand<M>(r);
        alu::result res;
        if constexpr (e.op == O::ADC)
            res = r.d ? alu::adc_decimal(r.a, m, r.c) : alu::adc_binary(r.a, m, r.c);
        else
            res = r.d ? alu::sbc_decimal(r.a, m, r.c) : alu::sbc_binary(r.a, m, r.c);
        r.a = res.value;
        r.v = res.v;
        apply(r, res);
    } else if constexpr (e.op == O::CMP) {
        apply(r, alu::compare(r.a, cpu_read_operand<M>(r)));
    } else if constexpr (e.op == O::CPX) {
        apply(r, alu::compare(r.x, cpu_read_operand<M>(r)));
    } else if constexpr (e.op == O::CPY) {
        apply(r, alu::compare(r.y, cpu_read_operand<M>(r)));
    } else if constexpr (e.op == O::BIT) {
        // N and V come from the operand, Z from the AND with A. With A = 0x01 and an operand of
        // 0xC0 all three end up set.
        uint8_t m = cpu_read_operand<M>(r);
        r.n = m;
        r.v = (m >> 6) & 1;
        r.z = r.a & m;
    } else if constexpr (e.op == O::STA) {
        store_register<M>(r, r.a);
    } else if constexpr (e.op == O::STX) {
        store_register<M>(r, r.x);
    } else if constexpr (e.op == O::STY) {
        store_register<M>(r, r.y);
    } else if constexpr (e.op == O::ASL) {
        shift<M, alu::asl>(r);
    } else if constexpr (e.op == O::LSR) {
        shift<M, alu::lsr>(r);
    } else if constexpr (e.op == O::ROL) {
        shift<M, alu::rol>(r);
    } else if constexpr (e.op == O::ROR) {
        shift<M, alu::ror>(r);
    } else if constexpr (e.op == O::INC || e.op == O::DEC) {
        int address = cpu_effective_address<M>(r);
        auto value = uint8_t(cpu_read_at<M>(address) + (e.op == O::INC ? 1 : -1));
        store(r, address, value);
        set_nz(r, value);
    } else if constexpr (e.op == O::INX) {
        set_nz(r, ++r.x);
    } else if constexpr (e.op == O::INY) {
        set_nz(r, ++r.y);
    } else if constexpr (e.op == O::DEX) {
        set_nz(r, --r.x);
    } else if constexpr (e.op == O::DEY) {
        set_nz(r, --r.y);
    } else if constexpr (e.op == O::BCC) {
        branch(r, !r.c);
    } else if constexpr (e.op == O::BCS) {
        branch(r, r.c);
    } else if constexpr (e.op == O::BNE) {
        branch(r, r.z != 0);
    } else if constexpr (e.op == O::BEQ) {
        branch(r, r.z == 0);
    } else if constexpr (e.op == O::BPL) {
        branch(r, !(r.n & 0x80));
    } else if constexpr (e.op == O::BMI) {
        branch(r, r.n & 0x80);
    } else if constexpr (e.op == O::BVC) {
        branch(r, !r.v);
    } else if constexpr (e.op == O::BVS) {
        branch(r, r.v);
    } else if constexpr (e.op == O::JMP) {
        if constexpr (M == cpu_mode::absolute) {
            // After the fetch pc is 3 past the opcode, hence the comparison below. This pass is
            // already paid: with 7 cycles left, 3 * ((7 + 2) / 3) = 9 more are taken, leaving -2,
            // just as 7, 4, 1, -2 would. A target equal to the stop address is excluded because
            // the loop must halt there with its budget intact.
            const auto target = uint16_t(cpu_fetch_word(r));
            // A jump to itself spins until the slice ends: charge all its
            // passes at once (the same PC and budget as running them).
            if (target == uint16_t(r.pc - 3) && target != r.stop && r.budget > 0)
                r.budget -= 3 * ((r.budget + 2) / 3);
            r.pc = target;
        } else {
            r.pc = uint16_t(cpu_effective_address<M>(r));
        }
    } else if constexpr (e.op == O::JSR) {
        int target = cpu_fetch_word(r);
        // The pushed address is that of the instruction's last byte, and RTS adds the 1. A JSR at
        // 0x0600 pushes 0x06 and 0x02, and RTS resumes at 0x0603.
        auto last = uint16_t(r.pc - 1);
        push(r, uint8_t(last >> 8));
        push(r, uint8_t(last));
        r.pc = uint16_t(target);
    } else if constexpr (e.op == O::RTS) {
        int lo = pull(r);
        int hi = pull(r);
        r.pc = uint16_t((lo | (hi << 8)) + 1);
    } else if constexpr (e.op == O::RTI) {
        // Status was pushed last, so it comes off first. The address is used as it stands, without
        // the 1 that RTS adds.
        status_unpack(r, pull(r));
        int lo = pull(r);
        int hi = pull(r);
        r.pc = uint16_t(lo | (hi << 8));
    } else if constexpr (e.op == O::BRK) {
        // With I set BRK is a 1-byte no-operation.
        if (!r.i) {
            ++r.pc;
            push(r, uint8_t(r.pc >> 8));
            push(r, uint8_t(r.pc));
            r.b = 1;
            push(r, status_pack(r));
            r.i = 1;
            r.pc = uint16_t(mem_word(0xFFFE));
        }
    } else if constexpr (e.op == O::PHA) {
        push(r, r.a);
    } else if constexpr (e.op == O::PHP) {
        push(r, status_pack(r));
    } else if constexpr (e.op == O::PLA) {
        r.a = pull(r);
        set_nz(r, r.a);
    } else if constexpr (e.op == O::PLP) {
        status_unpack(r, pull(r));
    } else if constexpr (e.op == O::CLC) {
        r.c = 0;
    } else if constexpr (e.op == O::SEC) {
        r.c = 1;
    } else if constexpr (e.op == O::CLD) {
        r.d = 0;
    } else if constexpr (e.op == O::SED) {
        r.d = 1;
    } else if constexpr (e.op == O::CLI) {
        r.i = 0;
    } else if constexpr (e.op == O::SEI) {
        r.i = 1;
    } else if constexpr (e.op == O::CLV) {
        r.v = 0;
    } else if constexpr (e.op == O::TAX) {
        r.x = r.a;
        set_nz(r, r.x);
    } else if constexpr (e.op == O::TAY) {
        r.y = r.a;
        set_nz(r, r.y);
    } else if constexpr (e.op == O::TXA) {
        r.a = r.x;
        set_nz(r, r.a);
    } else if constexpr (e.op == O::TYA) {
        r.a = r.y;
        set_nz(r, r.a);
    } else if constexpr (e.op == O::TSX) {
        r.x = r.s;
        set_nz(r, r.x);
    } else if constexpr (e.op == O::TXS) {
        r.s = r.x;
    } else if constexpr (e.op == O::NOP) {
    } else if constexpr (e.op == O::SKB) {
        ++r.pc;
    } else if constexpr (e.op == O::ANZ) {
        ++r.pc;
        r.a = 0;
        r.x = 0;
        // Setting z alone marks a zero result; set_nz would also overwrite n.
        r.z = 0;
    } else if constexpr (e.op == O::ESC) {
        r = escape(r);
    } else {
        static_assert(e.op == O::UND);
        undefined(r.pc);
    }
}

}  // namespace

cpu_register_block cpu_regs;

namespace {
void cpu_undefined_nothing() {}
}  // namespace

// Starts out pointing at an empty function because undefined calls it without a null test.
cpu_hook_fn cpu_undefined_hook = cpu_undefined_nothing;

#define VANTU_CASE(n)                                                                                        \
    case n:                                                                                                  \
        execute<n>(r);                                                                                       \
        break;
#define VANTU_CASE4(n) VANTU_CASE(n) VANTU_CASE(n + 1) VANTU_CASE(n + 2) VANTU_CASE(n + 3)
#define VANTU_CASE16(n) VANTU_CASE4(n) VANTU_CASE4(n + 4) VANTU_CASE4(n + 8) VANTU_CASE4(n + 12)
// The offsets nest, so VANTU_CASE64(192) ends at 192 + 48 + 12 + 3 = 255 and the four uses in
// cpu_run cover each opcode once.
#define VANTU_CASE64(n) VANTU_CASE16(n) VANTU_CASE16(n + 16) VANTU_CASE16(n + 32) VANTU_CASE16(n + 48)

namespace {

// A program waiting in a jump to itself (JMP *) spends whole slices there:
// charge them as the loop below would, without loading the registers.
bool idle_slice()
{
    // Accepts only a JMP absolute whose operand is its own address. The break address and page
    // 0xD2 are left to the loop, which stops at the one and refreshes RANDOM before each fetch in
    // the other.
    const int pc = cpu_regs.PC;
    int budget = emu_state.cpu_budget;
    if (budget <= 0 || pc == uint16_t(emu_state.emu_options.break_address) || memory.mem[pc] != 0x4C ||
        memory.mem[(pc + 1) & 0xFFFF] != (pc & 0xFF) || memory.mem[(pc + 2) & 0xFFFF] != (pc >> 8) ||
        (pc >> 8) == 0xD2)
        return false;
    // Follows the loop's arithmetic: a budget of 10 drops to 7 for the first pass, then by 9 to
    // -2. The literal 3 here and in JMP has to match the table's cycles for 0x4C.
    budget -= cycle_table[0x4C];
    if (budget > 0)
        budget -= 3 * ((budget + 2) / 3);
    emu_state.cpu_budget = budget;
    return true;
}

}  // namespace

// Returns true only when the slice was settled as an idle jump, and false after the normal path,
// even if that ran no instruction.
bool cpu_run()
{
    if (idle_slice())
        return true;
    cpu_slice r = slice_load();
    while (r.budget > 0 && r.pc != r.stop) {
        // Code running in page $D2 may read RANDOM as an operand byte.
        if ((r.pc & 0xFF00) == 0xD200) [[unlikely]]
            random_publish();
        uint8_t opcode = memory.mem[r.pc++];
        // Charged before the dispatch, so a chip register handler sees a budget that already
        // includes the storing instruction.
        r.budget -= cycle_table[opcode];
        switch (opcode) {
            VANTU_CASE64(0)
            VANTU_CASE64(64)
            VANTU_CASE64(128)
            VANTU_CASE64(192)
        }
    }
    slice_save(r);
    return false;
}

#undef VANTU_CASE
#undef VANTU_CASE4
#undef VANTU_CASE16
#undef VANTU_CASE64

}  // namespace emu
