/*
 * Tests FillMenuWithFoldersAndFiles, which fills a Qt menu from a folder path with a parent-folder
 * entry, sub-folders and files of one extension, and reports a clicked file through a callback.
 * The tests run under one offscreen QApplication and a fixture folder with mixed-case names.
 * Folder entries carry submenus that stay empty until aboutToShow fills them, and
 * FolderMenuSettings can keep folders from being filled.
 */
#include "config/qt/folder_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <memory>

#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Qt widgets need one QApplication per process; the statics keep it and its argc/argv alive across
// tests, and the offscreen platform lets the tests run without a display unless one is already
// set.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "tv_config_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QApplication> app(QApplication::instance() ? nullptr
                                                                      : new QApplication(argc, argv));
}

std::vector<std::string> Captions(const QMenu& menu) {
    std::vector<std::string> out;
    for (QAction* a : menu.actions()) out.push_back(a->text().toStdString());
    return out;
}

// Builds "studies" with folders "Beta" and "alpha", files in both extension cases, a ".txt" file
// and a file inside "Beta", so sorting, case-free extension matching and filtering can be checked.
struct FolderFixture {
    tv::test::TempDir dir;
    fs::path root = dir / "studies";
    FolderFixture() {
        fs::create_directories(root / "Beta");
        fs::create_directories(root / "alpha");
        for (const char* f : {"b.TWV", "a.twv", "c.txt", "Beta/inner.twv"}) std::ofstream(root / f) << "x";
    }
};

}  // namespace

// Order is parent entry, folders, then files without extension, each group sorted ignoring case,
// with "c.txt" left out. The parent's tooltip is the folder above root and its data -1; other data
// is the index within its group, so "Beta" and "b" are 1.
TEST(FolderMenu, ListsParentFoldersAndFilesOfTheExtensionSortedWithoutCase) {
    EnsureApplication();
    FolderFixture fx;
    QMenu menu;
    std::string clicked;
    FillMenuWithFoldersAndFiles(fx.root.string(), &menu, "TWV", 0,
                                [&](QAction* a) { clicked = a->toolTip().toStdString(); });
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"<Parent folder>", "alpha", "Beta", "a", "b"}));

    const auto actions = menu.actions();
    EXPECT_EQ(actions[0]->toolTip().toStdString(), fx.dir.path().string());
    EXPECT_EQ(actions[0]->data().toInt(), -1);
    EXPECT_EQ(actions[2]->data().toInt(), 1);
    EXPECT_EQ(actions[4]->data().toInt(), 1);  // index among the files
    // The callback gets the action, whose tooltip is the full path with the file's own extension
    // case.
    actions[4]->trigger();
    EXPECT_EQ(clicked, (fx.root / "b.TWV").string());

    // A sub-folder's menu stays empty until it opens, and is rebuilt each time.
    QMenu* beta = actions[2]->menu();
    ASSERT_NE(beta, nullptr);
    EXPECT_TRUE(beta->actions().isEmpty());
    emit beta->aboutToShow();
    EXPECT_EQ(Captions(*beta), (std::vector<std::string>{"inner"}));  // no parent entry downwards
    std::ofstream(fx.root / "Beta" / "later.twv") << "x";
    // A second aboutToShow after adding a file lists it, so submenu contents are rebuilt, not
    // cached.
    emit beta->aboutToShow();
    EXPECT_EQ(Captions(*beta), (std::vector<std::string>{"inner", "later"}));
}

TEST(FolderMenu, ParentEntriesAndFoldersWithoutOne) {
    EnsureApplication();
    FolderFixture fx;
    {
        QMenu menu;
        // At the filesystem root no parent entry is added.
        FillMenuWithFoldersAndFiles("/", &menu, "twv", 0, nullptr);
        ASSERT_FALSE(menu.actions().isEmpty());
        EXPECT_NE(menu.actions().front()->text().toStdString(), "<Parent folder>");
    }
    {
        QMenu menu;  // a trailing separator: no parent entry
        FillMenuWithFoldersAndFiles(fx.root.string() + "/", &menu, "twv", 0, nullptr);
        EXPECT_EQ(Captions(menu), (std::vector<std::string>{"alpha", "Beta", "a", "b"}));
    }
    {
        QMenu menu;  // walking up keeps a parent entry at every level
        FillMenuWithFoldersAndFiles((fx.root / "Beta").string(), &menu, "twv", 0, nullptr);
        // The parent entry's submenu starts with its own parent entry, whose data -2 marks one
        // level further up than -1.
        QMenu* up = menu.actions().front()->menu();
        emit up->aboutToShow();
        EXPECT_EQ(up->actions().front()->text().toStdString(), "<Parent folder>");
        EXPECT_EQ(up->actions().front()->data().toInt(), -2);
    }
    {
        QMenu menu;  // a folder that cannot be listed: only the parent entry
        FillMenuWithFoldersAndFiles((fx.root / "missing").string(), &menu, "twv", 0, nullptr);
        EXPECT_EQ(Captions(menu), (std::vector<std::string>{"<Parent folder>"}));
    }
    {
        QMenu menu;  // excluded folders stay empty
        FillMenuWithFoldersAndFiles(fx.root.string(), &menu, "twv", 0, nullptr);
        // The folder is added after the menu is built and still stays empty, so the setting is
        // read when the submenu opens.
        FolderMenuSettings().f_MenuListeDirOk.push_back((fx.root / "Beta").string());
        QMenu* beta = menu.actions()[2]->menu();
        emit beta->aboutToShow();
        EXPECT_TRUE(beta->actions().isEmpty());
    }
}
