// Routing of the main window's picking events to the picking machine, the
// context menu and the selection panels.

#include "picking/qt/picking_interaction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "foundation/number_text.h"
#include "picking/find_stripe.h"
#include "picking/measurement_update.h"
#include "picking/photograph_loading.h"
#include "picking/prompter.h"
#include "picking/qt/desktop_services.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/study_project.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {

namespace {

// Looks through every QAction below root, at any depth, and returns the first whose text equals
// the given caption exactly, ellipsis and ampersands included; nullptr when there is none, and
// each caller checks for that.
QAction* FindAction(QObject* root, const QString& text) {
    for (QAction* a : root->findChildren<QAction*>()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

// The same search for menus, by exact title; nullptr when no menu below root has that title.
QMenu* FindMenu(QObject* root, const QString& title) {
    for (QMenu* m : root->findChildren<QMenu*>()) {
        if (m->title() == title) return m;
    }
    return nullptr;
}

// Only the left, right and middle buttons reach the picking machine as such; any other button (a
// side button, for example) becomes PickButton::None.
PickButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return PickButton::Left;
        case Qt::RightButton:
            return PickButton::Right;
        case Qt::MiddleButton:
            return PickButton::Middle;
        default:
            return PickButton::None;
    }
}

// Only Shift and Control are carried over, in that order, so Alt and Meta never change a pick.
PickModifiers ModsOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier)};
}

// The buttons held at the moment of the event, as left, right and middle flags in that order; for
// a press the pressed button is already among them, for a release it is already gone.
PickButtonsHeld HeldOf(Qt::MouseButtons b) {
    return {b.testFlag(Qt::LeftButton), b.testFlag(Qt::RightButton), b.testFlag(Qt::MiddleButton)};
}

// Controls in which typing is text, not a command of the window.
bool IsTextEntry(const QWidget* w) {
    // Line edits, both text edits and every spin box take typing as text.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    // A combo box counts only when it is editable; a plain one is handled by ControlUsesKey.
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo != nullptr && combo->isEditable();
}

// A control in an item view's cells: the editor of a cell being edited.
bool IsCellEditor(const QWidget* w) {
    // Walks up from the widget's parent and answers true when some ancestor is the viewport of an
    // item view (its own parent is the view and the view's viewport is that ancestor), which is
    // where a cell's editor lives; the viewport and the view themselves are not counted.
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(p->parentWidget());
        if (view != nullptr && view->viewport() == p) return true;
    }
    return false;
}

// Whether the focused control uses the key itself, so that it is no command
// of the window: every key in text and in a cell being edited; Space where
// it presses, ticks, opens or selects (buttons, check boxes, combo boxes,
// lists and grids); a letter where it searches the entries or starts an
// edit (combo boxes, lists and grids); Delete in combo boxes and grids,
// where the picture is not what the user acts on. The measurements list
// (p_elementList) is the exception: its rows are the picture's elements,
// and Delete there removes the highlighted one.
bool ControlUsesKey(const QWidget* w, PickKey key, const QWidget* p_elementList) {
    // With no focused control every key is offered to the window as a command.
    if (w == nullptr) return false;
    // Text fields and cell editors keep every key, Escape and Ctrl+V included.
    if (IsTextEntry(w) || IsCellEditor(w)) return true;
    const bool list = qobject_cast<const QAbstractItemView*>(w) != nullptr;
    const bool combo = qobject_cast<const QComboBox*>(w) != nullptr;
    // For example Space on a push button or check box stays with the button, and N in a list stays
    // with the list; Escape and Ctrl+V fall through to false for any control that is not text.
    if (key == PickKey::Space) return list || combo || qobject_cast<const QAbstractButton*>(w) != nullptr;
    if (key == PickKey::N) return list || combo;
    // Delete in the measurements list gives false, so the picking machine deletes the element of
    // its highlighted row.
    if (key == PickKey::Delete) return (list && w != p_elementList) || combo;
    return false;
}

// Whether a menu would show an entry to choose. A menu of hidden items and
// separators pops up as an empty popup that still takes the next click.
bool ShowsAnEntry(const QMenu& menu) {
    // Disabled entries still count, because they are visible; only hidden actions and separators
    // are left out.
    const QList<QAction*> actions = menu.actions();
    return std::any_of(actions.begin(), actions.end(),
                       [](const QAction* a) { return a->isVisible() && !a->isSeparator(); });
}

// The colour is built opaque from the three channels.
QColor ToQColor(const t_coulRGB& c) {
    return QColor(c.R, c.G, c.B);
}

}  // namespace

