#pragma once
// Turns a folder of the disk into a browsable menu: one submenu per
// sub-folder, filled each time it opens, an entry leading to the parent
// folder, and one item per file of a given extension whose click runs the
// caller's handler.
//
// Items carry what the menu needs to rebuild itself: a folder submenu's
// action has the folder's full path as tool tip and its level as data; a
// file item has the file's full path as tool tip and its index among the
// listed files as data.

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

// The filler's state, one object for the run (FolderMenuSettings()).
struct TFillMenuWithFoldersAndFilesSettings {
    // Folders the filler leaves alone.
    std::vector<std::string> f_MenuListeDirOk;
    // Given to every file item.
    std::function<void(QAction*)> f_MenuEvent;
    // The extension shown, without its dot; compared without regard to case.
    std::string f_MenuExt;
};

TFillMenuWithFoldersAndFilesSettings& FolderMenuSettings();

// The parent entry's caption.
inline constexpr const char* kParentFolderCaption = "<Parent folder>";

// Fills `submenu` with the content of `folder`. Level 0 is the caller's top
// level (it resets the settings object's list and takes the extension and
// handler); sub-folders get level + 1, the parent entry level - 1, and only
// levels <= 0 show a parent entry. A folder given with a trailing "/", like
// the root, gets no parent entry. A folder that cannot be listed gives only
// the parent entry.
void FillMenuWithFoldersAndFiles(const std::string& folder, QMenu* submenu, const std::string& extension,
                                 int level, std::function<void(QAction*)> clickHandler);

// Empties the submenu of `item` and fills it again from the folder in its
// tool tip at the level in its data, with the settings object's extension
// and handler. Items without a submenu are ignored.
void RefillSubmenuFromHint(QAction* item);
