// USER: window classes and windows, messages, timers, input, the cursor, dialogs and controls,
// message boxes, the message-filter hook and the help viewer.
#pragma once

#include "platform/win16_types.h"

// ---------------------------------------------------------------------------------------------
// Messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
// The system-key messages sit 4 above their plain counterparts: WM_KEYDOWN 0x0100 + 4 =
// WM_SYSKEYDOWN 0x0104, and likewise for key-up and character.
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Start of the private range. The control and dialog messages below are offsets from it and
// overlap: WM_USER + 1 is BM_SETCHECK to a button, STM_GETICON to a static, EM_SETSEL to an edit
// and DM_SETDEFID to a dialog. The number alone says nothing without the class of the receiving
// window.
constexpr UINT WM_USER = 0x0400;

// Mouse message wParam flags
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_ACTIVATE wParam
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// System commands
constexpr WPARAM SC_SIZE = 0xF000;
// The platform uses the low four bits of a system command for itself, so mask WM_SYSCOMMAND's
// wParam with 0xFFF0 before comparing: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;

// Virtual keys
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;  // Alt
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
// Key codes overlap printable characters: 0x25 is also '%' and VK_DELETE, 0x2E, is also '.'.
// Compare these with the wParam of key-down and key-up messages, not with that of WM_CHAR, which
// carries a character.
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr WPARAM VK_F1 = 0x70;
// The function keys fall on the lower-case letters: 0x71 is 'q'. A letter key must be tested with
// its capital, since 'q' would match F2 and not the Q key.
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F12 = 0x7B;

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// Without this style a window gets a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK; the same
// holds for the other buttons.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_SAVEBITS = 0x0800;

// Window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// This is the top bit, so a popup's style read through GetWindowLong is a negative LONG, and
// shifting it right drags the sign along. WS_OVERLAPPED is 0 and cannot be tested with &; it means
// that neither this bit nor WS_CHILD is set.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME. A window with only a border also gives non-zero for style &
// WS_CAPTION, so test (style & WS_CAPTION) == WS_CAPTION.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
// Lowest of the general style bits. The 16 bits below it belong to the window's class, which is
// why the DS_, BS_, SS_ and ES_ values further down may reuse the same numbers.
constexpr DWORD WS_TABSTOP = 0x00010000;
// Extended styles travel in CreateWindowEx's exStyle and are read with GWL_EXSTYLE. Put into the
// ordinary style by mistake, this value would read as BS_DEFPUSHBUTTON on a button.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Dialog styles
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// Button styles, messages and notifications
constexpr DWORD BS_PUSHBUTTON = 0x00;
// The button kind is a number in the low four bits, not a set of flags: BS_AUTOCHECKBOX (3)
// contains the bits of both 1 and 2. Mask before comparing: BS_LEFTTEXT | BS_AUTOCHECKBOX is 0x23,
// and 0x23 & 0x0F = 3.
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_LEFTTEXT = 0x20;
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
// WM_COMMAND carries the control's id in wParam and packs the control's handle and this code into
// the low and high words of lParam. A click from handle 0x0012 thus gives 0x00000012, and
// EN_CHANGE from the same handle 0x03000012.
constexpr WORD BN_CLICKED = 0;

// Static styles and messages
constexpr DWORD SS_LEFT = 0x00;
// As with buttons, the kinds from SS_LEFT to SS_LEFTNOWORDWRAP are numbers to compare whole;
// SS_NOPREFIX is a separate bit that is added to one of them.
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
// Without this bit an '&' in the text is taken as the mark of a shortcut letter and is not shown
// itself.
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT STM_GETICON = WM_USER + 1;

// Edit styles, messages and notifications
constexpr DWORD ES_LEFT = 0x0000;
// Alignment is a value in the low two bits, with left as 0; the styles from ES_MULTILINE on are
// independent bits.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr UINT EM_GETSEL = WM_USER + 0;
// The selection goes in lParam, with the start in the low word and the end in the high word:
// MAKELPARAM(2, 5) selects the characters at 2, 3 and 4.
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