// The picking machine gets a function that fetches the window's study at each call, so it follows
// whichever study the window holds, together with the view's model; the hooks below let the
// machine call back into the window.
PickingInteraction::PickingInteraction(TFormTWPicking& p_window, Prompter& p_prompter,
                                       DesktopServices* p_desktop, bool p_invertMouseWheelZoom)
    : window_(p_window),
      prompter_(p_prompter),
      desktop_(p_desktop),
      pick_([&p_window]() -> t_TWVProject& { return p_window.Study(); },
            p_window.GraphicEditor32Picture->Model()) {
    // Wheel direction is fixed here, before any event can reach the machine.
    pick_.SetInvertMouseWheelZoom(p_invertMouseWheelZoom);
    PickHooks hooks;
    hooks.RefreshDisplay = [this](bool autoscale) { RefreshDisplay(autoscale); };
    hooks.UpdateSelectionPanels = [this] { UpdateSelectionPanels(); };
    hooks.PopupContextMenu = [this](int x, int y) { PopupContextMenu(window_.GraphicEditor32Picture, x, y); };
    // An exception from loading the clipboard picture is shown as a message, so it never leaves
    // the key handling that raised the paste.
    hooks.PasteClipboardImage = [this] {
        try {
            window_.LoadImageOrAddLayer(nullptr, true, std::string());
        } catch (const std::exception& e) {
            ShowMessage(prompter_, e.what());
        }
    };
    hooks.PickStateChanged = [this] { ShowPickState(); };
    // The document's current bitmap, or nullptr when it holds none.
    hooks.Picture = [this]() -> const TBitmap32* { return window_.Document().f_Bitmap.get(); };
    pick_.SetHooks(std::move(hooks));
    // Cancelling the colour dialog gives an invalid colour and so no answer; the channels of a
    // valid one are already within 0..255, so the casts to bytes lose nothing.
    AskColour = [](const t_coulRGB& c) -> std::optional<t_coulRGB> {
        const QColor chosen = QColorDialog::getColor(ToQColor(c));
        if (!chosen.isValid()) return std::nullopt;
        return CreerCoulRGB(static_cast<std::uint8_t>(chosen.red()),
                            static_cast<std::uint8_t>(chosen.green()),
                            static_cast<std::uint8_t>(chosen.blue()));
    };
    // The program's own path, from which OpenHelp derives the help file.
    ProgramFile = [] { return QCoreApplication::applicationFilePath().toStdString(); };
    // Settings are offered only when their sail category list is non-empty and the sail library
    // only when it holds at least one entry; otherwise those members keep their defaults, and the
    // sail ID and category come from the combo boxes when those exist.
    ProposalSourceOf = [this] {
        ProposalSource source;
        source.profileMode3d = window_.IsProfileMode3d();
        const t_TWPicking3DSettings* settings = window_.Document().f_TWPicking3DSettings.get();
        if (settings != nullptr && !settings->f_listeSailCat.empty()) source.settings = settings;
        const t_SailConfigLibrary* sails = window_.Document().f_SailConfigLibrary.get();
        if (sails != nullptr && sails->Count() > 0) source.sails = sails;
        if (window_.ComboBoxSailID != nullptr)
            source.sailID = window_.ComboBoxSailID->currentText().toStdString();
        if (window_.ComboBoxSailCategory != nullptr) {
            source.sailCategory = window_.ComboBoxSailCategory->currentText().toStdString();
        }
        return source;
    };
    // CreateControls must come first: ConnectItems connects to the slider, the measurer item and
    // the colour items it creates.
    CreateControls();
    ConnectView();
    ConnectItems();
    // Every refresh ends with the selection panels; the load command ends
    // picking and the selection.
    window_.OnDisplayRefreshed.push_back([this] { UpdateSelectionPanels(); });
    window_.OnEndPickingAsked.push_back([this] {
        pick_.Deselect();
        pick_.CancelPicking();
    });
    // An application-wide filter sees every event before its widget does, which lets eventFilter
    // record the view's buttons before the view's handlers run and route keys from any control of
    // the window; the destructor removes it.
    qApp->installEventFilter(this);
    // Shows the starting pick-mode status before any event arrives.
    pick_.UpdatePickModeStatus(true, true, {0.0f, 0.0f});
}

// The filter goes first so that no event reaches this object while it is being torn down; the
// view's handlers are cleared because they capture this object.
PickingInteraction::~PickingInteraction() {
    qApp->removeEventFilter(this);
    TGraphicEditor32* view = window_.GraphicEditor32Picture;
    view->OnMouseDown = nullptr;
    view->OnMouseMove = nullptr;
    view->OnMouseUp = nullptr;
    view->OnMouseWheel = nullptr;
    view->OnDblClick = nullptr;
}

