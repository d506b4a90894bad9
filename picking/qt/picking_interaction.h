#pragma once
// The main window's picking: routes the picture view's mouse and wheel, the
// window's keys and the pick items to the picking machine, shows its status
// text, pops up the context menu built by the menu model and runs its
// commands, and fills the selection panels (image properties, tilt). The
// rules live in the headless model (pick_controller, context_menu,
// element_commands); this class only reads controls, asks the questions
// through the prompter and shows results.

#include <QObject>
#include <array>
#include <functional>
#include <optional>

#include "foundation/value_types.h"
#include "picking/context_menu.h"
#include "picking/element_commands.h"
#include "picking/pick_controller.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QWidget;
class TFormTWPicking;
class t_TWVProject;

namespace tv {

class Prompter;
class DesktopServices;
namespace test {
struct MainWindowTestAccess;
}

class PickingInteraction : public QObject {
public:
    PickingInteraction(TFormTWPicking& p_window, Prompter& p_prompter, DesktopServices* p_desktop,
                       bool p_invertMouseWheelZoom);
    ~PickingInteraction() override;

    PickController& Controller() { return pick_; }

    // Rebuilds the picture through the window, then the selection panels.
    void RefreshDisplay(bool p_autoscale);
    void UpdateSelectionPanels();
    // Builds the context menu for the current selection and pops it up at
    // (x, y) of the control, unless there is nothing to offer.
    void PopupContextMenu(QWidget* p_control, int p_x, int p_y);
    void FlipBackgroundImage(bool p_inX, bool p_inY);
    // Selects a profile or a measurer tool by its index in its list, as a
    // click on it in the picture does, and refreshes the display.
    void SelectElement(bool p_profile, std::int32_t p_index);

    // Hooks to the parts of the window built elsewhere.
    std::function<void()> FillMeasurementsList;
    std::function<void()> OnRefLength;
    std::function<void()> OnExportCurveToDXF;
    // The 3D profile mode's proposal source (sails file and boat settings).
    std::function<ProposalSource()> ProposalSourceOf;
    // The colour dialog: the chosen colour, nullopt when cancelled.
    std::function<std::optional<t_coulRGB>(const t_coulRGB&)> AskColour;
    // The program file whose ".pdf" sibling is the help.
    std::function<std::string()> ProgramFile;

    // Host-only "Update mould": a host program sets its handler, and the
    // items show only while one is set (never in this program).
    void SetUpdateMouldHandler(std::function<void(TFormTWPicking&)> p_handler);
    // The main part (0, update) and the copy item (1, copy and update).
    void ModifyMould(int p_modeSortie);

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    friend struct test::MainWindowTestAccess;

    // The host-only copy item of "Update mould".
    QAction* TBXItemModifyMouldCopy = nullptr;
    // The context menu and its fixed items (in menu order).
    QMenu* TBXPopupMenu = nullptr;
    std::array<QAction*, kContextItemCount> MenuItems{};
    std::vector<QAction*> ProposalItems;
    // Status bar panel 0.
    QLabel* StatusBarPanel0 = nullptr;
    // Side panel: image properties and the tilt controls.
    QWidget* TBXAlignmentPanelPictureProperties = nullptr;
    QSlider* TrackBarPictureTransparency = nullptr;
    QLabel* LabelPosPicture = nullptr;
    QLabel* LabelFilename = nullptr;
    // Commands of the toolbar and menus added or wired here.
    QAction* TBXItemAddOutilMesure = nullptr;
    QAction* TBXItemFindStripe = nullptr;
    QAction* TBXItemSetPointSize = nullptr;
    QAction* TBXItemSetStripeWidth = nullptr;
    QAction* TBXItemFlipVsX = nullptr;
    QAction* TBXItemFlipVsY = nullptr;
    // "Cancel" of the new-profile toolbar: what Escape does.
    QAction* TBXItemCancel = nullptr;
    QAction* TBXItemHelp = nullptr;
    std::array<QAction*, 6> ColourItems{};  // in ToolColourItem order

    void CreateControls();
    void ConnectView();
    void ConnectItems();
    // The inputs the picking machine reads from the window's controls and
    // settings, taken before each event. The pick state itself (mode, step,
    // selection, positioning points) lives in the machine only.
    void SyncInputs();
    t_TWVProject& Study();
    void ShowPickState();
    void RunContextItem(ContextItem p_item);
    void RunProposal(int p_tag);
    void AskLayerValue(LayerValue p_value);
    void TBXItemRenameToolClick();
    void RenameProfile(t_outilMesure& p_profile);
    void RenameTool(t_outilMesure& p_tool);
    void SetPointSize();
    void SetStripeWidth();
    void ChooseColour(ToolColourItem p_item);
    void OpenHelp();
    void TiltEntered();
    bool AskText(const std::string& p_title, const std::string& p_prompt, std::string& pv_value);

    TFormTWPicking& window_;
    Prompter& prompter_;
    DesktopServices* desktop_;
    PickController pick_;
    HeightProposals proposals_;
    std::function<void(TFormTWPicking&)> updateMould_;
    bool fillingPanels_ = false;
    // The buttons held at the picture view's last press or release, noted as
    // the event reaches the view (its handlers are told only the button).
    PickButtonsHeld viewButtonsHeld_;
};

}  // namespace tv