// Dialog messages and codes
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// DM_GETDEFID returns this in the high word and the button's id in the low word, so a dialog
// without a default button can be told from one with an id. For IDOK the result is 0x534B0001;
// check HIWORD first, then take LOWORD.
constexpr LRESULT DC_HASDEFID = 0x534B;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// Same value as DLGC_WANTALLKEYS, so the receiver cannot tell the two apart and a switch cannot
// have a case for both.
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Message boxes
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
// Equals MB_ICONHAND | MB_ICONQUESTION, so icons are values of one field: combining two of them
// selects a third, and a test has to mask the field first.
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;

// Menus (the system menu)
constexpr UINT MF_BYCOMMAND = 0x0000;
// Decides how EnableMenuItem reads its item argument. The by-command form is 0 and therefore the
// default; adding this bit to a call with SC_CLOSE would ask for the item at position 61536.
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Same value as SW_SHOWNORMAL. The commands are plain numbers, one for each call, and are not
// combined.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// GetWindowWord / GetWindowLong
constexpr int GWW_HINSTANCE = -6;
// Negative indices reach the fields the system keeps for a window; indices from 0 up are byte
// offsets into the extra bytes that its class asked for with cbWndExtra.
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_WNDPROC = -4;
// A dialog procedure returns only a BOOL saying whether it handled the message. When the sender
// needs a real result, store it here with SetWindowLong and then return TRUE.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
// The three DWL_ slots are byte offsets 4 apart, the size of a LONG. This one is the program's
// own; it holds 32 bits, so keep a number or a handle here and not a 64-bit pointer.
constexpr int DWL_USER = 8;

// GetSystemMetrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_PENWINDOWS = 41;

// PeekMessage
constexpr UINT PM_NOREMOVE = 0x0000;
// Without this bit the message stays in the queue and the next call finds it again. WM_PAINT is
// the exception: it keeps coming back until the window's update region is validated, even with
// this bit.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Hooks
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MESSAGEBOX = 1;
constexpr int MSGF_MENU = 2;

// Stock icons and cursors (numbers given to LoadIcon / LoadCursor with no instance)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
// The cast inside MAKEINTRESOURCE is not allowed in a constant expression, so these cannot become
// constexpr like the values around them. The result is a number in a pointer's clothing and must
// not be read as text.
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// Same number as IDI_APPLICATION. Only the choice of LoadCursor or LoadIcon decides which is
// meant, and the compiler accepts either name in both calls.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)

// Help viewer commands
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;

// System colours
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// ---------------------------------------------------------------------------------------------
// Windows and classes
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// WM_NCCREATE and WM_CREATE reach the window procedure before this returns, so code handling them
// must use the handle it is passed and not a variable the caller assigns from the result. For a
// child window the menu argument carries the control's id, as HMENU(id).
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
// Messages a window procedure does not handle belong here. It has effects of its own: WM_CLOSE
// destroys the window, so a procedure that wants to ask the user first must handle that message
// and return without calling this.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam);
// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int command);
void UpdateWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // gives non-zero when it was disabled before
HWND GetParent(HWND window);
void GetClientRect(HWND window, RECT* rect);
void GetWindowRect(HWND window, RECT* rect);
// Takes a size, whereas GetWindowRect gives edges. A window from (100, 50) to (420, 290) is moved
// without changing its size by passing 320 and 240.
void MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
WORD GetWindowWord(HWND window, int index);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
void SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
HWND WindowFromPoint(POINT point);

// Painting
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
// Validates the update region and reports it in rcPaint. A WM_PAINT handler that skips this call
// leaves the region invalid, and the message comes again at once. Pair each call with EndPaint.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);  // HWND{} gives a DC over the whole screen
// For DCs from GetDC and GetWindowDC. Those from CreateCompatibleDC end with DeleteDC, and the one
// from BeginPaint with EndPaint.
int ReleaseDC(HWND window, HDC dc);

// Messages and the queue
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
// Unlike GetMessage, which gives FALSE for WM_QUIT, this gives TRUE for it as for other messages,
// so a loop built on it must compare msg->message with WM_QUIT itself.
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Returns before the message is handled, so a pointer in lParam must outlive the calling function.
// SendMessage returns only after the window procedure has run, and so can be given the address of
// a local.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The number is chosen at run time and is the same for the same name, so it has to be compared
// with a variable and cannot be a case label.
UINT RegisterWindowMessage(LPCSTR name);
BOOL WaitMessage();

// Timers
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure);
// The interval given to SetTimer is a 16-bit UINT, at most 65535 ms; 70000 would wrap to 4464. A
// WM_TIMER already in the queue can still arrive after the timer is killed.
BOOL KillTimer(HWND window, UINT id);

