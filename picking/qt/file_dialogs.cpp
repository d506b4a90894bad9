// The file dialogs of the real prompter.

#include <QApplication>
#include <QFileDialog>

#include "picking/qt/dialogs.h"
#include "picking/qt/qt_prompter.h"

namespace tv {

// Builds the start path from the request's folder and file name, joined by "/" when both are given
// ("pics" and "a.jpg" give "pics/a.jpg"), then shows Qt's save or open dialog over DialogParent().
std::optional<std::string> QtPrompter::AskFileName(const FileRequest& request) {
    QString start = QString::fromStdString(request.folder);
    if (!request.fileName.empty()) {
        start = start.isEmpty() ? QString::fromStdString(request.fileName)
                                : start + QLatin1Char('/') + QString::fromStdString(request.fileName);
    }
    const QString title = QString::fromStdString(request.title);
    const QString filter = QString::fromStdString(request.filter);
    QWidget* parent = DialogParent();
    // Qt asks before overwriting by default, so the flag is passed only when the request turns
    // that off; the open dialog takes no options.
    const QFileDialog::Options options =
        request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    const QString chosen = request.save
                               ? QFileDialog::getSaveFileName(parent, title, start, filter, nullptr, options)
                               : QFileDialog::getOpenFileName(parent, title, start, filter);
    // A cancelled dialog returns an empty string, reported as no choice.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace tv
