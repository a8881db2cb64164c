// Reading a model file of any of the formats, chosen by the extension of
// its name: ".vrx" (text), ".bv" (binary .vrx), ".rwx" and ".mnt"; the
// extension is matched without regard to case and trailing blanks. Any
// other name is fatal "Unsupported extension type.".
#pragma once

#include "graphics/models/clump_element.h"

// Reads the file and returns the header of its list (also entered in the
// file registry under the file name).
clump_header* clump_file_read(const char* file_name);