// Focus, activation and the cursor
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
void GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);  // kept inside the screen
HCURSOR SetCursor(HCURSOR cursor);
// Hides and shows are counted, and the cursor is visible while the count is 0 or more. Two hides
// from 0 give -2; a single show then gives -1 and the cursor stays hidden, so calls must balance.
int ShowCursor(BOOL show);  // gives the new display count
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// While captured, the mouse reports positions outside the window too, and these can be negative.
// LOWORD gives them unsigned, x = -5 as 65531, so cast to a signed 16-bit type before use.
HWND SetCapture(HWND window);
void ReleaseCapture();
int GetKeyState(int virtualKey);

// Icons and bitmaps from resources
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// Dialogs and controls
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
// Runs its own message loop and returns only once EndDialog has been called, with the result given
// there. initParam arrives as lParam of WM_INITDIALOG.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM initParam);
// Only marks the dialog as finished. The rest of the dialog procedure still runs, and the window
// goes away after it has returned.
void EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Clears every button with an id from first to last and then sets check, so the ids of a group
// must be consecutive with no unrelated button between them.
void CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// TRUE means the message has been dealt with; passing it on to TranslateMessage and
// DispatchMessage as well would handle it twice.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// For the window procedure of a dialog with its own class. It calls the dialog procedure itself,
// so calling it from there would recurse.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Converts dialog units to pixels in place: a horizontal unit is a quarter of the font's average
// width, a vertical one an eighth of its height. With an 8 by 16 font, 40 by 14 units become 80 by
// 28 pixels.
void MapDialogRect(HWND dialog, RECT* rect);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);

// More of the dialog manager: message box kinds, WM_CTLCOLOR's kinds (high word of lParam),
// the system-menu box's hit-test code.
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// The masks split a message box type into its fields. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2
// is 0x0124: this mask gives 4, MB_ICONMASK 0x20 and MB_DEFMASK 0x0100.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;
constexpr int HTSYSMENU = 3;
constexpr WPARAM SC_HOTKEY = 0xF150;
constexpr UINT EM_REPLACESEL = WM_USER + 18;

// The system menu
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// The message-filter hook
HOOKPROC SetWindowsHook(int hook, HOOKPROC procedure);  // gives the previous hook
BOOL UnhookWindowsHook(int hook, HOOKPROC procedure);
// A hook that does not consume an event passes it on through this, with the address of the
// variable holding what SetWindowsHook returned. A negative code must be passed on without being
// acted upon.
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook);

// The help viewer
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// ---------------------------------------------------------------------------------------------
// More of the window system, for the dialog manager and the controls.

// What CreateWindowEx hands to WM_NCCREATE and WM_CREATE in lParam.
struct CREATESTRUCT {
    // The param argument of CreateWindowEx, unchanged: the way to hand a new window its data
    // before other code can reach it.
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Size and position stand in the reverse of CreateWindowEx's argument order, so fill them by
    // name; a positional initialiser written in call order would swap them.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    // Signed, while the WS_ constants are DWORD: a WS_POPUP window has a negative value here.
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Mouse messages over a window's frame (wParam the hit-test code, lParam screen coordinates)
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
// The frame messages run parallel to the client ones, 0x0160 lower: 0x00A1 + 0x0160 = 0x0201,
// WM_LBUTTONDOWN.
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;

// Hit-test codes (low word of WM_SETCURSOR's lParam)
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTBORDER = 18;

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
// The two ...ANDEAT results also discard the click, so the window gets no button message for it.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;

// GetWindow
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// PostMessage to every top-level window
constexpr HWND HWND_BROADCAST{0xFFFF};

HWND GetDesktopWindow();
// Walking siblings with GW_HWNDNEXT breaks if the loop destroys or reorders the current window;
// fetch the next handle first.
HWND GetWindow(HWND window, UINT relation);  // siblings in z-order, top first
// True for descendants at any depth, but not for the parent itself.
BOOL IsChild(HWND parent, HWND window);
int GetClassName(HWND window, LPSTR buffer, int size);
HDC GetWindowDC(HWND window);  // the whole window, frame included; release with ReleaseDC
// Overwrites the point in place. With the client area's corner at (104, 70) on the screen, (10, 5)
// becomes (114, 75), and ScreenToClient turns it back.
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
