// "Camera settings finder" and the "Calibrate" command of the 3D panel.

#include "picking/qt/calibration_dialog.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "foundation/text_helpers.h"
#include "picking/calibration_points.h"
#include "picking/prompter.h"
#include "platform/exif_orientation.h"
#include "platform/picture_reader.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

// The style sheet is set only when a colour or bold is asked for, so plain labels keep the
// dialog's own look.
QLabel* ColouredLabel(const QString& text, const char* colour, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QString style;
    if (colour != nullptr) style += QStringLiteral("color: %1;").arg(QLatin1String(colour));
    if (bold) style += QStringLiteral("font-weight: bold;");
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

// TColor holds blue in the high byte and red in the low one, hence red as 0x0000FF.
constexpr TColor kBlue = 0xFF0000;    // BGR
constexpr TColor kRed = 0x0000FF;     // BGR
constexpr TColor kPurple = 0x800080;  // BGR
constexpr TColor kYellow = 0x00FFFF;  // BGR

}  // namespace

TFormPositionnementCam::TFormPositionnementCam(tv::Prompter& p_prompter, QWidget* p_parent)
    : QDialog(p_parent), prompter_(p_prompter) {
    setObjectName(QStringLiteral("FormPositionnementCam"));
    setWindowTitle(QStringLiteral("Camera settings finder"));
    // The picture is empty until Execute loads one, so MAJ can read its size even if the dialog is
    // shown first. With nothing selected, no drag starts before a press.
    f_Bitmap = std::make_shared<tv::Bitmap32>();
    ClearSelection();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    auto* line1 = new QHBoxLayout;
    line1->addWidget(ColouredLabel(QStringLiteral("Move"), nullptr, false, top));
    line1->addWidget(ColouredLabel(QStringLiteral("ref point 1 (Blue)"), "blue", true, top));
    line1->addWidget(ColouredLabel(QStringLiteral("and"), nullptr, false, top));
    line1->addWidget(ColouredLabel(QStringLiteral("ref point 2 (Red)"), "red", true, top));
    line1->addWidget(ColouredLabel(QStringLiteral("at the correct location on the picture and press ok"),
                                   nullptr, false, top));
    line1->addStretch(1);
    auto* line2 = new QHBoxLayout;
    EditCoordPoint1 = new QLineEdit(top);
    EditCoordPoint1->setObjectName(QStringLiteral("EditCoordPoint1"));
    EditCoordPoint1->setReadOnly(true);
    EditCoordPoint2 = new QLineEdit(top);
    EditCoordPoint2->setObjectName(QStringLiteral("EditCoordPoint2"));
    EditCoordPoint2->setReadOnly(true);
    line2->addWidget(ColouredLabel(QStringLiteral("Point 1"), "blue", false, top));
    line2->addWidget(EditCoordPoint1);
    line2->addWidget(ColouredLabel(QStringLiteral("Point 2"), "red", false, top));
    line2->addWidget(EditCoordPoint2);
    line2->addStretch(1);
    topLayout->addLayout(line1);
    topLayout->addLayout(line2);
    layout->addWidget(top);

    GraphicEditor32PickPts = new TGraphicEditor32(this);
    GraphicEditor32PickPts->setObjectName(QStringLiteral("GraphicEditor32PickPts"));
    tv::GraphicEditorModel& m = GraphicEditor32PickPts->Model();
    // Square units keep the picture undistorted. Grid, axes and border are off, so only the
    // picture and the elements MAJ adds show.
    m.SetFixedRanges(false);
    m.SetCadrageHistorique(false);
    m.SetOrthonorme(true);
    m.SetDessinerLaGrille(false);
    m.SetDessinerLesAxes(false);
    m.SetDessinerLesAbscisses(false);
    m.SetDessinerLesOrdonnees(false);
    m.SetDessinerUnCadre(false);
    m.SetRepereRelatif(false);
    m.SetMarge(10);
    // The dialog opens maximised; where it is not (no window manager), its
    // least size still shows the picture with the buttons below it.
    GraphicEditor32PickPts->setMinimumSize(400, 300);
    layout->addWidget(GraphicEditor32PickPts, 1);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBXItemCancel = bar->addAction(QStringLiteral("Cancel"));
    TBXItemOK = bar->addAction(QStringLiteral("Ok"));
    QFont bold = TBXItemOK->font();
    bold.setBold(true);  // the default item
    TBXItemOK->setFont(bold);
    TBXItemOK->setShortcut(QKeySequence(Qt::Key_Return));
    layout->addWidget(bar);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    // Only Ok sets f_sortieOk. Cancel and closing the window leave the false that Execute set, so
    // Execute reports them as a cancel.
    QObject::connect(TBXItemOK, &QAction::triggered, this, [this] {
        f_sortieOk = true;
        close();
    });
    QObject::connect(TBXItemCancel, &QAction::triggered, this, [this] { close(); });
    // The press's button and modifiers are ignored, so any button selects a point; MouseMove then
    // drags only while the left one is held.
    GraphicEditor32PickPts->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        MouseDown(x, y);
    };
    GraphicEditor32PickPts->OnMouseMove = [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) {
        MouseMove(b, x, y);
    };
    GraphicEditor32PickPts->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        MouseUp();
    };
    GraphicEditor32PickPts->OnMouseWheel = [this](int delta, Qt::KeyboardModifiers, int x, int y) {
        Wheel(delta, x, y);
    };
    RunModal = [](TFormPositionnementCam& dialog) { dialog.exec(); };
}

