// The file dialogs of the prompter.

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include "picking/qt/prompter.h"

namespace tv {

// The base prompter shows no dialog, so every save request ends as if the user had cancelled.
std::optional<std::string> Prompter::AskSaveFileName(const SaveFileRequest&) {
    return std::nullopt;
}

std::optional<std::string> QtPrompter::AskSaveFileName(const SaveFileRequest& request) {
    // The folder and file name are joined so that the dialog opens in that folder with the name
    // already filled in.
    const QString proposed =
        QDir(QString::fromStdString(request.folder)).filePath(QString::fromStdString(request.fileName));
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(request.title),
                                     proposed, QString::fromStdString(request.filter));
    // A cancelled dialog gives an empty name, and that is reported as no name rather than as an
    // empty path.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace tv
