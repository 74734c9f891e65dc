/*
 * Holds the text by which launchers recognise and list the saver.
 */
#include "shell/entry.h"

const char ModuleDescription[] = "SCRNSAVE : Vok";