// Members are destroyed before Qt deletes the child view, so the list is emptied while f_cadre and
// f_Poly2d still exist.
TFormPositionnementCam::~TFormPositionnementCam() {
    // The view's elements point at the lists of this dialog.
    GraphicEditor32PickPts->Model().ListeElements().vider();
}

void TFormPositionnementCam::ClearSelection() {
    // -1 in both fields marks no selection; MouseMove drags only when idPoint indexes f_Poly2d.
    f_selection.idElement = -1;
    f_selection.idPoint = -1;
}

bool TFormPositionnementCam::Execute() {
    // Reset first, so an earlier Ok does not carry over to this run.
    f_sortieOk = false;
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be checked counts as not found.
    if (!std::filesystem::is_regular_file(std::filesystem::path(f_PictureFilename), ec)) {
        tv::ShowMessage(prompter_, "File not found: " + f_PictureFilename);
        return f_sortieOk;
    }
    try {
        auto picture = std::make_shared<tv::Bitmap32>(tv::ReadPictureFile(f_PictureFilename));
        tv::ApplyExifOrientation(*picture, tv::ReadExifOrientation(f_PictureFilename));
        // f_Bitmap is replaced only once reading and turning have both succeeded, so a failing
        // file leaves the previous picture in place.
        f_Bitmap = picture;
    } catch (const std::exception& e) {
        tv::ShowMessage(prompter_, e.what());
        return f_sortieOk;
    }
    // The window is maximised before RunModal shows it; showEvent then frames the view on the new
    // picture.
    setWindowState(windowState() | Qt::WindowMaximized);
    RunModal(*this);
    return f_sortieOk;
}

void TFormPositionnementCam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every show reframes on the current picture.
    MAJ(true);
}

