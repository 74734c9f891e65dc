// Inside the dialog manager: dialog windows, the controls, the frames and captions it draws for
// the window system, the system menu, message boxes and the help viewer. Not for the program.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win16_user.h"

namespace vok::dialog {

// Registers the classes of the dialog manager ("BUTTON", "STATIC", "EDIT", the dialog class,
// the menu and the help window) and hands the window system its frame handler. Does nothing
// when that is done already for the running platform.
void InstallDialogManager();

// ---------------------------------------------------------------------------------------------
// Dialog windows (create.cpp, items.cpp, loop.cpp, proc.cpp)

constexpr const char* kDialogClass = "#32770";
constexpr const char* kMenuClass = "#32768";
constexpr const char* kHelpClass = "VokHelpViewer";
constexpr int kDialogWindowExtra = 30;  // DWL_MSGRESULT, DWL_DLGPROC, DWL_USER and spare

struct DialogInfo {
    HFONT font;
    bool ownFont = false;  // made for this dialog: deleted with it
    int fontId = 0;
    SIZE units;     // dialog base units of the font
    int defId = 0;  // DM_SETDEFID's id; 0 for none
    bool ended = false;
    int result = 0;
    HWND lastFocus;           // the control to give the focus back to on reactivation
    std::vector<HWND> order;  // the controls in template order: the tab order
};

DialogInfo* FindDialog(HWND dialog);
void ForgetDialog(HWND dialog);  // at WM_NCDESTROY: its font goes too

// Dialog base units of a font: the average width of the alphabet and the cell height.
SIZE BaseUnits(int fontId);
// A rectangle in dialog units to pixels (x * cx / 4, y * cy / 8).
RECT DialogToPixels(SIZE units, int x, int y, int width, int height);

// A dialog window made hidden, with its client area of the given size placed so that the window
// rectangle's top left is at `where` (screen coordinates). Gives HWND{} on failure.
struct DialogLayout {
    DWORD style = 0;  // window styles; DS_MODALFRAME gives the modal frame
    POINT where;
    SIZE client;
    std::string caption;
    int fontId = 0;
    HFONT font;  // the font's object, stock or made (then ownFont)
    bool ownFont = false;
};
HWND CreateDialogWindow(const DialogLayout& layout, HWND owner, HINSTANCE instance, DLGPROC proc);
HWND AddControl(HWND dialog, HINSTANCE instance, const char* className, const char* text,
                DWORD style, int id, const RECT& pixels);
// Sends WM_INITDIALOG and applies its focus rule; false when the dialog is gone afterwards.
bool InitDialog(HWND dialog, LPARAM param);
// Initialises the dialog, shows it (at once when `visible`, else when the loop starts, unless
// its procedure showed it), disables its owner and runs the modal loop until EndDialog. Gives
// the dialog's result, -1 when it went away during WM_INITDIALOG, and destroys it. Every
// message of the loop goes to the message-filter hook with `filterCode` first.
int RunModal(HWND dialog, bool visible, LPARAM initParam, int filterCode);

// The dialog that a window belongs to (itself or its nearest dialog ancestor), HWND{} if none.
HWND DialogOf(HWND window);
// The dialog's controls in tab order: those it was made with in template order, then any
// added later, in z-order.
std::vector<HWND> ControlsOf(HWND dialog);
// The members of a control's group, in tab order, disabled and hidden ones included: from the
// control with WS_GROUP at or before it up to the next one with WS_GROUP.
std::vector<HWND> GroupOf(HWND control);

// ---- keyboard and focus (keys.cpp)
// Gives the control the focus as the dialog manager does when tabbing: edits get all their
// text selected; the default push button follows.
void FocusControl(HWND dialog, HWND control, bool selectAll);
// The focus reached a control: a push button with it is the default one; any other control
// gives the heavy border back to the dialog's default id.
void FocusChanged(HWND dialog, HWND control);
// Gives a push button of the dialog the default button's heavy border, or takes it away.
void ShowDefaultButton(HWND dialog, HWND button, bool isDefault);

// ---------------------------------------------------------------------------------------------
// Controls (control_*.cpp)

constexpr const char* kButtonClass = "BUTTON";
constexpr const char* kStaticClass = "STATIC";
constexpr const char* kEditClass = "EDIT";

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsClass(HWND window, const char* className);
DWORD TypeOf(HWND window);  // the low bits of the style that pick a button's or static's kind
bool IsPushButton(HWND window);
bool IsRadioButton(HWND window);
// What the user's click does: auto check boxes and radio buttons change state, then the parent
// hears BN_CLICKED.
void ClickButton(HWND button);

// Not in the program's API: the font a control draws with.
HFONT ControlFont(HWND window);
// What a control class keeps for each of its windows, from creation to WM_NCDESTROY.
template <class State>
class PerWindow {
  public:
    State& operator[](HWND h) { return Map()[h.h]; }
    const State* Find(HWND h) const {
        const auto it = Map().find(h.h);
        return it == Map().end() ? nullptr : &it->second;
    }
    void Forget(HWND h) { Map().erase(h.h); }

