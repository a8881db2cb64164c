// zread for the game's spooled reads (BMP files, the shell's resources).
#pragma once

#include "core/resource.h"

// zread that first ends the program through FatalErrorMessageBox with the
// place "spool_fread" and the text "ptr is NULL!\n" when buffer is null.
int spool_fread(void* buffer, int size, int count, zfile* handle);
