// 2D string-sail export (group key "StringSails2D"): flat settings, the
// default loop settings in fixed sections, the two fixed loop modes in
// sub-keys of their own, and three lists stored one sub-key per element.

#include "config/config_groups.h"
#include "config/config_named_lists.h"
#include "config/config_nested_rows.h"

namespace tv {

namespace {

using S = t_configStringSail2D;
using L = t_loopSettings;

// The group's own key. Each list lives in a sub-key made from it and a list key joined by a
// backslash, such as StringSails2D\Settings for the loop settings.
const std::string kGroupKey = "StringSails2D";
const std::string kLoopsKey = "Settings";
const std::string kScrimsKey = "AddScrimGroupSettings";
const std::string kBattensKey = "AddBattenGroupSettings";

// A fixed loop mode: read in the per-name form from `section`, then the mode's
// own name, mode number and path-limit switches, whatever was stored.
void AppendLoopMode(std::vector<ValueBinding<S>>& rows, L S::*mode, const std::string& section,
                    const std::string& name, std::int32_t loopMode) {
    // Passing `section` keeps the two modes apart. Both use the same per-name rows, one under
    // LoopModePanelByPanel and one under LoopModeOnePiece, and the forced rows that follow then
    // replace what was read into the name, mode number and three switches.
    AppendNestedRows(rows, mode, LoopSettingsPerNameRows(), section);
    rows.push_back(NestedRow(mode, ForcedByLoader(&L::Name, name)));
    rows.push_back(NestedRow(mode, ForcedByLoader(&L::LoopMode, loopMode)));
    rows.push_back(NestedRow(mode, ForcedByLoader(&L::AddPathStartAndEndExtensions, true)));
    rows.push_back(NestedRow(mode, ForcedByLoader(&L::PathLimitsOnBottomEdge, false)));
    rows.push_back(NestedRow(mode, ForcedByLoader(&L::OptimizeSavedPath, false)));
}

template <class E>
void LoadElements(ConfigStoreContext& ctx, const std::string& listKey, std::vector<E>& list,
                  const std::vector<ValueBinding<E>>& rows) {
    // The list sits at the full path StringSails2D\<listKey>. Each element's name goes into
    // E::Name, and the rest of the element is read through the given rows.
    LoadNamedList<E>(ctx, kGroupKey + "\\" + listKey, list, &E::Name,
                     [&rows](ConfigStoreContext& c, E& e) { LoadRows(c.store, rows, e); });
}

// The list's old sub-key goes first; an empty list leaves an empty key.
template <class E>
void SaveElements(ConfigStoreContext& ctx, const std::string& listKey, const std::vector<E>& list,
                  const std::vector<ValueBinding<E>>& rows) {
    // The sub-key is erased from inside the group key so that elements removed from the list since
    // the last save are not read back on the next load.
    ctx.OpenGroupKey(kGroupKey);
    ctx.store.EraseSection(listKey);
    ctx.CloseGroupKey();
    // Opening and closing the sub-key with nothing written keeps it present even for an empty
    // list. LoadStringSail2D then finds the key and leaves the list empty instead of putting the
    // default elements back.
    ctx.OpenGroupKey(kGroupKey + "\\" + listKey);
    ctx.CloseGroupKey();
    SaveNamedList<E>(ctx, kGroupKey + "\\" + listKey, list, &E::Name,
                     [&rows](ConfigStoreContext& c, const E& e) { SaveRows(c.store, rows, e); });
}

void LoadStringSail2D(ConfigStoreContext& ctx, t_configRecord& r) {
    S& s = r.StringSail2D;
    ctx.OpenGroupKey(kGroupKey);
    // The flat rows include the default settings and both loop modes. They must be loaded before
    // the defaults below copy the two modes into the loop list.
    LoadRows(ctx.store, StringSail2DTable().rows, s);
    // Presence is tested while the group key is open, so the list keys are looked up as sub-keys
    // of StringSails2D.
    const bool hasLoops = ctx.store.KeyExists(kLoopsKey);
    const bool hasScrims = ctx.store.KeyExists(kScrimsKey);
    const bool hasBattens = ctx.store.KeyExists(kBattensKey);
    // A list never stored gets its default elements; a stored empty list stays empty.
    if (!hasLoops) s.LoopSettingsArray = {s.LoopModePanelByPanelSettings, s.LoopModeOnePieceSettings};
    // Example: with no AddScrimGroupSettings key, the list becomes one element named
    // default-horizontal. With a stored but empty key, it stays at zero elements.
    if (!hasScrims)
        s.AddScrimGroupSettingsArray = {{"default-horizontal", 0.15f, 0.15f, 0.0f, 1000.0f, 1000.0f, 0}};
    if (!hasBattens) s.AddBattenGroupSettingsArray = {{"default", 5, 0.1f, 0.5f, 0.01f, 0.005f, true, true}};
    // The group key is closed before the lists are read, because each list is opened by its full
    // path.
    ctx.CloseGroupKey();
    if (hasLoops) LoadElements(ctx, kLoopsKey, s.LoopSettingsArray, LoopSettingsPerNameRows());
    if (hasScrims) LoadElements(ctx, kScrimsKey, s.AddScrimGroupSettingsArray, ScrimGroupSettingsRows());
    if (hasBattens) LoadElements(ctx, kBattensKey, s.AddBattenGroupSettingsArray, BattenGroupSettingsRows());
}

// Save mirrors load: the flat table first, then each list is erased and rewritten. The loop list
// is written too, so the next load reads it rather than rebuilding it from the two modes.
void SaveStringSail2D(ConfigStoreContext& ctx, const t_configRecord& r) {
    const S& s = r.StringSail2D;
    SaveGroup(ctx, StringSail2DTable(), s);
    SaveElements(ctx, kLoopsKey, s.LoopSettingsArray, LoopSettingsPerNameRows());
    SaveElements(ctx, kScrimsKey, s.AddScrimGroupSettingsArray, ScrimGroupSettingsRows());
    SaveElements(ctx, kBattensKey, s.AddBattenGroupSettingsArray, BattenGroupSettingsRows());
}

}  // namespace

const GroupTable<t_configStringSail2D>& StringSail2DTable() {
    // Built once, on the first call, by the lambda; later calls return the same table.
    static const GroupTable<S> table = [] {
        GroupTable<S> t{
            kGroupKey,
            {
                RealValue(&S::PanelMargin, "Panel", "Margin", 0.5f),
                RealValue(&S::PanelHemming, "Panel", "Hemming", 0.06f),
                RealValue(&S::PanelSeamWidth, "Panel", "SeamWidth"),
                RealValue(&S::ScrimSpace, "Scrim", "Space", 0.15f),
                RealValue(&S::ScrimMargin, "Scrim", "Margin", 0.15f),
                RealValue(&S::ScrimXPlyAngle, "Scrim", "XPlyAngle", 0.785398f),
                RealValue(&S::ScrimAngle, "Scrim", "Angle"),
                RealValue(&S::OriginX, "Panel", "OriginX"),
                RealValue(&S::OriginY, "Panel", "OriginY"),
                RealValue(&S::MargeCnxSavedPaths, "CnxSavedPaths", "Margin", -1.0f),
                RealValue(&S::OutlineMargin, "Outline", "Margin"),
                RealValue(&S::FrameMargin, "Frame", "Margin", 0.1f),
                StringValue(&S::AddScrimGroupSettingsSelected, "AddScrimGroupSettingsSelected", "Value"),
                StringValue(&S::AddBattenGroupSettingsSelected, "AddBattenGroupSettingsSelected", "Value"),
                IntValue(&S::ActiveTheme, "ActiveTheme", "Value"),
                IntValue(&S::Center2DView, "Center2DView", "Value"),
            }};
        // The default loop settings share the sections "Panel", "Loop", ... with the rows above.
        AppendNestedRows(t.rows, &S::DefaultSettings, LoopSettingsSectionedRows());
        // ForcedByLoader gives the default settings the name Default on load, in place of any
        // stored name.
        t.rows.push_back(NestedRow(&S::DefaultSettings, ForcedByLoader(&L::Name, std::string("Default"))));
        AppendLoopMode(t.rows, &S::LoopModePanelByPanelSettings, "LoopModePanelByPanel", "Panel by panel", 0);
        AppendLoopMode(t.rows, &S::LoopModeOnePieceSettings, "LoopModeOnePiece", "One piece", 1);
        return t;
    }();
    return table;
}

const ConfigGroupBinding& StringSail2DGroup() {
    // Bound to its own load and save functions rather than through BindGroup, since the three
    // lists live outside the flat table.
    static const ConfigGroupBinding binding{"StringSail2D", &LoadStringSail2D, &SaveStringSail2D};
    return binding;
}

}  // namespace tv
