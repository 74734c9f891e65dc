// The launcher: reads the host options, picks the host, and calls the program's entry with the
// rest of the command line, as the platform's loader would. The entry is a parameter so that
// tests can launch a small program of their own.
#pragma once

#include "platform/win16_types.h"

namespace vok::app {

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Runs the whole launch on the process's arguments; gives the exit code: the entry's result,
// 124 when the host ended the run (--seconds, or nothing left to wait for), 2 when the command
// line, an input file or an output file is bad, 0 for --help and --module-description.
int RunLauncher(int argc, char** argv, ProgramEntry entry);

// The program file's module description, which --module-description prints (the loader reads
// it from the program, as the platform's Control Panel does to list savers).
void SetModuleDescription(const char* description);

}  // namespace vok::app
