#pragma once
// TFormPositionnementCam, "Camera settings finder": the calibration picture
// of a fixed camera with its two reference points, which the user drags to
// where the boat file's two reference points show on the picture. And the
// 3D panel's "Calibrate" command that runs it for the selected camera and
// writes the confirmed points into the boat file.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/liste_vect2.h"
#include "geometry/polygon_2d.h"
#include "picking/boat_settings.h"
#include "platform/bitmap32.h"
#include "view/graphic_element.h"

class QLabel;
class QLineEdit;
class QStatusBar;
class TGraphicEditor32;

namespace tv {
class Prompter;
}

class TFormPositionnementCam : public QDialog {
public:
    TFormPositionnementCam(tv::Prompter& p_prompter, QWidget* p_parent = nullptr);
    ~TFormPositionnementCam() override;

    // Loads f_PictureFilename (turned by its EXIF orientation) and shows the
    // dialog modally; "File not found: " and the name when it does not
    // exist, a picture error when it does not read. True when the user
    // closed the dialog with "Ok".
    bool Execute();
    // Rebuilds the view's content; p_recadre frames it on the picture.
    void MAJ(bool p_recadre);
    void ClearSelection();

    // Runs the shown dialog until it closes (exec by default; tests drive
    // the shown dialog and close it themselves).
    std::function<void(TFormPositionnementCam&)> RunModal;

    bool f_sortieOk = false;
    std::shared_ptr<tv::Bitmap32> f_Bitmap;
    t_polygone_2d f_cadre;
    int f_oldX = 0;
    int f_oldY = 0;
    t_selectionGraphicEditor f_selection;
    t_polygone_2d f_Poly2d;  // point 1 (blue), point 2 (red), world coordinates
    std::string f_PictureFilename;
    // The camera being calibrated: the status line tells when the picture's
    // size differs from the camera's or the points give no usable camera.
    std::optional<t_TWPicking3DSettingsCam> f_Camera;
    // Misc.InvertMouseWheelZoom: wheel up zooms in.
    bool f_InvertMouseWheelZoom = false;

    QLineEdit* EditCoordPoint1 = nullptr;
    QLineEdit* EditCoordPoint2 = nullptr;
    TGraphicEditor32* GraphicEditor32PickPts = nullptr;
    QAction* TBXItemOK = nullptr;
    QAction* TBXItemCancel = nullptr;
    QStatusBar* StatusBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MouseDown(int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);
    void MouseUp();
    void Wheel(int delta, int x, int y);
    void UpdateStatus();

    tv::Prompter& prompter_;
};

// The dialog of p_owner, created on first use and kept as its child: its
// points and picture stay between uses.
TFormPositionnementCam& GetFormPositionnementCam(QWidget& p_owner, tv::Prompter& p_prompter);

namespace tv {

struct CalibrationCommandInputs {
    t_TWPicking3DSettings* settings = nullptr;
    int cameraIndex = -1;  // the camera combo's index
    std::string boatFile;  // the boat file edit's text
    std::string lastPickingFolder;
};

// The "Calibrate" command: nothing unless the index names a camera; asks
// whether to use the previous calibration picture (when it exists) or
// choose another, runs the dialog, and on "Ok" stores the points in the
// camera and writes them into the boat file ("Boat file updated!"). The
// caller redraws the main picture afterwards. True when the points were
// stored.
bool RunCalibrationCommand(TFormPositionnementCam& p_dialog, Prompter& p_prompter,
                           const CalibrationCommandInputs& p_inputs);

}  // namespace tv
