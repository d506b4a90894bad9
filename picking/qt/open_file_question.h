#pragma once
// The open-file question of the 3D panel's buttons and of the calibration
// command, handed in as a function so that tests script the answer; the
// real one shows the platform's open dialog.

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tv {

struct OpenFileRequest {
    std::string title;
    std::string filter;  // "Description (*.a;*.b)|*.a;*.b" as the program states it
    std::string initialFolder;
    std::string fileName;  // proposed name, may be empty
};

// The chosen file's full name, or none when the user cancelled.
using OpenFileQuestion = std::function<std::optional<std::string>(const OpenFileRequest&)>;

// "Image file (*.jpg;*.png)|*.jpg;*.png" as a Qt filter: each description
// with its patterns separated by blanks ("Image file (*.jpg *.png)"),
// filters joined by ";;".
std::string QtFileFilter(const std::string& p_filter);

// The platform's open dialog over p_parent.
OpenFileQuestion PlatformOpenFileQuestion(QWidget* p_parent);

}  // namespace tv