void TFormPositionnementCam::MAJ(bool p_recadre) {
    tv::GraphicEditorModel& m = GraphicEditor32PickPts->Model();
    m.ListeElements().vider();
    m.SetBitmapFond(f_Bitmap);
    m.UseBitmapFond = true;
    const auto w = static_cast<float>(f_Bitmap->Width());
    const auto h = static_cast<float>(f_Bitmap->Height());
    if (p_recadre) {
        m.minXminY = {0.0f, 0.0f};
        // The range is at least 300 x 300 world units: a 200 x 100 picture gets (0, 0) to (300,
        // 300).
        m.maxXmaxY = {std::max(w, 300.0f), std::max(h, 300.0f)};
    }
    f_cadre.vider();
    // A closed outline of the picture whose five corners return to (0, 0). The element holds a
    // pointer to f_cadre, so f_cadre must live as long as the view's list.
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{w, 0}, t_vect2{w, h}, t_vect2{0, h}, t_vect2{0, 0}})
        f_cadre.Ajouter(p);
    t_GraphicElement frame = GraphicElementParDefaut;
    frame.ListePoints = &f_cadre;
    frame.DessinerPointControle = false;
    m.ListeElements().ajouter(frame);

    // The two large symbols and the coordinate texts need exactly two points; with any other count
    // both edits are cleared.
    if (f_Poly2d.Count() == 2) {
        for (std::int32_t i = 0; i < 2; ++i) {
            t_GraphicElement symbol = GraphicElementParDefaut;
            symbol.Editer = false;
            symbol.UtilisePourCadrage = false;
            symbol.TaillePoint = 20.0f;
            symbol.DessinerCentre = true;
            symbol.TransparenceRemplissageCentrePoint = 50;
            symbol.Centre = f_Poly2d[i];
            symbol.CouleurPoints = i == 0 ? kBlue : kRed;
            m.ListeElements().ajouter(symbol);
        }
        EditCoordPoint1->setText(QString::fromStdString(tv::CalibrationPointText(f_Poly2d[0], h)));
        EditCoordPoint2->setText(QString::fromStdString(tv::CalibrationPointText(f_Poly2d[1], h)));
    } else {
        EditCoordPoint1->clear();
        EditCoordPoint2->clear();
    }

    // f_Poly2d is added twice. The first is a 3-pixel purple line that is neither editable nor
    // used for framing; the second draws the same points as a 1-pixel yellow line that is editable
    // and used for framing.
    t_GraphicElement line = GraphicElementParDefaut;
    line.ListePoints = &f_Poly2d;
    line.RelierPoints = true;
    line.TaillePoint = 2.0f;
    line.CouleurPoints = kRed;
    line.Editer = false;
    line.UtilisePourCadrage = false;
    line.TailleCourbe = 3.0f;
    line.CouleurCourbe = kPurple;
    m.ListeElements().ajouter(line);
    line.Editer = true;
    line.UtilisePourCadrage = true;
    line.TailleCourbe = 1.0f;
    line.CouleurCourbe = kYellow;
    m.ListeElements().ajouter(line);

    UpdateStatus();
    // Only a reframe resets the framing history; drags and releases keep it.
    if (p_recadre) m.ResetCadrageHistorique();
    m.Retracer(true);
    GraphicEditor32PickPts->update();
}

