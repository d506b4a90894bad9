// 3D view settings (group key "View3D") and the named view points, one
// sub-key each below "View3D\ViewPoints". Unless a row says otherwise, the
// section is the field's name and the value name "Value".

#include <algorithm>

#include "config/config_groups.h"
#include "config/config_named_lists.h"

namespace tv {

namespace {

using V = t_configView3D;
using P = t_visuViewPoint;

// Full path of the view point list below the group key; each named view point gets its own sub-key
// there.
const std::string kViewPointsKey = "View3D\\ViewPoints";

// The projection mode, the one value of the group checked against a range:
// below 0 reads 0 (perspective), above 1 reads 1 (orthographic).
ValueBinding<P> ProjectionModeRow() {
    // Built field by field rather than through ViewPointReal or ViewPointComponent, because its
    // setter clamps and its getter converts the enum to int32.
    ValueBinding<P> row;
    row.name = "modeProjection";
    row.kind = ValueKind::Int;
    row.get = [](const P& p) { return ConfigValue(static_cast<std::int32_t>(p.viewPoint.modeProjection)); };
    // Only reading clamps. A value already in memory is saved as it stands, so a stored 5 or -3
    // becomes 1 or 0 once loaded. The value must hold an int32, since std::get throws
    // std::bad_variant_access otherwise.
    row.set = [](P& p, const ConfigValue& v) {
        p.viewPoint.modeProjection =
            static_cast<t_modeProjection>(std::clamp(std::get<std::int32_t>(v), 0, 1));
    };
    row.defaultOf = [](const P&) { return ConfigValue(std::int32_t{0}); };
    return row;
}

// One real of the view point: a component of one of its vectors, or a scalar.
ValueBinding<P> ViewPointReal(std::string name, float t_viewPoint::*scalar) {
    // The getter and setter reach the scalar through the member pointer, such as
    // &t_viewPoint::largeurChampOrtho. The setter needs a float in the value, as std::get<float>
    // throws otherwise, and the default is 0.
    return {"",
            std::move(name),
            ValueKind::Real,
            Storage::LoadAndSave,
            [scalar](const P& p) { return ConfigValue(p.viewPoint.*scalar); },
            [scalar](P& p, const ConfigValue& v) { p.viewPoint.*scalar = std::get<float>(v); },
            [](const P&) { return ConfigValue(0.0f); },
            std::nullopt,
            nullptr};
}

ValueBinding<P> ViewPointComponent(std::string name, t_vect3 t_viewPoint::*vector, int axis) {
    // Reads and writes one element of a vector member; posOeilY, for example, is
    // (viewPoint.posOeil)[1]. The rows pass axes 0 to 2 only, and each component defaults to 0.
    return {"",
            std::move(name),
            ValueKind::Real,
            Storage::LoadAndSave,
            [vector, axis](const P& p) { return ConfigValue((p.viewPoint.*vector)[axis]); },
            [vector, axis](P& p, const ConfigValue& v) { (p.viewPoint.*vector)[axis] = std::get<float>(v); },
            [](const P&) { return ConfigValue(0.0f); },
            std::nullopt,
            nullptr};
}

void LoadViewPoint(ConfigStoreContext& ctx, P& point) {
    // Adapts the row list to the per-element callback of LoadNamedList. That function fills the
    // name through &P::nom, so no row holds it.
    LoadRows(ctx.store, ViewPointRows(), point);
}

void SaveViewPoint(ConfigStoreContext& ctx, const P& point) {
    // Uses the same rows as loading, so a saved point reads back with the same values, except a
    // projection mode outside 0 to 1.
    SaveRows(ctx.store, ViewPointRows(), point);
}

void LoadView3D(ConfigStoreContext& ctx, t_configRecord& r) {
    // The flat settings are read first, then the view points from their own sub-keys into
    // viewPointsArray.
    LoadGroup(ctx, View3DTable(), r.View3D);
    LoadNamedList<P>(ctx, kViewPointsKey, r.View3D.viewPointsArray, &P::nom, &LoadViewPoint);
}

void SaveView3D(ConfigStoreContext& ctx, const t_configRecord& r) {
    // The ViewPoints sub-key is erased so view points deleted from the list are not read back. It
    // is then opened empty so the key exists even with no points, the same sequence as the 2D
    // string-sail lists.
    SaveGroup(ctx, View3DTable(), r.View3D);
    ctx.OpenGroupKey("View3D");
    ctx.store.EraseSection("ViewPoints");
    ctx.CloseGroupKey();
    ctx.OpenGroupKey(kViewPointsKey);
    ctx.CloseGroupKey();
    SaveNamedList<P>(ctx, kViewPointsKey, r.View3D.viewPointsArray, &P::nom, &SaveViewPoint);
}

}  // namespace

// Twelve rows per view point: the clamped projection mode, three components each of posOeil,
// posVisee and posHaut, then the ortho width and the perspective angle. Built once and shared by
// load and save.
const std::vector<ValueBinding<t_visuViewPoint>>& ViewPointRows() {
    static const std::vector<ValueBinding<P>> rows{
        ProjectionModeRow(),
        ViewPointComponent("posOeilX", &t_viewPoint::posOeil, 0),
        ViewPointComponent("posOeilY", &t_viewPoint::posOeil, 1),
        ViewPointComponent("posOeilZ", &t_viewPoint::posOeil, 2),
        ViewPointComponent("posViseeX", &t_viewPoint::posVisee, 0),
        ViewPointComponent("posViseeY", &t_viewPoint::posVisee, 1),
        ViewPointComponent("posViseeZ", &t_viewPoint::posVisee, 2),
        ViewPointComponent("posHautX", &t_viewPoint::posHaut, 0),
        ViewPointComponent("posHautY", &t_viewPoint::posHaut, 1),
        ViewPointComponent("posHautZ", &t_viewPoint::posHaut, 2),
        ViewPointReal("largeurChampOrtho", &t_viewPoint::largeurChampOrtho),
        ViewPointReal("anglePerspectiveY", &t_viewPoint::anglePerspectiveY),
    };
    return rows;
}

// Built once on first call. Rows name their section and value outright, with a default where a
// fourth argument is given.
const GroupTable<t_configView3D>& View3DTable() {
    // Rows that share a section are stored together. For example, Color holds BackGround and
    // ShadingOff, ReferencePlan holds six values, and 3DConnexionDevice holds Active and
    // NavigationMode. Value names keep their case as written: active in most rows, Active for the
    // device.
    static const GroupTable<V> table{
        "View3D",
        {
            BoolValue(&V::AutoScaleOnSailInDesign, "Scale", "AutoScaleOnSailInDesign"),
            BoolValue(&V::AutoScaleOnRig, "Scale", "AutoScaleOnRig"),
            IntValue(&V::BackGroundColor, "Color", "BackGround", 12290133),  // red 85, green 136, blue 187
            BoolValue(&V::BackGroundShadingOff, "Shading", "BackGround"),
            IntValue(&V::BackGroundColorShadingOff, "Color", "ShadingOff"),  // black
            RealValue(&V::ReferencePlanHeight, "ReferencePlan", "Height"),
            IntValue(&V::ReferencePlanColor, "ReferencePlan", "Color",
                     12268305),  // red 17, green 51, blue 187
            BoolValue(&V::ReferencePlanShowGrid, "ReferencePlan", "ShowGrid", true),
            BoolValue(&V::ReferencePlanShowSubGrid, "ReferencePlan", "ShowSubGrid", true),
            RealValue(&V::ReferencePlanGridSize, "ReferencePlan", "GridSize", 5.0f),
            RealValue(&V::FactMouvement, "FactMouvement", "Value", 1.0f),
            RealValue(&V::FactRotation, "FactRotation", "Value", 1.0f),
            BoolValue(&V::ReferencePlanShowHorizonCircles, "ReferencePlan", "ShowHorizonCircles"),
            BoolValue(&V::ShowQuickBar, "QuickBar", "Show", true),
            BoolValue(&V::ShortcutUseTransp, "ShortcutBar", "UseTransp"),
            BoolValue(&V::ShortcutVisible, "ShortcutBar", "Visible", true),
            BoolValue(&V::ShortcutLocked, "ShortcutBar", "Locked"),
            BoolValue(&V::SoftViewpointMovement, "SoftViewpointMovement", "active", true),
            IntValue(&V::SoftViewpointMovementSpeed, "SoftViewpointMovement", "speed", 10),
            RealValue(&V::LineWidth, "LineWidth", "Width", 0.75f),
            RealValue(&V::PointSize, "PointSize", "Size", 5.0f),
            BoolValue(&V::DrawMrulesPointsTwice, "DrawMrulesPointsTwice", "active"),
            BoolValue(&V::UseLargeMouseCursor, "UseLargeMouseCursor", "active"),
            BoolValue(&V::Selection3DActive, "Selection3DActive", "active", true),
            BoolValue(&V::Selection3DOpenGL, "Selection3DOpenGL", "active"),
            StringValue(&V::BackgroundPicture, "BackgroundPicture", "Path"),
            BoolValue(&V::BackgroundPictureFlipVertAxis, "BackgroundPictureFlipVertAxis", "active"),
            BoolValue(&V::Hint3DActive, "Hint3DActive", "active", true),
            IntValue(&V::PredefinedViewMode, "PredefinedViewMode", "Mode", 1),
            IntValue(&V::DepthTestMode, "DepthTestMode", "Mode", 1),
            RealValue(&V::SectionsAngle, "SectionsAngle", "Value"),
            IntValue(&V::SectionsNumber, "SectionsNumber", "Value", 10),
            RealValue(&V::SectionsScale, "SectionsScale", "Value"),
            RealValue(&V::VerticalsStart, "VerticalsStart", "Value"),
            RealValue(&V::VerticalsEnd, "VerticalsEnd", "Value", 100.0f),
            RealValue(&V::VerticalsScale, "VerticalsScale", "Value"),
            IntValue(&V::VerticalsNumber, "VerticalsNumber", "Value", 10),
            IntValue(&V::SleepingModeSpeed, "SleepingMode", "Speed", 5),
            RealValue(&V::NearClipPlanDist, "NearClipPlanDist", "Value", 0.02f),
            RealValue(&V::FarClipPlanDist, "FarClipPlanDist", "Value", 500.0f),
            BoolValue(&V::DisplayCamberMaxPosOnProfiles, "DisplayCamberMaxPosOnProfiles", "active"),
            BoolValue(&V::DisplayCamberMaxPosCurve, "DisplayCamberMaxPosCurve", "active"),
            BoolValue(&V::DisplayFrontBackPosCurve, "DisplayFrontBackPosCurve", "active"),
            BoolValue(&V::DisplayProfilsInduits, "DisplayProfilsInduits", "active"),
            BoolValue(&V::HideMouseOn3DViewRotation, "HideMouseOn3DViewRotation", "active", true),
            StringValue(&V::RefScaleModelFilename, "RefScaleModelFilename", "Value"),
            RealValue(&V::RefScalePosX, "RefScalePosX", "Value"),
            RealValue(&V::RefScalePosY, "RefScalePosY", "Value"),
            RealValue(&V::RefScalePosZ, "RefScalePosZ", "Value"),
            RealValue(&V::RefScaleRotX, "RefScaleRotX", "Value"),
            RealValue(&V::RefScaleRotY, "RefScaleRotY", "Value"),
            RealValue(&V::RefScaleRotZ, "RefScaleRotZ", "Value"),
            RealValue(&V::RefScaleMultX, "RefScaleMultX", "Value", 1.0f),
            RealValue(&V::RefScaleMultY, "RefScaleMultY", "Value", 1.0f),
            RealValue(&V::RefScaleMultZ, "RefScaleMultZ", "Value", 1.0f),
            BoolValue(&V::Use3DConnexionDevice, "3DConnexionDevice", "Active"),
            BoolValue(&V::TdxInputDLLRegistered, "", "").SetByLoader(),  // false: nothing registered yet
            IntValue(&V::Device3DConnexionMode, "3DConnexionDevice", "NavigationMode"),
            BoolValue(&V::HideSailsAssociatedToHiddenGeometries, "HideSailsAssociatedToHiddenGeometries",
                      "active", true),
            IntValue(&V::ModeCouleurAffichageCourburesGauss, "ModeCouleurAffichageCourburesGauss", "Value",
                     4),
            IntValue(&V::MRulesPanelFontSize, "MRulesPanelFontSize", "Value", 8),
        }};
    return table;
}

const ConfigGroupBinding& View3DGroup() {
    // Uses its own load and save functions rather than BindGroup, as the view point list lives
    // beside the flat table.
    static const ConfigGroupBinding binding{"View3D", &LoadView3D, &SaveView3D};
    return binding;
}

}  // namespace tv
