// The launcher: reads the host options, picks the host, and calls the program's entry with the
// rest of the command line, as the platform's loader would. The program is a parameter, so that
// tests can launch a small program of their own.
#pragma once

#include "platform/win16_types.h"

namespace vok::app {

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Where a saver keeps the settings that XScreenSaver's mode sets for its run (XScreenSaver locks
// the screen itself and asks for a sound level), as the program names them.
struct SaverSettings {
    const char* file = nullptr;      // in the settings folder; null: the program names none
    UINT sectionString = 0;          // the section: a string of the program's string table
    UINT protectionKeyString = 0;    // the password protection's key: a string there too
    const char* soundKey = nullptr;  // the sound level's key
};

// What the launcher needs to know of the program, as the program gives it.
struct Program {
    ProgramEntry entry = nullptr;
    // The program file's module description, which --module-description prints (the loader
    // reads it from the program, as the platform's Control Panel does to list savers).
    const char* moduleDescription = "";
    SaverSettings settings;
};

// Runs the whole launch on the process's arguments; gives the exit code: the entry's result,
// 124 when the host ended the run (--seconds, or nothing left to wait for), 2 when the command
// line, an input file or an output file is bad, 0 for --help and --module-description.
int RunLauncher(int argc, char** argv, const Program& program);

}  // namespace vok::app
