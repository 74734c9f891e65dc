// The vok executable: the launcher with the saver program, as the program describes itself.
#include "app/launcher.h"
#include "platform/win16.h"
#include "shell/entry.h"
#include "shell/program.h"

// The system's D-Bus library, which SDL starts on a display, keeps a buffer until the process
// ends; the leak checker of sanitizer builds is told so (other builds never call this).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    vok::app::Program saver;
    saver.entry = WinMain;
    saver.moduleDescription = ModuleDescription;
    saver.settings = {SaverSettingsFile, SectionNameString, ProtectionKeyString, SoundKey};
    return vok::app::RunLauncher(argc, argv, saver);
}
