// The platform's open dialog behind the open-file question.

#include "picking/qt/open_file_question.h"

#include <QFileDialog>
#include <QPointer>
#include <filesystem>

namespace tv {

// Keeps only the description pieces and drops the pattern pieces. Within each description, the ';'
// after its last '(' become blanks. "Image file (*.jpg;*.png)|*.jpg;*.png|All (*.*)|*.*" gives
// "Image file (*.jpg *.png);;All (*.*)".
std::string QtFileFilter(const std::string& p_filter) {
    // Pairs of description and patterns separated by "|"; the description
    // already names its patterns, so Qt's form only needs blanks in them.
    std::string out;
    std::size_t start = 0;
    bool description = true;
    // With "<=" an empty piece after a final '|' is still visited; the loop ends through the
    // break. An empty filter gives an empty result.
    while (start <= p_filter.size()) {
        const std::size_t bar = p_filter.find('|', start);
        const std::string piece =
            p_filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (description) {
            std::string d = piece;
            // Only after the last '(': a ';' in the description's own words stays.
            const std::size_t open = d.rfind('(');
            if (open != std::string::npos)
                for (std::size_t i = open; i < d.size(); ++i)
                    if (d[i] == ';') d[i] = ' ';
            if (!out.empty()) out += ";;";
            out += d;
        }
        description = !description;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

OpenFileQuestion PlatformOpenFileQuestion(QWidget* p_parent) {
    // A QPointer becomes null when the widget is deleted, so a question asked after the parent is
    // gone opens an unparented dialog.
    QPointer<QWidget> parent(p_parent);
    return [parent](const OpenFileRequest& r) -> std::optional<std::string> {
        std::filesystem::path start(r.initialFolder);
        // Only the last component of the proposed name is appended to the folder; with an empty
        // folder the start is that name alone.
        if (!r.fileName.empty()) start /= std::filesystem::path(r.fileName).filename();
        const QString chosen = QFileDialog::getOpenFileName(parent.data(), QString::fromStdString(r.title),
                                                            QString::fromStdString(start.string()),
                                                            QString::fromStdString(QtFileFilter(r.filter)));
        // The dialog returns an empty name on cancel, hence no answer.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toStdString();
    };
}

}  // namespace tv
