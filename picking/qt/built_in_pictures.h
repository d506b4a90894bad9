#pragma once
// The six built-in pictures of the main window: index 0 is the background
// shown before any photograph, index 3 the logo drawn over a photograph.
// They are drawn, not read from files, so the program needs no resources.
// So are the two pictures of the stripe order submenu.

#include <QImage>

#include "platform/bitmap32.h"

namespace tv {

// The built-in picture of the index (0 to 5), drawn on each call into a
// bitmap of its own, so start-up draws only the pictures it shows and keeps
// no second copy of them; an empty bitmap for another index. Needs a
// QGuiApplication (the pictures carry text).
Bitmap32 DrawBuiltInPicture(int index);

// The stripe order submenu's picture of the image index StripeOrderIconIndex
// gives: 18 a white band above a black one, 17 a black band above a white
// one; 14 x 14 pixels, as high as a toolbar text. A null image for another index.
QImage DrawStripeOrderPicture(int imageIndex);

}  // namespace tv
