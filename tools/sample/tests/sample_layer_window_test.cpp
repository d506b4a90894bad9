// Layers on the bundled sample, with real events on the main window: a
// pasted picture shrunk with "Set scale X/Y" to the least scale accepted is
// still found by a click on its place, so that it can be scaled back and
// deleted; a pasted layer, which has no file, is told lost when the study
// is saved and once kept without its picture when it is opened again, not
// at every later save; and a layer saved while its file is missing shows
// as it was, at its transparency, once the file is back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "picking/qt/main_window.h"
#include "picking/qt/program_main.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/scripted_prompter.h"
#include "picking/tests/study_fixture.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/tests/sample_window_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;
using tv::ContextItem;

// The messages the prompter told (not asked), from the index on.
std::vector<std::string> ToldFrom(const tv::test::ScriptedPrompter& p_prompter, std::size_t p_from) {
    std::vector<std::string> told;
    for (std::size_t i = p_from; i < p_prompter.messages.size(); ++i)
        if (p_prompter.messages[i].type == tv::MessageType::Information)
            told.push_back(p_prompter.messages[i].text);
    return told;
}

struct SampleWindow : SampleMainWindow {
    const t_selectionGraphicEditor& Selected() const {
        return main->Picking().Controller().PermanentSelection();
    }
    QAction* Item(ContextItem id) const { return tv::test::Ui(main).MenuItems[static_cast<std::size_t>(id)]; }
    void Click(Qt::MouseButton button, QPoint canvas) {
        QTest::mouseClick(main->windowHandle(), button, {}, View()->mapTo(main, canvas));
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QApplication::setActiveWindow(main);
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main, key,
                        mods);
        QApplication::processEvents();
    }
    // Ctrl+V on the picture, the picture added as a layer.
    void PasteAsLayer(const QImage& picture) {
        QGuiApplication::clipboard()->setImage(picture);
        QApplication::setActiveWindow(main);
        View()->setFocus(Qt::OtherFocusReason);
        env.prompter.messageAnswers = {tv::ModalResult::No};  // "Add"
        Key(Qt::Key_V, Qt::ControlModifier);
        env.prompter.messages.clear();
    }
    // A right click at the place, then the entry of the menu it pops.
    void ChooseFromTheMenu(QPoint canvas, ContextItem item) {
        Click(Qt::RightButton, canvas);
        QMenu* menu = tv::test::Ui(main).TBXPopupMenu;
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        ASSERT_TRUE(Item(item)->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item(item)).center());
        QApplication::processEvents();
    }
    // "Save" to the study file beside the photograph, replacing the files
    // there; what it told.
    std::vector<std::string> SaveStudy() {
        env.prompter.messages.clear();
        env.prompter.fileAnswers = {(opened.photo.parent_path() / "sail.twv").string()};
        env.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::Yes};  // replace the files
        main->Document().f_TWVFileSaved = false;
        tv::test::Ui(main).TBXItemSaveStudy->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(main->Document().f_TWVFileSaved) << env.prompter.Texts();
        return ToldFrom(env.prompter, 0);
    }
    // The program closed (the study saved: nothing asked) and opened again
    // on the photograph; what the opening told.
    std::vector<std::string> Reopen() {
        env.prompter.messages.clear();
        main->close();
        EXPECT_TRUE(env.prompter.messages.empty()) << env.prompter.Texts();
        main = nullptr;
        opened.program.reset();
        env.prompter.messageAnswers = {tv::ModalResult::Yes};  // the boat and sails files
        opened.program = std::make_unique<tv::TervaneVisionProgram>(
            env.Services(), QStringList{QString::fromStdString(opened.photo.string())});
        main = opened.program->MainWindow();
        return ToldFrom(env.prompter, 0);
    }
    // A place of the view on no element, far from the given one.
    QPoint Nowhere(QPoint awayFrom) const {
        for (int y = 10; y < View()->height() - 10; y += 10) {
            for (int x = 10; x < View()->width() - 10; x += 10) {
                if (std::hypot(x - awayFrom.x(), y - awayFrom.y()) < 40) continue;
                if (View()->Model().PointEn(x, y, 8, true, true, -1).GraphicElement.Tag1 < 0) return {x, y};
            }
        }
        ADD_FAILURE() << "no empty place in the view";
        return {};
    }
};

QImage Picture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(QColor(30, 160, 40));
    return picture;
}