// The status label gets stretch 1, so it takes the status bar's spare width.
void PickingInteraction::CreateControls() {
    StatusBarPanel0 = new QLabel(&window_);
    StatusBarPanel0->setObjectName(QStringLiteral("StatusBarPanel0"));
    window_.statusBar()->addWidget(StatusBarPanel0, 1);

    // Image properties and tilt, in the right-hand panel.
    QWidget* tools = window_.findChild<QWidget*>(QStringLiteral("TBXAlignmentPanelTools"));
    // The properties panel joins the tools panel only when that panel exists and its layout is a
    // form layout; otherwise it is parented to the window and placed in no layout.
    auto* form = tools != nullptr ? qobject_cast<QFormLayout*>(tools->layout()) : nullptr;
    TBXAlignmentPanelPictureProperties = new QWidget(tools != nullptr ? tools : &window_);
    TBXAlignmentPanelPictureProperties->setObjectName(QStringLiteral("TBXAlignmentPanelPictureProperties"));
    auto* props = new QFormLayout(TBXAlignmentPanelPictureProperties);
    props->addRow(new QLabel(QStringLiteral("Image properties"), TBXAlignmentPanelPictureProperties));
    TrackBarPictureTransparency = new QSlider(Qt::Horizontal, TBXAlignmentPanelPictureProperties);
    TrackBarPictureTransparency->setObjectName(QStringLiteral("TrackBarPictureTransparency"));
    // 0..255 is the range of the master alpha that the slider writes as a byte.
    TrackBarPictureTransparency->setRange(0, 255);
    props->addRow(QStringLiteral("Transparency"), TrackBarPictureTransparency);
    LabelPosPicture = new QLabel(TBXAlignmentPanelPictureProperties);
    // The position label is filled by UpdateSelectionPanels but never shown.
    LabelPosPicture->setVisible(false);
    LabelFilename = new QLabel(TBXAlignmentPanelPictureProperties);
    props->addRow(QStringLiteral("Filename"), LabelFilename);
    // Hidden until a layer is the permanent selection.
    TBXAlignmentPanelPictureProperties->setVisible(false);

    if (form != nullptr) form->addRow(TBXAlignmentPanelPictureProperties);

    // The context menu's fixed items.
    TBXPopupMenu = new QMenu(&window_);
    TBXPopupMenu->setObjectName(QStringLiteral("TBXPopupMenu"));
    // The fixed actions are created once from the entries BuildContextMenu returns for an empty
    // study with nothing selected (-1); PopupContextMenu later finds them in MenuItems by entry id
    // and only changes their visibility, text and tick.
    t_TWVProject empty;
    HeightProposals none;
    const ContextMenuState model = BuildContextMenu(empty, -1, -1, -1, none, ProposalSource{});
    for (const ContextMenuEntry& e : model.items) {
        QAction* a = e.separator ? TBXPopupMenu->addSeparator()
                                 : TBXPopupMenu->addAction(QString::fromStdString(e.caption));
        a->setCheckable(e.checkable);
        // Separators are stored as well, so that their visibility can follow the entries around
        // them.
        MenuItems[static_cast<std::size_t>(e.id)] = a;
        if (!e.separator) {
            const ContextItem id = e.id;
            // The item id is captured by value; each triggered action runs its own context item.
            QObject::connect(a, &QAction::triggered, this, [this, id] { RunContextItem(id); });
        }
    }

    // Host-only mould items, hidden without a host handler.
    if (window_.TBXItemUpdateMould != nullptr) {
        TBXItemModifyMouldCopy =
            new QAction(QStringLiteral("Create a copy of the mould and update it"), &window_);
        if (QMenu* setup = FindMenu(&window_, QStringLiteral("Setup"))) {
            setup->insertAction(window_.TBXItemUpdateMould, TBXItemModifyMouldCopy);
        }
        // Output mode 0 updates the mould itself and mode 1 works on a copy; ModifyMould stores
        // the mode in the window before calling the host.
        QObject::connect(window_.TBXItemUpdateMould, &QAction::triggered, this, [this] { ModifyMould(0); });
        QObject::connect(TBXItemModifyMouldCopy, &QAction::triggered, this, [this] { ModifyMould(1); });
        // Both mould items stay hidden until a host sets a handler.
        SetUpdateMouldHandler(nullptr);
    }

    // Items of the toolbars and menus.
    TBXItemAddOutilMesure = new QAction(QStringLiteral("Add measurer tool"), &window_);
    TBXItemAddOutilMesure->setToolTip(QStringLiteral("Add a new measurer tool"));
    // The measurer item sits on the main toolbar just before Setup.
    window_.ToolbarMain->insertAction(window_.TBXItemSetup, TBXItemAddOutilMesure);
    TBXItemFindStripe = FindAction(window_.ToolbarNewProfile, QStringLiteral("Find stripe"));
    if (TBXItemFindStripe != nullptr) {
        TBXItemFindStripe->setToolTip(
            QStringLiteral("Adjust the stripe control points to the image stripe/profile"));
    }
    // The items are found by their captions with the ellipsis and only then renamed, so any later
    // search must use the new text.
    TBXItemSetPointSize = FindAction(&window_, QStringLiteral("Set point size..."));
    if (TBXItemSetPointSize != nullptr) TBXItemSetPointSize->setText(QStringLiteral("Set point size"));
    TBXItemSetStripeWidth = FindAction(&window_, QStringLiteral("Set stripe width..."));
    if (TBXItemSetStripeWidth != nullptr) {
        TBXItemSetStripeWidth->setText(QStringLiteral("Set stripes and tools thickness"));
    }
    TBXItemCancel = FindAction(window_.ToolbarNewProfile, QStringLiteral("Cancel"));
    TBXItemHelp = FindAction(&window_, QStringLiteral("Help"));
    if (QMenu* setup = FindMenu(&window_, QStringLiteral("Setup"))) {
        // The flip submenu goes before Help in Setup; when Help was not found, inserting before a
        // null action puts it at the end.
        QMenu* flip = new QMenu(QStringLiteral("Background image flip"), setup);
        setup->insertMenu(TBXItemHelp, flip);
        TBXItemFlipVsX = flip->addAction(QStringLiteral("Flip vs X"));
        TBXItemFlipVsY = flip->addAction(QStringLiteral("Flip vs Y"));
        TBXItemFlipVsX->setCheckable(true);
        TBXItemFlipVsY->setCheckable(true);
        // The ticks are re-read from the study each time the submenu opens, so they follow a study
        // loaded in the meantime.
        QObject::connect(flip, &QMenu::aboutToShow, this, [this] {
            TBXItemFlipVsX->setChecked(Study().f_BackgroundImageFlipVsX);
            TBXItemFlipVsY->setChecked(Study().f_BackgroundImageFlipVsY);
        });
    }
    if (QMenu* colours = FindMenu(&window_, QStringLiteral("Colors"))) {
        // Six colour items, one per ToolColourItem value 0..5, found by the captions
        // ToolColourCaption gives; any not found stays null and is skipped when connecting.
        for (int i = 0; i < 6; ++i) {
            const auto item = static_cast<ToolColourItem>(i);
            ColourItems[static_cast<std::size_t>(i)] =
                FindAction(colours, QString::fromUtf8(ToolColourCaption(item)));
        }
    }
}