void TFormPositionnementCam::UpdateStatus() {
    std::string status;
    // Nothing shows until a camera is set and both points exist. An empty string from
    // CalibrationStatus also clears the bar.
    if (f_Camera && f_Poly2d.Count() == 2) {
        t_TWPicking3DSettingsCam cam = *f_Camera;
        status = tv::CalibrationStatus(cam, f_Poly2d[0], f_Poly2d[1], f_Bitmap->Width(), f_Bitmap->Height());
    }
    if (status.empty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(QString::fromStdString(status));
}

void TFormPositionnementCam::MouseDown(int x, int y) {
    f_oldX = x;
    f_oldY = y;
    tv::GraphicEditorModel& m = GraphicEditor32PickPts->Model();
    m.ResetCadrageHistorique();
    // PointEn is asked for a point within 3 of the press. MouseMove later uses the result's
    // idPoint as an index into f_Poly2d.
    f_selection = m.PointEn(x, y, 3, true, true, -1);
}

void TFormPositionnementCam::MouseMove(Qt::MouseButtons buttons, int x, int y) {
    tv::GraphicEditorModel& m = GraphicEditor32PickPts->Model();
    const t_vect2 world = m.CanvasToReel({static_cast<float>(x), static_cast<float>(y)});
    // Drags only with the left button down and a selected index inside f_Poly2d. The point moves
    // to the cursor's world position, and MAJ(false) redraws without reframing.
    if ((buttons & Qt::LeftButton) && f_selection.idPoint >= 0 && f_selection.idPoint < f_Poly2d.Count()) {
        m.SetCadrageHistorique(true);  // the frame may only grow while dragging
        f_Poly2d.set_element(f_selection.idPoint, world);
        MAJ(false);
    }
    f_oldX = x;
    f_oldY = y;
}

void TFormPositionnementCam::MouseUp() {
    // Release ends any drag and turns off the historic framing that dragging turned on.
    ClearSelection();
    GraphicEditor32PickPts->Model().SetCadrageHistorique(false);
    MAJ(false);
}

void TFormPositionnementCam::Wheel(int delta, int x, int y) {
    // Only wheel events over the view reach here, so the panels never zoom.
    if (delta == 0) return;
    const bool down = delta < 0;
    tv::GraphicEditorModel& m = GraphicEditor32PickPts->Model();
    // With f_InvertMouseWheelZoom false, a turn down (delta -120) gives down != false, so it zooms
    // in, and a turn up zooms out; true swaps them.
    if (down != f_InvertMouseWheelZoom)
        m.ZoomIn(x, y, true, 0.001f);
    else
        m.ZoomOut(x, y, true, 0.001f);
    GraphicEditor32PickPts->update();
}

TFormPositionnementCam& GetFormPositionnementCam(QWidget& p_owner, tv::Prompter& p_prompter) {
    // The dialog is found by object name among the owner's direct children only. A new one is
    // parented to the owner, which deletes it with itself.
    auto* dialog = p_owner.findChild<TFormPositionnementCam*>(QStringLiteral("FormPositionnementCam"),
                                                              Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) dialog = new TFormPositionnementCam(p_prompter, &p_owner);
    return *dialog;
}

namespace tv {

bool RunCalibrationCommand(TFormPositionnementCam& p_dialog, Prompter& p_prompter,
                           const CalibrationCommandInputs& p_inputs) {
    // No settings, or an index outside the cameras, ends here before any dialog shows.
    if (p_inputs.settings == nullptr) return false;
    const int i = p_inputs.cameraIndex;
    if (i < 0 || i >= p_inputs.settings->CamCount()) return false;
    t_TWPicking3DSettingsCam& cam = p_inputs.settings->GetCamSettings(i);
    t_vect2 p1{}, p2{};
    // The camera's stored points fill f_Poly2d with exactly two entries, so MAJ draws both
    // symbols.
    CalibrationPointsForDialog(cam, p1, p2);
    p_dialog.f_Poly2d.vider();
    p_dialog.f_Poly2d.Ajouter(p1);
    p_dialog.f_Poly2d.Ajouter(p2);

    // The boat file may name the picture relative to its own folder.
    const std::string previous = CalibrationPicturePath(cam.f_imageFilenameForCalibration, p_inputs.boatFile);
    std::error_code ec;
    bool usePrevious = false;
    // The choice is offered only when the previous picture exists. Any answer but Yes, including
    // closing the box, leads to the file request.
    if (!previous.empty() && std::filesystem::is_regular_file(std::filesystem::path(previous), ec)) {
        usePrevious =
            message_dialogue_boutons(p_prompter,
                                     "Use the image used for the previous calibration or select a new image?",
                                     MessageType::Confirmation, {MessageButton::Yes, MessageButton::No},
                                     {"Use previous", "Select another image"}, {120, 160}, ModalResult::None,
                                     "") == ModalResult::Yes;
    }
    if (!usePrevious) {
        FileRequest request;
        request.title = "Select picture for calibration";
        request.filter = "Image file (*.jpg *.png)";
        // A known previous name seeds the request's folder and file name even when that file is
        // missing; otherwise the last picking folder is used.
        if (!previous.empty()) {
            request.folder = std::filesystem::path(previous).parent_path().string();
            request.fileName = std::filesystem::path(previous).filename().string();
        } else {
            request.folder = p_inputs.lastPickingFolder;
        }
        const std::optional<std::string> chosen = p_prompter.AskFileName(request);
        // Cancelling the file request leaves the camera untouched.
        if (!chosen) return false;
        // The new name stays in the camera even if the dialog is then cancelled.
        cam.f_imageFilenameForCalibration = *chosen;
    }
    // The camera keeps the name as the boat file gives it; the dialog loads the full one.
    p_dialog.f_PictureFilename = usePrevious ? previous : cam.f_imageFilenameForCalibration;
    // A copy of the camera, which UpdateStatus reads.
    p_dialog.f_Camera = cam;
    if (!p_dialog.Execute()) return false;
    StoreCalibrationPoints(cam, p_dialog.f_Poly2d[0], p_dialog.f_Poly2d[1]);
    try {
        // Only a true from the save shows the message; a false passes silently. The command
        // returns true either way, since the points are stored.
        if (p_inputs.settings->SaveCalibrationDataToBoatFile(p_inputs.boatFile))
            ShowMessage(p_prompter, "Boat file updated!");
    } catch (const std::exception& e) {
        // The new points stay in memory; the file is left as it was.
        ShowMessage(p_prompter, e.what());
    }
    return true;
}

}  // namespace tv
