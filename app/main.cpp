// The vok executable: the launcher with the saver program's entry.
#include "app/launcher.h"
#include "platform/win16.h"

int main(int argc, char** argv) {
    return vok::app::RunLauncher(argc, argv, WinMain);
}