void PickingInteraction::ConnectView() {
    TGraphicEditor32* view = window_.GraphicEditor32Picture;
    // Tracking sends moves with no button held, so the machine sees the cursor hover.
    view->setMouseTracking(true);
    // A click gives the picture the keyboard, and so does Tab: it is a stop
    // of the window's Tab walk, where arrow keys change nothing.
    view->setFocusPolicy(Qt::StrongFocus);
    // When this runs, the application filter has already stored viewButtonsHeld_ for this press; a
    // left press while right is held gives left and right both set.
    view->OnMouseDown = [this, view](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        // The view takes the focus, so that keys reach the window.
        view->setFocus(Qt::MouseFocusReason);
        // Each handler syncs the inputs first, so the machine sees the menu ticks as they are at
        // this event.
        SyncInputs();
        pick_.MouseDown(ButtonOf(b), ModsOf(m), x, y, viewButtonsHeld_);
    };
    view->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
        SyncInputs();
        pick_.MouseMove(b.testFlag(Qt::LeftButton), b.testFlag(Qt::RightButton), ModsOf(m), x, y);
        // The view is repainted after each move, whatever the machine did.
        window_.GraphicEditor32Picture->update();
    };
    view->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        SyncInputs();
        pick_.MouseUp(ButtonOf(b), ModsOf(m), x, y, viewButtonsHeld_);
        window_.GraphicEditor32Picture->update();
    };
    view->OnMouseWheel = [this](int delta, Qt::KeyboardModifiers, int x, int y) {
        SyncInputs();
        // A zero delta, as a purely horizontal scroll can give, is ignored; a negative delta is
        // passed as true, and the view repaints only when the machine reports a change.
        if (delta != 0 && pick_.MouseWheel(delta < 0, x, y)) window_.GraphicEditor32Picture->update();
    };
    // A left double click alone loads a picture; the view hands any other
    // as a press.
    view->OnDblClick = [this](Qt::MouseButton, int, int) {
        // The button is ignored here; the load item is triggered only when the window has one.
        if (window_.TBXItemLoadImage != nullptr) window_.TBXItemLoadImage->trigger();
    };
}

void PickingInteraction::ConnectItems() {
    // The tag tells the machine which pick item was clicked: Select is 0, New profile and Pick
    // point 1 share 1, and Pick points 2 and 3 are 2 and 3.
    const std::pair<QAction*, int> pickItems[] = {{window_.TBXItemSelect, 0},
                                                  {window_.TBXItemNewProfile, 1},
                                                  {window_.TBXItemPickPoint1, 1},
                                                  {window_.TBXItemPickPoint2, 2},
                                                  {window_.TBXItemPickPoint3, 3}};
    for (const auto& [action, tag] : pickItems) {
        if (action == nullptr) continue;
        // A structured binding cannot be captured by a C++17 lambda, so the tag is copied into a
        // plain local first.
        const int t = tag;
        QObject::connect(action, &QAction::triggered, this, [this, t](bool checked) {
            SyncInputs();
            pick_.PickItemClick(t, checked);
        });
    }
    if (TBXItemFindStripe != nullptr) {
        QObject::connect(TBXItemFindStripe, &QAction::triggered, this, [this] {
            SyncInputs();
            pick_.FindStripe();
        });
    }
    if (TBXItemCancel != nullptr) {
        QObject::connect(TBXItemCancel, &QAction::triggered, this, [this] {
            SyncInputs();
            pick_.CancelPicking();
            window_.GraphicEditor32Picture->update();
        });
    }
    QObject::connect(TBXItemAddOutilMesure, &QAction::triggered, this, [this] {
        SyncInputs();
        pick_.AddMeasurerTool();
    });
    if (TBXItemSetPointSize != nullptr) {
        QObject::connect(TBXItemSetPointSize, &QAction::triggered, this, [this] { SetPointSize(); });
    }
    if (TBXItemSetStripeWidth != nullptr) {
        QObject::connect(TBXItemSetStripeWidth, &QAction::triggered, this, [this] { SetStripeWidth(); });
    }
    if (window_.TBXItemShowCalibrationMarks != nullptr) {
        QObject::connect(window_.TBXItemShowCalibrationMarks, &QAction::triggered, this,
                         [this] { RefreshDisplay(false); });
    }
    if (TBXItemFlipVsX != nullptr) {
        QObject::connect(TBXItemFlipVsX, &QAction::triggered, this,
                         [this] { FlipBackgroundImage(true, false); });
        QObject::connect(TBXItemFlipVsY, &QAction::triggered, this,
                         [this] { FlipBackgroundImage(false, true); });
    }
    for (int i = 0; i < 6; ++i) {
        QAction* a = ColourItems[static_cast<std::size_t>(i)];
        if (a == nullptr) continue;
        QObject::connect(a, &QAction::triggered, this,
                         [this, i] { ChooseColour(static_cast<ToolColourItem>(i)); });
    }
    if (window_.TBXItemLabelBackgroundTransparent != nullptr) {
        QObject::connect(window_.TBXItemLabelBackgroundTransparent, &QAction::triggered, this,
                         [this](bool checked) {
                             ApplyLabelBackgroundTransparent(Study(), checked);
                             RefreshDisplay(false);
                         });
    }
    if (TBXItemHelp != nullptr)
        QObject::connect(TBXItemHelp, &QAction::triggered, this, [this] { OpenHelp(); });

    // setValue during UpdateSelectionPanels also emits valueChanged, and that fill is ignored
    // here; a user move sets the selected layer's master alpha, 128 for example giving half
    // transparency.
    QObject::connect(TrackBarPictureTransparency, &QSlider::valueChanged, this, [this](int value) {
        if (fillingPanels_ || !window_.f_interfaceConnected) return;
        SyncInputs();
        t_LayerBitmap* layer = pick_.SelectedLayer();
        if (layer == nullptr || !layer->f_Bitmap32) return;
        layer->f_Bitmap32->SetMasterAlpha(static_cast<std::uint8_t>(value));
        RefreshDisplay(false);
    });
    // The tilt is applied only on Return, not at each keystroke.
    QObject::connect(window_.EditProfilesModeDefaultTiltRd, &QLineEdit::returnPressed, this,
                     [this] { TiltEntered(); });
    // The tick is written only when the permanent selection is a profile (spline or points tag),
    // whose list index is Tag2; otherwise the click changes nothing in the study.
    QObject::connect(window_.CheckBoxAutoTilt, &QCheckBox::clicked, this, [this](bool checked) {
        if (fillingPanels_ || !window_.f_interfaceConnected) return;
        const std::int32_t tag = pick_.PermanentSelection().GraphicElement.Tag1;
        if (tag != kTagProfileSpline && tag != kTagProfilePoints) return;
        t_outilMesure* profile =
            Study().f_liste_profil.get_outilMesure(pick_.PermanentSelection().GraphicElement.Tag2);
        if (profile == nullptr) return;
        profile->f_autoCalcTilt = checked;
        RefreshDisplay(false);
    });
    // Each change of the comments memo is copied into the study.
    QObject::connect(window_.MemoComments, &QPlainTextEdit::textChanged, this, [this] {
        // Text written while the interface is disconnected is not copied, so filling the memo from
        // the study does not write back into it.
        if (!window_.f_interfaceConnected) return;
        Study().f_Comments = SplitCommentLines(window_.MemoComments->toPlainText().toStdString());
    });
}

