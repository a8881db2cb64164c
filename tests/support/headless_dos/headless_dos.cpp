/*
 * Builds a machine on a headless host with the given card and clock, then resets the DOS layer on
 * top of it.
 */
#include "tests/support/headless_dos/headless_dos.h"

#include "host/host.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"

void headless_dos_start(pc_card_config card, bool virtual_clock)
{
    host_headless_options host;
    host.virtual_clock = virtual_clock;
    pc_machine_config config;
    config.card = card;
    config.host = host_create_headless(host);
    pc_machine_init(config);
    platform_dos_reset();
}
