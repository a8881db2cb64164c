// Interrupt vectors, handlers and the machine's poll points.
//
// A handler is a plain function. Hardware interrupts are delivered only
// when the program calls into the PC layer (a port access, a time-stamp
// or timer read, a display-start change, an idle wait), never from
// another thread, so every run is deterministic. While a handler runs
// further interrupts wait (as with an interrupt gate); the handler must
// acknowledge the interrupt controller (write 20h to port 20h) or chain
// to the previous handler, which does it.
//
// IRQ0 (interval timer) is interrupt 8, IRQ1 (keyboard) interrupt 9;
// IRQ 3-7 are 0Bh-0Fh and IRQ 8-15 (the slave controller) 70h-77h. At
// start both vectors hold the BIOS handlers: int 8 counts the BIOS tick
// at 0040:006Ch, calls int 1Ch and acknowledges; int 9 reads port 60h
// into the BIOS keyboard buffer (int 16h) and acknowledges. A handler
// saved with pc_get_vector may be chained by calling it.
#pragma once

using pc_interrupt_handler = void (*)();

// DPMI 0204h / 0205h: the protected-mode vector of an interrupt (0..255).
pc_interrupt_handler pc_get_vector(int number);
void pc_set_vector(int number, pc_interrupt_handler handler);

// CLI / STI: hardware interrupts wait while disabled.
void pc_disable_interrupts();
void pc_enable_interrupts();
bool pc_interrupts_enabled();

// A poll point without a port access: delivers what is due now.
void pc_poll();
// HLT: waits for what comes next and delivers it. On a real clock it
// sleeps a millisecond at most (less when a timer period or a sound
// block ends sooner) and looks at the host's input; on a virtual clock
// time jumps to the next event (timer period, end of a sound block,
// scripted input). Any loop that waits for an interrupt handler's work
// (a tick flag, a count of stamps, a key) calls this.
void pc_idle();