  private:
    // Never destroyed, so windows that outlive static destruction can still be forgotten.
    static std::map<WORD, State>& Map() {
        static auto* map = new std::map<WORD, State>;
        return *map;
    }
};

void SetControlFont(HWND window, HFONT font);

// ---- drawing (control_draw.cpp)
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kGrayText = RGB(128, 128, 128);

void Fill(HDC dc, const RECT& rect, COLORREF colour);
void Frame(HDC dc, const RECT& rect, COLORREF colour);
// Dotted, every other pixel, like the platform's focus rectangle.
void FocusRect(HDC dc, const RECT& rect);
// The 3-D push button: black outline with clipped corners, white highlight, dark grey shadow;
// a default button has a second black line inside.
void PushButtonFrame(HDC dc, const RECT& rect, bool pressed, bool isDefault);
// An icon from LoadIcon, its transparent pixels left alone.
void DrawIconImage(HDC dc, int x, int y, HICON icon);
// The background brush and colours a control's parent chooses (WM_CTLCOLOR), set into dc.
HBRUSH ControlColours(HWND control, HDC dc, int type);

// Text laid out like DrawText with word wrap, left, centred or right; `prefix` draws "&"
// mnemonics underlined. Gives the height of the lines.
enum class TextAlign { Left, Center, Right };
int DrawControlText(HDC dc, const RECT& rect, const char* text, TextAlign align, bool wrap,
                    bool prefix, COLORREF colour);

// ---------------------------------------------------------------------------------------------
// Frames and captions (frame.cpp, move.cpp)

// Hands the window system the frame handler (part of InstallDialogManager).
void InstallFrames();
// The widths of a window's frame and caption on each side.
RECT FrameInsets(DWORD style, DWORD exStyle);
// Where the system-menu box is, in screen coordinates; empty when the window has none.
RECT SystemMenuBox(HWND window);
// Moves the window with the mouse from `grab` (screen coordinates) until the button comes up,
// or with the arrow keys until Enter or Escape.
void TrackMove(HWND window, POINT grab, bool byMouse);
// What the platform's own captioned windows do with clicks on their frame and with system
// commands: the menu, moving, closing, switching windows. False for what it leaves alone.
bool FrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// The system menu (menu.cpp, menu_popup.cpp)

struct MenuItem {
    UINT command = 0;  // 0 for a separator
    std::string text;  // "&Close\tAlt+F4": the mnemonic, then the key shown at the right
    UINT state = 0;    // MF_GRAYED, MF_DISABLED
};
// The window's system menu as it stands (made with its default items when first asked for).
std::vector<MenuItem>& SystemMenuItems(HWND window);
// False when the window's system menu shows the command greyed or disabled.
bool IsSystemCommandEnabled(HWND window, UINT command);
void ForgetSystemMenu(HWND window);
// Opens the window's system menu under its box and runs it until chosen or cancelled; a chosen
// command reaches the window as WM_SYSCOMMAND.
void TrackSystemMenu(HWND window);
LRESULT MenuProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// The help viewer's window (help.cpp)
LRESULT HelpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Sounds that are not played: counted, so tests can tell a refusal happened.
int BeepCount();

}  // namespace vok::dialog
