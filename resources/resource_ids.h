// The numbers and names of the program's resources and of its dialogs' controls, each written
// once: the program's code and the resource script (vok.rc) both include this header. vokrc
// reads only #define lines and comments in it, so it holds nothing else.
#pragma once

// The string table, loaded into the buffers of shell/program.h.
#define IDS_PROTECTION_KEY 1000           // "PWProtected"
#define IDS_SETTINGS_FILE 1001            // "control.ini"
#define IDS_PASSWORD_SECTION 1002         // "ScreenSaver"
#define IDS_PASSWORD_KEY 1003             // "Password"
#define IDS_PASSWORD_MISMATCH 1004        // the new password retyped differently
#define IDS_CHANGE_PASSWORD_CAPTION 1005  // "Change Password"
#define IDS_WRONG_OLD_PASSWORD 1006       // the old password is not the stored one
#define IDS_SECTION_NAME 1007             // "ScreenSaver.Vok"
#define IDS_HELP_FAILED 1008              // the help viewer did not start
#define IDS_HELP_FILE 1009                // "control.hlp"

// Icons. The saver window's class asks for an icon number that no resource has, so the class
// has none and the saver window never shows one.
#define IDI_PROGRAM 1
#define IDI_SAVER_CLASS 100

// Dialogs.
#define IDD_CHANGE_PASSWORD 2000
#define IDD_PASSWORD_PROMPT 2001
#define IDD_WRONG_PASSWORD 2002
#define IDD_CONFIGURE 2003
#define IDD_ABOUT "About"

// Controls that the code never addresses (group boxes, fixed texts).
#define IDC_STATIC (-1)

// The change-password dialog.
#define IDC_OLD_LABEL 100
#define IDC_NEW_LABEL 101
#define IDC_RETYPE_LABEL 102
#define IDC_OLD_PASSWORD 104
#define IDC_NEW_PASSWORD 105
#define IDC_RETYPE_PASSWORD 106
#define IDC_HELP_BUTTON 109

// The password prompt and the wrong-password notice.
#define IDC_PASSWORD_LABEL 103
#define IDC_PASSWORD 107
#define IDC_NOTICE_ICON 108

// The configuration dialog.
#define IDC_PROTECTED 201
#define IDC_SET_PASSWORD 202
#define IDC_FULL_SOUND 101
#define IDC_LIMITED_SOUND 102
#define IDC_NO_SOUND 103
#define IDC_ABOUT 3

// The About box's lines and frame.
#define IDC_ABOUT_PROJECT 2007
#define IDC_ABOUT_VERSION 2008
#define IDC_ABOUT_SUMMARY 2009
#define IDC_ABOUT_DESCRIPTION_1 2010
#define IDC_ABOUT_DESCRIPTION_2 2011
#define IDC_ABOUT_LICENCE 2012
#define IDC_ABOUT_FRAME 2014
#define IDC_ABOUT_TITLE 101
#define IDC_ABOUT_AUTHORS 102
#define IDC_ABOUT_COPYRIGHT 104
#define IDC_ABOUT_TERMS_1 105
#define IDC_ABOUT_TERMS_2 106
#define IDC_ABOUT_TERMS_3 107
#define IDC_ABOUT_TERMS_4 108
#define IDC_ABOUT_WHERE_1 109
#define IDC_ABOUT_WHERE_2 110
#define IDC_ABOUT_WHERE_3 111
#define IDC_ABOUT_REPORTS_1 112
#define IDC_ABOUT_REPORTS_2 113
