// KERNEL: resources, strings, procedure instances, the private-profile (settings) file, time.
#pragma once

#include "platform/win16_types.h"

// Predefined resource types
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Resources of a module. Names and types are texts (letter case ignored) or numbers made with
// MAKEINTRESOURCE. "#123" names the number 123.
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL UnlockResource(HGLOBAL resource);  // TRUE while the resource is still locked
BOOL FreeResource(HGLOBAL resource);    // FALSE once freed, as on the platform; TRUE if not loaded
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
// Copies at most size - 1 characters and a terminating zero; gives the number copied.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);

// Procedure instances and exported entries
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC instance);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// Private-profile functions. The file is named without a folder and lives in the platform's
// settings folder.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                            int size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Time in milliseconds since the platform started.
DWORD GetCurrentTime();
DWORD GetTickCount();

// Strings, in the platform's character set (Windows-1252).
int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR target, LPCSTR source);
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// The platform's formatter: %d %i %u %x %X %lu %ld %lx %s %c %%, with flags '-', '0', width and
// precision. It writes at most 1024 bytes, the terminating zero included. Without 'l' integers
// are 16-bit values promoted to int (printed as the platform prints the 16-bit value); with 'l'
// they are 32-bit (LONG, DWORD).
int wsprintf(LPSTR buffer, LPCSTR format, ...);
