// A fresh PC for the programs that run the DOS layer headless: the host
// shows nothing and (by default) runs on a virtual clock, and the DOS
// layer's video and timer are as at program start.
#pragma once

#include "platform/pc/video.h"

void headless_dos_start(pc_card_config card = pc_card_default(), bool virtual_clock = true);