// A 500 x 500 picture takes "Set scale" 0.002 at least (one photograph
// pixel across), under one screen pixel at the sample's zoom.
TEST(SampleLayerWindow, ALayerScaledToTheLeastIsFoundSelectedScaledBackAndDeleted) {
    SampleWindow s;
    s.PasteAsLayer(Picture(500, 500));
    ASSERT_EQ(s.Study().f_LayerBitmapList.Count(), 1);
    t_LayerBitmap& layer = *s.Study().f_LayerBitmapList.get_LayerBitmap(0);
    // Placed away from the photograph's outline and the stripes.
    s.Click(Qt::LeftButton, s.Canvas({250, 250}));
    ASSERT_EQ(s.Selected().GraphicElement.Tag1, tv::kTagLayer);
    s.env.prompter.valueAnswers = {std::string("40 ; 40")};
    s.Item(ContextItem::SetPosition)->trigger();
    ASSERT_EQ(layer.f_translation[0], 40.0f);

    s.env.prompter.valueAnswers = {std::string("0.001")};
    s.Item(ContextItem::SetScaleX)->trigger();
    ASSERT_EQ(s.env.prompter.messages.size(), 1u);
    EXPECT_EQ(s.env.prompter.messages[0].text, "Invalid value");
    s.env.prompter.valueAnswers = {std::string("0.002"), std::string("0.002")};
    s.Item(ContextItem::SetScaleX)->trigger();
    s.Item(ContextItem::SetScaleY)->trigger();
    ASSERT_FLOAT_EQ(layer.f_scaleX, 0.002f);
    ASSERT_FLOAT_EQ(layer.f_scaleY, 0.002f);
    const QPoint place = s.Canvas({40.5f, 40.5f});
    const QPoint corner = s.Canvas({41, 41});
    ASSERT_LE(std::abs(corner.x() - s.Canvas({40, 40}).x()), 1) << "shown more than a pixel across";
    s.env.prompter.messages.clear();

    // Clicks on its place and a few pixels beside it find it; one farther
    // does not.
    const QPoint nowhere = s.Nowhere(place);
    const struct {
        QPoint offset;
        bool found;
    } clicks[] = {{{0, 0}, true}, {{3, 0}, true}, {{0, -3}, true}, {{-2, 2}, true}, {{10, 0}, false}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(QString("%1, %2").arg(click.offset.x()).arg(click.offset.y()).toStdString());
        s.Click(Qt::LeftButton, nowhere);
        ASSERT_LT(s.Selected().GraphicElement.Tag1, 0);
        s.Click(Qt::LeftButton, place + click.offset);
        EXPECT_EQ(s.Selected().GraphicElement.Tag1 == tv::kTagLayer, click.found);
    }

    // Its menu scales it back; then Delete removes it.
    s.env.prompter.valueAnswers = {std::string("1")};
    s.ChooseFromTheMenu(place, ContextItem::SetScaleX);
    s.env.prompter.valueAnswers = {std::string("1")};
    s.ChooseFromTheMenu(place, ContextItem::SetScaleY);
    EXPECT_EQ(layer.f_scaleX, 1.0f);
    EXPECT_EQ(layer.f_scaleY, 1.0f);
    s.Click(Qt::LeftButton, s.Canvas({60, 60}));
    ASSERT_EQ(s.Selected().GraphicElement.Tag1, tv::kTagLayer);
    s.Key(Qt::Key_Delete);
    EXPECT_EQ(s.Study().f_LayerBitmapList.Count(), 0);
    EXPECT_TRUE(s.env.prompter.messages.empty()) << s.env.prompter.Texts();
}

// The messages of the list that tell of layers' picture files.
std::vector<std::string> OfPictureFiles(const std::vector<std::string>& p_told) {
    std::vector<std::string> texts;
    for (const std::string& text : p_told)
        if (text.find("picture file") != std::string::npos || text.find("in no file") != std::string::npos)
            texts.push_back(text);
    return texts;
}

// A pasted layer has no file. "Save" tells that its pasted picture is in no
// file and will not be there when the study is opened again; opening the
// study again tells once that the layer is kept without its picture, and
// keeps it so; saving it again tells nothing, as the layer was told at the
// opening and the save changes nothing of it.
TEST(SampleLayerWindow, APastedLayerIsToldLostAtItsSaveAndOnceKeptAtTheOpening) {
    std::unique_ptr<SampleWindow> s = std::make_unique<SampleWindow>();
    s->PasteAsLayer(Picture(40, 30));
    ASSERT_EQ(s->Study().f_LayerBitmapList.Count(), 1);
    const std::string name = s->Study().f_LayerBitmapList.get_LayerBitmap(0)->f_filename;
    ASSERT_EQ(name.rfind("Clipboard", 0), 0u);
    const std::vector<std::string> saved = s->SaveStudy();
    ASSERT_EQ(saved.size(), 1u) << s->env.prompter.Texts();
    const std::string layerLine = "\nlayer 1: \"" + name + "\"";
    EXPECT_EQ(saved[0],
              "The study is saved. The pasted picture of this layer is in no file, and will not be there "
              "when the study is opened again: the study keeps the layer without its picture." +
                  layerLine);

    // The program opened again on the photograph.
    const std::vector<std::string> opened = OfPictureFiles(s->Reopen());
    ASSERT_EQ(s->Study().f_LayerBitmapList.Count(), 1);
    EXPECT_EQ(s->Study().f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32, nullptr);
    ASSERT_EQ(opened.size(), 1u) << s->env.prompter.Texts();
    EXPECT_EQ(opened[0],
              "This layer has no picture file: the study keeps the layer without its picture, and shows its "
              "picture again once the file is there." +
                  layerLine);

    // Saved again: nothing to tell, and the layer is still kept.
    EXPECT_EQ(s->SaveStudy(), std::vector<std::string>()) << s->env.prompter.Texts();
    EXPECT_EQ(s->Study().f_LayerBitmapList.Count(), 1);
}