// A missing autoscale item reads as unticked and a missing white-above item as ticked; the spline
// mode and the connection flag are copied from the document and the window.
void PickingInteraction::SyncInputs() {
    PickInputs inputs;
    inputs.autoscaleOnMouseRelease = window_.TBXItemAutoscaleOnMouseRelease != nullptr &&
                                     window_.TBXItemAutoscaleOnMouseRelease->isChecked();
    inputs.whiteAboveBlackUnder =
        window_.TBXItemWhiteAboveBlackUnder == nullptr || window_.TBXItemWhiteAboveBlackUnder->isChecked();
    inputs.splineMode = window_.Document().f_SplineMode;
    inputs.interfaceConnected = window_.f_interfaceConnected;
    pick_.SetInputs(inputs);
}

t_TWVProject& PickingInteraction::Study() {
    return window_.Study();
}

// The machine's pick state drives the ticks of the five pick items, the new-profile toolbar and
// the status text.
void PickingInteraction::ShowPickState() {
    const PickItemsState& s = pick_.Items();
    const std::pair<QAction*, bool> checks[] = {{window_.TBXItemSelect, s.select},
                                                {window_.TBXItemNewProfile, s.newProfile},
                                                {window_.TBXItemPickPoint1, s.pickStart},
                                                {window_.TBXItemPickPoint2, s.pickMid},
                                                {window_.TBXItemPickPoint3, s.pickEnd}};
    for (const auto& [action, checked] : checks) {
        if (action == nullptr) continue;
        // Signals are blocked while each tick is set, so handlers of the action's signals do not
        // run for a state the machine already holds.
        const QSignalBlocker block(action);
        action->setChecked(checked);
    }
    if (window_.ToolbarNewProfile != nullptr) window_.ToolbarNewProfile->setVisible(s.newProfileToolbar);
    StatusBarPanel0->setText(QString::fromStdString(pick_.StatusText()));
}

bool PickingInteraction::eventFilter(QObject* p_watched, QEvent* p_event) {
    const QEvent::Type type = p_event->type();
    // Presses and releases on the view only record the held buttons and are never consumed, so the
    // view still gets them.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        p_watched == window_.GraphicEditor32Picture) {
        viewButtonsHeld_ = HeldOf(static_cast<QMouseEvent*>(p_event)->buttons());
        return false;
    }
    if (type != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(p_watched);
    // Only keys for widgets of this window are handled; other top-level windows keep their keys.
    if (widget == nullptr || widget->window() != &window_) return false;
    // Each key reaches the filter once per widget on its way; handle it at
    // the widget that has it first (the focus widget or the window).
    QWidget* focus = QApplication::focusWidget();
    // With the focus in a line edit the key is handled when the filter sees the line edit and
    // skipped when it propagates to the parents; with no focus widget only the window's own event
    // counts.
    if (focus != nullptr ? widget != focus : widget != &window_) return false;
    auto* key = static_cast<QKeyEvent*>(p_event);
    PickKey k = PickKey::Other;
    // The platform's paste sequence is checked before the key code; every key other than paste,
    // Space, Escape, N and Delete passes through untouched.
    if (key->matches(QKeySequence::Paste)) {
        k = PickKey::CtrlV;
    } else {
        switch (key->key()) {
            case Qt::Key_Space:
                k = PickKey::Space;
                break;
            case Qt::Key_Escape:
                k = PickKey::Escape;
                break;
            case Qt::Key_N:
                k = PickKey::N;
                break;
            case Qt::Key_Delete:
                k = PickKey::Delete;
                break;
            default:
                return false;
        }
    }
    SyncInputs();
    // Typing in the comments or any other text field stays text; a key the
    // focused control uses stays the control's.
    // Delete in the measurements list acts on its highlighted row, and a
    // sag row is no element to delete.
    const bool sagRow = k == PickKey::Delete && focus == window_.MeasurementsList &&
                        window_.MeasurementsList->HighlightsRowOfNoElement();
    // The second argument tells the machine that the focused control owns the key; when the
    // machine consumes the key, the event stops here and the view is repainted.
    const bool consumed = pick_.KeyDown(k, ControlUsesKey(focus, k, window_.MeasurementsList) || sagRow);
    if (consumed) window_.GraphicEditor32Picture->update();
    return consumed;
}

// The window's refresh ends by running OnDisplayRefreshed, which updates the selection panels.
void PickingInteraction::RefreshDisplay(bool p_autoscale) {
    window_.RefreshDisplay(p_autoscale);
}

