// The program's version banner line, written at start-up and by the
// normal exit.
#pragma once

extern const char vurda_banner[];
