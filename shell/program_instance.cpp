// The program's instance, in a file of its own so that parts which only read it do not pull in
// the entry.
#include "shell/program.h"

HINSTANCE ProgramInstance;