// A layer whose picture file is moved away keeps, while the file is
// missing, what the study holds for it: saved then and opened again once
// the file is back, it shows as it was, at its transparency, turned as
// before, where it was placed.
TEST(SampleLayerWindow, ALayerSavedWhileItsFileIsMissingShowsAsItWasOnceTheFileIsBack) {
    std::unique_ptr<SampleWindow> s = std::make_unique<SampleWindow>();
    const fs::path file = s->opened.photo.parent_path() / "over.jpg";
    const std::vector<std::uint8_t> jpeg =
        tv::test::JpegWithOrientation(tv::test::QuadrantPicture(520, 480), 6);  // a quarter turn
    tv::test::WriteFileBytes(file, std::string(jpeg.begin(), jpeg.end()));
    s->env.prompter.messageAnswers = {tv::ModalResult::No};  // "Add"
    s->main->DropFiles({file.string()});
    ASSERT_EQ(s->Study().f_LayerBitmapList.Count(), 1) << s->env.prompter.Texts();
    s->Click(Qt::LeftButton, s->Canvas({250, 250}));
    ASSERT_EQ(s->Selected().GraphicElement.Tag1, tv::kTagLayer);
    tv::test::Ui(s->main).TrackBarPictureTransparency->setValue(205);
    s->env.prompter.valueAnswers = {std::string("40 ; 30"), std::string("0.5"), std::string("0.25"),
                                    std::string("30")};
    for (ContextItem item :
         {ContextItem::SetPosition, ContextItem::SetScaleX, ContextItem::SetScaleY, ContextItem::SetRotation})
        s->Item(item)->trigger();
    s->env.prompter.messages.clear();
    const auto expectAsMade = [&s, &file](const char* p_when) {
        SCOPED_TRACE(p_when);
        ASSERT_EQ(s->Study().f_LayerBitmapList.Count(), 1);
        const t_LayerBitmap& layer = *s->Study().f_LayerBitmapList.get_LayerBitmap(0);
        EXPECT_EQ(layer.f_filename, file.string());
        EXPECT_EQ(layer.f_translation, (t_vect2{40.0f, 30.0f}));
        EXPECT_EQ(layer.f_scaleX, 0.5f);
        EXPECT_EQ(layer.f_scaleY, 0.25f);
        EXPECT_EQ(layer.f_angle, 30.0f);
        EXPECT_EQ(layer.f_orientation, 6);
        EXPECT_EQ(layer.AlphaEcrit(), 205);
    };
    expectAsMade("made");
    ASSERT_NE(s->Study().f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32, nullptr);
    const TBitmap32 shown = s->Study().f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32->Clone();
    ASSERT_EQ(shown.Width(), 480);  // turned
    EXPECT_EQ(OfPictureFiles(s->SaveStudy()), std::vector<std::string>()) << s->env.prompter.Texts();

    // The file moved away: the study opened without the layer's picture,
    // told once, and saved so.
    const fs::path aside = s->env.temp.path() / "over.jpg";
    fs::rename(file, aside);
    const std::vector<std::string> opened = OfPictureFiles(s->Reopen());
    ASSERT_EQ(opened.size(), 1u) << s->env.prompter.Texts();
    EXPECT_EQ(opened[0],
              "This layer has no picture file: the study keeps the layer without its picture, and shows its "
              "picture again once the file is there.\nlayer 1: \"" +
                  file.string() + "\"");
    ASSERT_EQ(s->Study().f_LayerBitmapList.Count(), 1);
    EXPECT_EQ(s->Study().f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32, nullptr);
    expectAsMade("opened without its file");
    EXPECT_EQ(OfPictureFiles(s->SaveStudy()), std::vector<std::string>()) << s->env.prompter.Texts();

    // The file back: the layer shows as it was made.
    fs::rename(aside, file);
    EXPECT_EQ(OfPictureFiles(s->Reopen()), std::vector<std::string>()) << s->env.prompter.Texts();
    expectAsMade("opened with its file back");
    const t_LayerBitmap& back = *s->Study().f_LayerBitmapList.get_LayerBitmap(0);
    ASSERT_NE(back.f_Bitmap32, nullptr);
    EXPECT_EQ(back.f_Bitmap32->MasterAlpha(), 205);
    EXPECT_TRUE(back.f_Bitmap32->SamePixels(shown));
}

}  // namespace