// While the controls are being written, fillingPanels_ is set and the connection flag cleared, so
// the slider, tilt, auto-tilt and memo handlers return at once; the flag is then restored to the
// value it had, not forced on.
void PickingInteraction::UpdateSelectionPanels() {
    fillingPanels_ = true;
    const bool connected = window_.f_interfaceConnected;
    window_.f_interfaceConnected = false;
    const std::int32_t tag = pick_.PermanentSelection().GraphicElement.Tag1;
    const std::int32_t index = pick_.PermanentSelection().GraphicElement.Tag2;
    const t_outilMesure* profile = nullptr;
    // Only a profile selection (spline or points tag) fills the tilt controls; Tag2 is its index
    // in the profile list.
    if (tag == kTagProfileSpline || tag == kTagProfilePoints)
        profile = Study().f_liste_profil.get_outilMesure(index);
    if (tag == kTagLayer) {
        if (const t_LayerBitmap* layer = Study().f_LayerBitmapList.get_LayerBitmap(index)) {
            TrackBarPictureTransparency->setValue(layer->AlphaEcrit());
            // Shown as "x ; y" with three decimals each.
            LabelPosPicture->setText(QString::fromStdString(FixedText(layer->f_translation[0], 3) + " ; " +
                                                            FixedText(layer->f_translation[1], 3)));
            // The label shows only the file name; the tooltip keeps the full path.
            LabelFilename->setText(QFileInfo(QString::fromStdString(layer->f_filename)).fileName());
            LabelFilename->setToolTip(QString::fromStdString(layer->f_filename));
        }
    }
    TBXAlignmentPanelPictureProperties->setVisible(tag == kTagLayer);
    if (profile != nullptr) {
        window_.EditProfilesModeDefaultTiltRd->setText(
            QString::fromStdString(FixedText(profile->f_tiltRd * 180.0 / 3.14159265358979323846, 2)));
        window_.CheckBoxAutoTilt->setChecked(profile->f_autoCalcTilt);
        // The tilt cannot be typed while it is computed automatically.
        window_.EditProfilesModeDefaultTiltRd->setEnabled(!profile->f_autoCalcTilt);
    } else {
        // With no profile selected the edit is enabled and its text left as it was.
        window_.EditProfilesModeDefaultTiltRd->setEnabled(true);
    }
    if (FillMeasurementsList) FillMeasurementsList();
    window_.f_interfaceConnected = connected;
    fillingPanels_ = false;

    // The view's elements are marked to match the permanent selection: an element is selected only
    // when both tags equal it, so with tag -1 every element is cleared; only changed elements are
    // written back.
    GraphicEditorModel& view = window_.GraphicEditor32Picture->Model();
    t_liste_GraphicElement& elements = view.ListeElements();
    for (std::int32_t i = 0; i < elements.Count(); ++i) {
        t_GraphicElement e = elements.get_element(i);
        const bool selected = tag >= 0 && e.Tag1 == tag && e.Tag2 == index;
        if (e.Selected != selected) {
            e.Selected = selected;
            elements.set_element(i, e);
        }
    }
    // The model is redrawn and the widget repainted after the marks change.
    view.Retracer(true);
    window_.GraphicEditor32Picture->update();
}

void PickingInteraction::PopupContextMenu(QWidget* p_control, int p_x, int p_y) {
    // Any picking under way ends before the menu is built.
    pick_.CancelPicking();
    const ProposalSource source = ProposalSourceOf ? ProposalSourceOf() : ProposalSource{};
    const ContextMenuState model = BuildContextMenu(
        Study(), pick_.SelectedProfileIndex(), pick_.PermanentSelection().GraphicElement.Tag1,
        pick_.PermanentSelection().GraphicElement.Tag2, proposals_, source);
    // Every fixed action, separators included, takes its visibility from the model; the others
    // also take its caption and tick.
    for (const ContextMenuEntry& e : model.items) {
        QAction* a = MenuItems[static_cast<std::size_t>(e.id)];
        a->setVisible(e.visible);
        if (e.separator) continue;
        a->setText(QString::fromStdString(e.caption));
        a->setChecked(e.checked);
    }
    // The height proposals of the previous popup are removed and deleted each time, so they never
    // pile up.
    for (QAction* a : ProposalItems) {
        TBXPopupMenu->removeAction(a);
        delete a;
    }
    ProposalItems.clear();
    for (const ProposalEntry& p : model.proposals) {
        QAction* a = TBXPopupMenu->addAction(QString::fromStdString(p.caption));
        a->setCheckable(true);
        a->setChecked(p.checked);
        a->setData(p.tag);
        const int tag = p.tag;
        // Each proposal action carries its tag, and triggering it applies that tag to the selected
        // profile.
        QObject::connect(a, &QAction::triggered, this, [this, tag] { RunProposal(tag); });
        ProposalItems.push_back(a);
    }
    // No popup when the model asks for none or when every entry is hidden, since an empty popup
    // would take the next click; the proposal actions are refilled either way.
    if (!model.popup || !ShowsAnEntry(*TBXPopupMenu)) return;
    TBXPopupMenu->popup(p_control->mapToGlobal(QPoint(p_x, p_y)));
}

// A profile is selected under the spline tag and anything else as a measurer tool.
void PickingInteraction::SelectElement(bool p_profile, std::int32_t p_index) {
    SyncInputs();
    // The picks of a new profile or of a layer's four points would go to
    // the element selected here: the picking ends, as the context menu ends it.
    if (pick_.PickMode() != 0 || pick_.PickStep() != 0) pick_.CancelPicking();
    pick_.SelectElement(p_profile ? kTagProfileSpline : kTagToolMeasure, p_index);
    RefreshDisplay(false);
}

// True when the user accepts, with the answer left in pv_value; the current value passed in is
// what the prompt shows first.
bool PickingInteraction::AskText(const std::string& p_title, const std::string& p_prompt,
                                 std::string& pv_value) {
    return demander_valeur(prompter_, p_title, p_prompt, pv_value, 180, nullptr, true, std::string());
}

