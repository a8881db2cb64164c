// Starting a program and waiting for it (DOS EXEC, int 21h function
// 4B00h, as the run-time library's spawn calls it).
//
// The path is a DOS name ('\' or '/' between folders, any case); without
// an extension the program is looked for as .COM, then .EXE. This machine
// runs no program code of its own: it runs the outside programs it models,
// known by their file's base name:
//
//   MSSW95 MEDIA ADDR: <segment>   asks Windows for its sound hardware and
//       writes the lines into the 512-byte conventional-memory block at
//       the segment (decimal), each ending in a NUL, an empty one last.
//       In a Windows 95 DOS box (pc_machine_config) the lines name the
//       Sound Blaster's port, IRQ and DMA channel (none without a card);
//       under plain DOS it writes nothing and ends with code 1.
#pragma once

#include <string>
#include <vector>

// The program's exit code, or -1 when it cannot be started (no such
// file, or a program this machine does not run).
int pc_dos_exec(const std::string& path, const std::vector<std::string>& arguments);
