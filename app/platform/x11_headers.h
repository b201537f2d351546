// Every X11 header the platform layer uses, included in one place. Xlib defines `Status`
// as a macro, which would rename the program's own `bw::Status`: it is removed here, so
// this header goes before the program's headers and no X11 header may follow it.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#undef Status