void PickingInteraction::RunContextItem(ContextItem p_item) {
    SyncInputs();
    // The selected profile is read once, before the switch; the profile items do nothing to the
    // study when it is null.
    t_outilMesure* profile = pick_.SelectedProfile();
    switch (p_item) {
        case ContextItem::DeleteAllProfiles:
            pick_.DeleteAllProfiles();
            break;
        case ContextItem::Delete:
            pick_.DeleteSelectedElement();
            break;
        case ContextItem::TwistRef:
            if (profile != nullptr) {
                std::string value = TwistRefProposal(Study());
                // The proposal is applied only when accepted, but the autoscale refresh runs after
                // a cancel as well.
                if (AskText("Twist reference",
                            "Enter the twist value for this reference profile (\xC2\xB0/foot)", value)) {
                    ApplyTwistRef(Study(), pick_.SelectedProfileIndex(), value);
                }
                pick_.RefreshAutoscaleAsItem();
            }
            break;
        case ContextItem::NotAStripe:
            // The height becomes kNotAStripeHeight; the refresh runs even with no profile
            // selected.
            if (profile != nullptr) profile->f_hauteur = kNotAStripeHeight;
            pick_.RefreshAutoscaleAsItem();
            break;
        case ContextItem::CustomHeight:
            if (profile != nullptr) {
                std::string value = CustomHeightProposal(*profile);
                if (AskText("Profile height", "Enter profile height (%):", value))
                    ApplyCustomHeight(*profile, value);
                pick_.RefreshAutoscaleAsItem();
            }
            break;
        case ContextItem::SetPosition4Points:
            pick_.StartFourPointPositioning();
            break;
        case ContextItem::SetPosition:
            AskLayerValue(LayerValue::Position);
            break;
        case ContextItem::SetScaleX:
            AskLayerValue(LayerValue::ScaleX);
            break;
        case ContextItem::SetScaleY:
            AskLayerValue(LayerValue::ScaleY);
            break;
        case ContextItem::SetRotation:
            AskLayerValue(LayerValue::Rotation);
            break;
        case ContextItem::FixedPosition:
            // The fixed flag flips with no refresh, since it does not change the drawing.
            if (t_LayerBitmap* layer = pick_.SelectedLayer()) layer->f_Fixed = !layer->f_Fixed;
            break;
        case ContextItem::BringToFront:
        case ContextItem::SendToBack:
            // Bring to front moves the layer to the last index of the layer list and send to back
            // to index 0.
            pick_.MoveSelectedLayer(
                p_item == ContextItem::BringToFront ? Study().f_LayerBitmapList.Count() - 1 : 0);
            break;
        case ContextItem::Rename:
            TBXItemRenameToolClick();
            break;
        case ContextItem::Perpendicular:
            if (t_outilMesure* tool = pick_.SelectedTool()) {
                tool->f_Perpendicular = !tool->f_Perpendicular;
                RefreshDisplay(false);
            }
            break;
        case ContextItem::AttachBluePoint:
            if (t_outilMesure* tool = pick_.SelectedTool()) {
                tool->f_bluePtOnRef = !tool->f_bluePtOnRef;
                RefreshDisplay(false);
            }
            break;
        case ContextItem::RefLength:
            if (OnRefLength) OnRefLength();
            break;
        case ContextItem::MoveUp:
            pick_.MoveSelectedInList(true);
            break;
        case ContextItem::MoveDown:
            pick_.MoveSelectedInList(false);
            break;
        case ContextItem::ExportCurveToDXF:
            if (OnExportCurveToDXF) OnExportCurveToDXF();
            break;
        // Separators have no action to run.
        case ContextItem::Separator1:
        case ContextItem::Separator2:
            break;
    }
}

void PickingInteraction::RunProposal(int p_tag) {
    SyncInputs();
    if (t_outilMesure* profile = pick_.SelectedProfile()) {
        // The tag picks one of proposals_ for the selected profile; without a selected profile
        // nothing happens.
        ApplyHeightProposal(*profile, proposals_, p_tag);
        pick_.RefreshAutoscaleAsItem();
    }
}

// The current value is offered first; a cancel leaves the layer as it is, and an entry
// ApplyLayerValue rejects shows the dialog's invalid message with no refresh.
void PickingInteraction::AskLayerValue(LayerValue p_value) {
    t_LayerBitmap* layer = pick_.SelectedLayer();
    if (layer == nullptr) return;
    const LayerValueDialog dialog = LayerValueDialogOf(p_value);
    std::string value = LayerValueProposal(*layer, p_value);
    if (!AskText(dialog.title, dialog.prompt, value)) return;
    if (!ApplyLayerValue(*layer, p_value, value)) {
        ShowMessage(prompter_, dialog.invalid);
        return;
    }
    RefreshDisplay(false);
}

// "Rename": the selected profile, else the measurer tool of the permanent
// selection; nothing otherwise.
void PickingInteraction::TBXItemRenameToolClick() {
    if (t_outilMesure* profile = pick_.SelectedProfile()) {
        RenameProfile(*profile);
    } else if (t_outilMesure* tool = pick_.SelectedTool()) {
        RenameTool(*tool);
    }
}

// The name entered becomes the profile's (an empty one gives back its
// automatic name); refreshed without autoscale.
void PickingInteraction::RenameProfile(t_outilMesure& p_profile) {
    // The current name is offered first; a cancel keeps it.
    std::string name = p_profile.f_NomOutil;
    if (!AskText("Profile name", "Enter the profile name: ", name)) return;
    p_profile.f_NomOutil = name;
    RefreshDisplay(false);
}

