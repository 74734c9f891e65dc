// Frames a second that a window shows: DAMAGE notifications counted over a while, the ones
// within a millisecond or two of the last taken as the same frame. Built by cpu_under_xvfb.sh
// with the system compiler; the extension's few calls are declared here, since its
// development header is not needed for anything else.
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
typedef XID Damage;
Bool XDamageQueryExtension(Display*, int*, int*);
Damage XDamageCreate(Display*, Drawable, int);
void XDamageSubtract(Display*, Damage, XID, XID);
typedef struct {
    int type;
    unsigned long serial;
    Bool send_event;
    Display* display;
    Drawable drawable;
    Damage damage;
    int level;
    Bool more;
    Time timestamp;
    XRectangle area, geometry;
} DamageNotifyEvent;
int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    int ev = 0, er = 0;
    if (!d || !XDamageQueryExtension(d, &ev, &er)) return 2;
    Window w = argc > 1 && argv[1][0] != 'r' ? strtoul(argv[1], 0, 0) : DefaultRootWindow(d);
    double secs = argc > 2 ? atof(argv[2]) : 20;
    Damage dmg = XDamageCreate(d, w, 3);
    struct timespec t0, t;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    long frames = 0;
    Time last = 0;
    for (;;) {
        clock_gettime(CLOCK_MONOTONIC, &t);
        double el = (t.tv_sec - t0.tv_sec) + (t.tv_nsec - t0.tv_nsec) / 1e9;
        if (el >= secs) break;
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ev) {
                DamageNotifyEvent* n = (DamageNotifyEvent*)&e;
                if (n->timestamp > last + 1 || last == 0)
                    ++frames; /* one frame's puts land within a ms or two */
                last = n->timestamp;
                XDamageSubtract(d, dmg, None, None);
            }
        }
        XFlush(d);
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 50);
    }
    printf("%.2f\n", frames / secs);
    return 0;
}
