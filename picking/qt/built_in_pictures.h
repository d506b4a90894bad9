#pragma once
// The six built-in pictures of the main window: index 0 is the background
// shown before any photograph, index 3 the logo drawn over a photograph.
// They are drawn, not read from files, so the program needs no resources.

#include <memory>
#include <vector>

#include "platform/bitmap32.h"

namespace tv {

// Needs a QGuiApplication (the pictures carry text).
const std::vector<std::shared_ptr<const Bitmap32>>& BuiltInPictures();

}  // namespace tv