// The same for a measurer tool.
void PickingInteraction::RenameTool(t_outilMesure& p_tool) {
    std::string name = p_tool.f_NomOutil;
    if (!AskText("Tool name", "Enter the tool name: ", name)) return;
    p_tool.f_NomOutil = name;
    RefreshDisplay(false);
}

void PickingInteraction::SetPointSize() {
    SyncInputs();
    // The current size is offered as text.
    std::string value = std::to_string(pick_.PointSize());
    if (AskText("Point size", "Enter the size of the points", value)) {
        std::int32_t size = pick_.PointSize();
        int code = 0;
        // The size is set only when the conversion leaves the code at 0; otherwise the current
        // size stays.
        essayer_texte_vers_entier(value, size, code);
        if (code == 0) pick_.SetPointSize(size);
    }
    // The inputs are synced again and the view refreshed even after a cancel.
    SyncInputs();
    RefreshDisplay(false);
}

void PickingInteraction::SetStripeWidth() {
    SyncInputs();
    // The current width is offered with two decimals.
    std::string value = FixedText(pick_.StripeWidth(), 2);
    if (AskText("Stripes/Tools thickness", "Enter the stripes/tools thickness", value)) {
        // A width that is not finite keeps the current one.
        if (const auto v = ParseRealAnswer(value))
            pick_.SetStripeWidth(ClampStripeWidth(*v, pick_.StripeWidth()));
    }
    SyncInputs();
    RefreshDisplay(false);
}

void PickingInteraction::FlipBackgroundImage(bool p_inX, bool p_inY) {
    // An empty loaded bitmap is created when the document has none, so the flip always has its
    // source to work on.
    if (!window_.Document().f_LoadedBitmap) window_.Document().f_LoadedBitmap = std::make_shared<Bitmap32>();
    FlipBackgroundPicture(*window_.Document().f_LoadedBitmap, *window_.Document().f_Bitmap,
                          window_.Document().bitmapHistory, p_inX, p_inY);
    // Each flag is toggled for the axis flipped, so flipping the same axis twice leaves the study
    // as it was.
    if (p_inX) Study().f_BackgroundImageFlipVsX = !Study().f_BackgroundImageFlipVsX;
    if (p_inY) Study().f_BackgroundImageFlipVsY = !Study().f_BackgroundImageFlipVsY;
    RefreshDisplay(true);
}

void PickingInteraction::ChooseColour(ToolColourItem p_item) {
    // The tool's current colour is offered first; a cancel leaves everything unchanged.
    const std::optional<t_coulRGB> chosen = AskColour(ToolColour(Study(), p_item));
    if (!chosen) return;
    QAction* a = ColourItems[static_cast<std::size_t>(p_item)];
    // The colour is packed into the item's data as R | G<<8 | B<<16: R=255, G=128, B=0 gives
    // 33023.
    if (a != nullptr) a->setData(static_cast<int>(chosen->R | (chosen->G << 8) | (chosen->B << 16)));
    ApplyToolColour(Study(), p_item, *chosen);
    RefreshDisplay(false);
}

void PickingInteraction::SetUpdateMouldHandler(std::function<void(TFormTWPicking&)> p_handler) {
    updateMould_ = std::move(p_handler);
    // Both mould items are visible only when the handler is non-empty; passing nullptr hides them.
    const bool visible = static_cast<bool>(updateMould_);
    if (window_.TBXItemUpdateMould != nullptr) window_.TBXItemUpdateMould->setVisible(visible);
    if (TBXItemModifyMouldCopy != nullptr) TBXItemModifyMouldCopy->setVisible(visible);
}

void PickingInteraction::ModifyMould(int p_modeSortie) {
    // Without a host handler the mould command does nothing.
    if (!updateMould_) return;
    // Edits still shown in the controls are stored before the checks, so the checks read the study
    // as the user sees it.
    window_.StoreShownEdits();
    const std::string error =
        UpdateMouldError(ProfileHeightsAreDistinct(Study().f_liste_profil), TwistRefIsSet(Study()),
                         MenuItems[static_cast<std::size_t>(ContextItem::TwistRef)]->isChecked());
    if (!error.empty()) {
        ShowMessage(prompter_, error);
        return;
    }
    window_.f_ModeSortie = p_modeSortie;
    updateMould_(window_);
}

void PickingInteraction::OpenHelp() {
    // The help file's path is derived from the program's own path; the error_code overload makes a
    // filesystem error read as a missing file rather than throw.
    const std::filesystem::path help = HelpFileFor(ProgramFile());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(help, ec)) {
        ShowMessage(prompter_, "The help file is missing: " + help.string());
        return;
    }
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString(help.string())).toString().toStdString();
    // Without desktop services, or when they fail to open the file URL, the user is told so.
    if (desktop_ == nullptr || !desktop_->OpenUrl(url)) {
        ShowMessage(prompter_, "The help file could not be opened: " + help.string());
    }
}

void PickingInteraction::TiltEntered() {
    // Ignored while the panels are being filled or the interface is disconnected.
    if (!window_.f_interfaceConnected || fillingPanels_) return;
    // The entered text becomes the study's default tilt and also that of the selected profile,
    // when the permanent selection is one.
    const float tilt = GetDefaultTiltRd(window_.EditProfilesModeDefaultTiltRd->text().toStdString());
    Study().f_Profiles3DModeDefaultTiltRd = tilt;
    const std::int32_t tag = pick_.PermanentSelection().GraphicElement.Tag1;
    if (tag == kTagProfileSpline || tag == kTagProfilePoints) {
        if (t_outilMesure* profile =
                Study().f_liste_profil.get_outilMesure(pick_.PermanentSelection().GraphicElement.Tag2)) {
            profile->f_tiltRd = tilt;
        }
    }
    RefreshDisplay(false);
}

}  // namespace tv
