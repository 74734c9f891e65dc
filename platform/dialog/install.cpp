// The dialog manager's part of the platform: its window classes and the frames it draws. The
// classes belong to the platform, so they are made here directly: a program's failing
// RegisterClass never takes them away.
#include <memory>

#include "platform/dialog/internal.h"
#include "platform/user/internal.h"

namespace vok::dialog {

namespace {

struct ClassEntry {
    const char* name;
    WNDPROC proc;
    UINT style;
    int windowExtra;
    WORD cursor;  // a stock cursor's number
};

constexpr WORD kArrow = 32512;
constexpr WORD kBeam = 32513;

void AddClass(const ClassEntry& entry) {
    user::State& s = user::S();
    if (user::FindClass(entry.name) || s.nextAtom == 0) return;
    auto c = std::make_unique<user::WindowClass>();
    c->atom = s.nextAtom++;
    c->name = entry.name;
    c->wc.style = entry.style;
    c->wc.lpfnWndProc = entry.proc;
    c->wc.cbWndExtra = entry.windowExtra;
    c->wc.hCursor = LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(entry.cursor));
    c->wc.lpszClassName = c->name.c_str();
    s.classes.push_back(std::move(c));
}

}  // namespace

void InstallDialogManager() {
    const ClassEntry classes[] = {
        {kButtonClass, ButtonProc, 0, 0, kArrow},
        {kStaticClass, StaticProc, 0, 0, kArrow},
        {kEditClass, EditProc, CS_DBLCLKS, 0, kBeam},
        {kDialogClass, DefDlgProc, CS_SAVEBITS, kDialogWindowExtra, kArrow},
        {kMenuClass, MenuProc, CS_SAVEBITS, 0, kArrow},
        {kHelpClass, HelpProc, 0, 0, kArrow},
    };
    for (const ClassEntry& c : classes) AddClass(c);
    InstallFrames();
}

}  // namespace vok::dialog
