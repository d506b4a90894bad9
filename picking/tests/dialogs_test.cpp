// The foundation dialogs on Qt: the message dialog's captions, widths,
// positions and default button; the value prompt's layout and proposals;
// the average character width; and the prompter functions' results.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "picking/qt/dialogs.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

struct Dialogs : testing::Test {
    void SetUp() override { test::EnsureQtApplication(); }
};

TEST_F(Dialogs, AverageCharacterWidthMeasuresTheFiftyTwoLetters) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    const QSize avg = largeur_moyenne_caractere(font);
    const QFontMetrics m(font);
    EXPECT_EQ(
        avg.width(),
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52);
    EXPECT_EQ(avg.height(), m.height());
    EXPECT_GT(avg.width(), 4);
    // DialogUnits scales a dialog-unit count by the average width over the divisor, rounded: 50 ×
    // 6 / 4 gives exactly 75, while 14 × 13 / 8 is 182 / 8.
    EXPECT_EQ(DialogUnits(50, 6, 4), 75);
    EXPECT_EQ(DialogUnits(14, 13, 8), 23);  // 22.75 rounded
}

// The request lists the buttons No, Yes, Cancel, but captions, widths and the default follow the
// shown order Yes, No, Cancel. So "Replace" and width 100 go to Yes, and "Add" and width 80 go to
// No. Cancel keeps its own caption and width.
TEST_F(Dialogs, MessageDialogTakesCaptionsWidthsAndTheDefault) {
    MessageRequest r;
    r.text = "Replace the reference image or add this image as a superimposed layer?";
    r.type = MessageType::Confirmation;
    r.buttons = {MessageButton::No, MessageButton::Yes, MessageButton::Cancel};  // shown Yes, No, Cancel
    r.captions = {"Replace", "Add"};
    r.widths = {100, 80};
    r.defaultResult = ModalResult::No;
    MessageDialog d(r);
    const auto& b = d.Buttons();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->text().toStdString(), "Replace");
    EXPECT_EQ(b[1]->text().toStdString(), "Add");
    EXPECT_EQ(b[2]->text().toStdString(), "Cancel");  // fewer captions than buttons
    EXPECT_EQ(b[0]->width(), 100);
    EXPECT_EQ(b[1]->width(), 80);
    // Buttons sit 10 pixels apart: the second starts at the first's x, plus the first's width of
    // 100, plus 10.
    EXPECT_EQ(b[1]->x(), b[0]->x() + 100 + 10);
    EXPECT_TRUE(b[1]->isDefault());
    EXPECT_FALSE(b[0]->isDefault());
    // The dialog is at least as wide as the last button's right edge plus a right margin equal to
    // the first button's left margin.
    EXPECT_GE(d.width(), b[2]->geometry().right() + 1 + b[0]->x());
    // With no title in the request, the Confirmation type supplies "Confirm".
    EXPECT_EQ(d.windowTitle().toStdString(), "Confirm");

    d.show();
    // The clicked button shows "Add", yet the result is No: the result comes from the button's
    // kind, not from its caption.
    QTest::mouseClick(b[1], Qt::LeftButton);
    EXPECT_EQ(d.Result(), ModalResult::No);
}

// Three 150-pixel buttons put the third at x0 + 2 × 160. Here the button row alone sets the dialog
// width, which equals the right edge plus the left margin. A given title replaces the type's
// default caption.
TEST_F(Dialogs, WideButtonsWidenTheDialog) {
    MessageRequest r;
    r.text = "x";
    r.type = MessageType::Confirmation;
    r.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
    r.captions = {"Update software settings", "Update project profiles", "Do not change anything"};
    r.widths = {150, 150, 150};
    r.title = "Spline mode";
    MessageDialog d(r);
    const auto& b = d.Buttons();
    EXPECT_EQ(b[2]->x(), b[0]->x() + 2 * (150 + 10));
    EXPECT_EQ(d.width(), b[2]->geometry().right() + 1 + b[0]->x());
    EXPECT_EQ(d.windowTitle().toStdString(), "Spline mode");
}

