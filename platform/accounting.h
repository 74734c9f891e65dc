// Live-object accounting, so tests can prove that nothing leaks per frame and that everything
// made is released at close.
#pragma once

namespace vok::accounting {

enum class Kind {
    DC,
    Bitmap,
    Brush,
    Pen,
    Region,
    Font,
    Window,
    Timer,
    ProcInstance,
    Resource,
    Icon,
    Hook,
    Count_
};

void Created(Kind kind);
void Released(Kind kind);
int Live(Kind kind);
// Every kind added up.
int LiveTotal();
// GDI objects only: DCs, bitmaps, brushes, pens, regions and fonts (stock objects not counted).
int LiveGdiObjects();
// How many objects of a kind were ever made (to show that nothing is allocated per frame).
long long Made(Kind kind);
const char* KindName(Kind kind);

}  // namespace vok::accounting
