#pragma once
// The six built-in pictures of the main window: index 0 is the background
// shown before any photograph, index 3 the logo drawn over a photograph.
// They are drawn, not read from files, so the program needs no resources.

#include "platform/bitmap32.h"

namespace tv {

// The built-in picture of the index (0 to 5), drawn on each call into a
// bitmap of its own, so start-up draws only the pictures it shows and keeps
// no second copy of them; an empty bitmap for another index. Needs a
// QGuiApplication (the pictures carry text).
Bitmap32 DrawBuiltInPicture(int index);

}  // namespace tv