// The layout is computed from the dialog's own font: the dialog is 180 units wide, OK sits at 38
// units, Cancel at 92, and each is 50 units wide. The initial value starts selected and limited to
// 255 characters. Without proposals there is no combo box. The height is the OK button's bottom
// plus 13 pixels.
TEST_F(Dialogs, ValuePromptLayoutFollowsDialogUnits) {
    ValueRequest r;
    r.title = "Point size";
    r.prompt = "Enter the point size";
    r.value = "3";
    InputQueryDialog d(r);
    const QSize avg = largeur_moyenne_caractere(d.font());
    EXPECT_EQ(d.width(), DialogUnits(180, avg.width(), 4));
    EXPECT_EQ(d.OkButton()->x(), DialogUnits(38, avg.width(), 4));
    EXPECT_EQ(d.CancelButton()->x(), DialogUnits(92, avg.width(), 4));
    EXPECT_EQ(d.OkButton()->width(), DialogUnits(50, avg.width(), 4));
    EXPECT_EQ(d.Edit()->text().toStdString(), "3");
    EXPECT_TRUE(d.Edit()->hasSelectedText());
    EXPECT_EQ(d.Edit()->maxLength(), 255);
    EXPECT_EQ(d.Proposals(), nullptr);
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_EQ(d.height(), d.OkButton()->geometry().bottom() + 1 + 13);
}

// A chosen proposal is appended after the separator when the edit already holds text ("a" gives
// "a;b"). It is appended without a separator when the edit is empty. It replaces the text when
// replace is set.
TEST_F(Dialogs, ProposalsReplaceOrAppendWithTheSeparator) {
    const struct {
        bool replace;
        const char* edit;
        const char* result;
    } cases[] = {{false, "a", "a;b"}, {false, "", "b"}, {true, "a", "b"}};
    for (const auto& c : cases) {
        ValueRequest r;
        r.value = c.edit;
        r.proposals = std::vector<std::string>{"first", "b"};
        r.replace = c.replace;
        r.separator = ";";
        InputQueryDialog d(r);
        ASSERT_NE(d.Proposals(), nullptr);
        EXPECT_LT(d.Edit()->width(), d.Proposals()->width());  // the drop-down button stays visible
        d.Proposals()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated in Qt, so the signal is raised by hand to run
        // the dialog's handler for index 1 ("b").
        emit d.Proposals()->activated(1);
        EXPECT_EQ(d.Edit()->text().toStdString(), c.result) << c.edit << " " << c.replace;
    }
}

// ScriptedPrompter answers in queue order. The first value query gets "7", so demander_valeur
// returns true and writes it into v. The second gets nullopt, and saisir_valeur then returns the
// initial value unchanged.
TEST_F(Dialogs, PrompterFunctionsReturnTheAnswers) {
    test::ScriptedPrompter p;
    p.valueAnswers = {std::string("7"), std::nullopt};
    std::string v = "3";
    EXPECT_TRUE(demander_valeur(p, "t", "i", v, 180, nullptr, true, ""));
    EXPECT_EQ(v, "7");
    EXPECT_EQ(saisir_valeur(p, "t", "i", "initial", 180, nullptr, true, ""), "initial");
    p.messageAnswers = {ModalResult::Yes};
    EXPECT_EQ(
        message_dialogue_boutons(p, "Load associated boat and sails file?", MessageType::Confirmation,
                                 {MessageButton::No, MessageButton::Yes}, {}, {}, ModalResult::None, ""),
        ModalResult::Yes);
    ASSERT_EQ(p.messages.size(), 1u);
    // The prompter receives the buttons already in shown order, Yes before No, although the call
    // passed No first.
    EXPECT_EQ(p.messages[0].buttons, (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));
}

}  // namespace
}  // namespace tv
