// A stand-in for a system header (as a Windows SDK's is) that defines, at global scope, names
// the platform's own headers also define: a host's translation unit sees these first.
#pragma once

typedef unsigned long DWORD;
typedef unsigned short WORD;
typedef long LONG;
typedef struct tagRECT {
    LONG left, top, right, bottom;
} RECT;
typedef struct tagPOINT {
    LONG x, y;
} POINT;
#define CALLBACK __stdcall_standin
