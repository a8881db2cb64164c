// The readers of the two older text model formats, ".rwx" and its ".mnt"
// variant, over the keyword table of the .vrx format. They read what the
// .vrx reader reads, and besides:
// - "triangle" i j k: three vertex indices, no plane list link;
// - "quad" i j k l: two triangles, (i, j, k) and (i, k, l);
// - "color" and "texture" also leave a colour or texture record;
// - "protobegin" name, "protoend", "protoinstance" name: a prototype is
//   an object (begin, end and reference records), whose instances have
//   no BSP root;
// - "modelbegin" is skipped; "hints", "geometrysampling", "texturemodes"
//   and every word that is no keyword become word records;
// - "tag" is fatal "Tags currently not supported.\n".
// A .mnt file may also end at the end of the file without "modelend".
#pragma once

#include "graphics/models/clump_element.h"

enum class rwx_variant { rwx, mnt };

// Reads the open text file and returns the header of its list.
clump_header* rwx_read(const char* name, rwx_variant variant);
