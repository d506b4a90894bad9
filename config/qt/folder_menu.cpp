/*
 * Builds folder menus lazily, listing one folder per call and giving each sub-folder a submenu
 * that refills itself through RefillSubmenuFromHint when it opens. The extension, the click
 * handler and the skipped-folder list live in the one static settings object. A level-0 call sets
 * that object, and every deeper fill reads it.
 */
#include "config/qt/folder_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/text_helpers.h"

namespace fs = std::filesystem;

namespace {

bool LessIgnoringCase(const fs::path& a, const fs::path& b) {
    return tv::LowerAscii(a.string()) < tv::LowerAscii(b.string());
}

// The folder of `folder` ("/a/b" -> "/a"); empty when it has none: the root,
// or a folder given with a trailing separator.
std::string ParentFolder(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    // For "/a/b/" the slash is the last character, so the result is empty; for "/a" the slash is
    // at 0, giving "/"; for "/" the result is empty.
    if (folder.empty() || slash == std::string::npos || slash + 1 == folder.size()) return {};
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

QMenu* AddFolderSubmenu(QMenu* menu, const QString& caption, const std::string& path, int level) {
    auto* sub = new QMenu(caption, menu);
    QAction* action = sub->menuAction();
    action->setToolTip(QString::fromStdString(path));
    action->setData(level);
    // The submenu starts empty, and each opening clears it and lists the folder again from its
    // action's tool tip and data.
    QObject::connect(sub, &QMenu::aboutToShow, sub, [action] { RefillSubmenuFromHint(action); });
    menu->addMenu(sub);
    return sub;
}

void ClearMenu(QMenu* menu) {
    // Child submenus are detached and deleted before clear() drops the remaining actions, so a
    // refill does not keep the previous listing's submenus.
    for (QMenu* child : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        menu->removeAction(child->menuAction());
        delete child;
    }
    menu->clear();
}

}  // namespace

TFillMenuWithFoldersAndFilesSettings& FolderMenuSettings() {
    static TFillMenuWithFoldersAndFilesSettings settings;
    return settings;
}

void FillMenuWithFoldersAndFiles(const std::string& folder, QMenu* submenu, const std::string& extension,
                                 int level, std::function<void(QAction*)> clickHandler) {
    auto& settings = FolderMenuSettings();
    if (level == 0) {
        settings.f_MenuListeDirOk.clear();
        settings.f_MenuEvent = std::move(clickHandler);
        settings.f_MenuExt = extension;
    }
    const auto& skipped = settings.f_MenuListeDirOk;
    // A folder in the skip list gives an empty menu; the list is cleared only by a level-0 call.
    if (std::find(skipped.begin(), skipped.end(), folder) != skipped.end()) return;

    // Built by appending: "." + a temporary string sets off a false
    // -Wrestrict warning of GCC 12 at -O2.
    std::string wantedExtension = ".";
    wantedExtension += tv::LowerAscii(settings.f_MenuExt);
    std::vector<fs::path> folders, files;
    std::error_code ec;
    // If the folder cannot be listed, ec is set and the loop ends at once, leaving both lists
    // empty; an empty folder string lists the working directory.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(it->path());
        else if (it->is_regular_file(kindError) &&
                 tv::LowerAscii(it->path().extension().string()) == wantedExtension)
            files.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end(), LessIgnoringCase);
    std::sort(files.begin(), files.end(), LessIgnoringCase);

    const std::string parent = ParentFolder(folder);
    // Only levels <= 0 get a parent entry, so climbing from level 0 goes to -1, -2 and so on,
    // while sub-folders at level 1 and deeper get none.
    if (level <= 0 && !parent.empty()) AddFolderSubmenu(submenu, kParentFolderCaption, parent, level - 1);
    for (const fs::path& f : folders)
        AddFolderSubmenu(submenu, QString::fromStdString(f.filename().string()), f.string(), level + 1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        QAction* item = submenu->addAction(QString::fromStdString(files[i].stem().string()));
        item->setToolTip(QString::fromStdString(files[i].string()));
        item->setData(static_cast<int>(i));
        QObject::connect(item, &QAction::triggered, item, [item] {
            // The handler is read at click time, so it is the one set by the latest level-0 call.
            if (FolderMenuSettings().f_MenuEvent) FolderMenuSettings().f_MenuEvent(item);
        });
    }
}

void RefillSubmenuFromHint(QAction* item) {
    if (!item || !item->menu()) return;
    QMenu* menu = item->menu();
    ClearMenu(menu);
    FillMenuWithFoldersAndFiles(item->toolTip().toStdString(), menu, FolderMenuSettings().f_MenuExt,
                                item->data().toInt(), FolderMenuSettings().f_MenuEvent);
}
