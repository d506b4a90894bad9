// Named 3D display presets (key "VisuConfig", one sub-key per preset, with a
// copy under "VisuConfigBackup1"). Presets written by older versions hold
// fewer than 40 flags and are completed on load; one with fewer than 29 sends
// the load to the backup copy.

#include <algorithm>

#include "config/config_display_presets.h"
#include "config/config_groups.h"
#include "config/config_named_lists.h"

void InitConfigVisuFromFlags(t_configVisu& p_visu, const std::string& p_name, const std::string& p_flags) {
    p_visu.nom = p_name;
    p_visu.configFlags.fill(false);
    const std::size_t n = std::min(p_flags.size(), p_visu.configFlags.size());
    for (std::size_t j = 0; j < n; ++j) p_visu.configFlags[j] = p_flags[j] == '1';
}

namespace tv {

namespace {

const std::string kPresetsKey = "VisuConfig";
const std::string kBackupKey = "VisuConfigBackup1";
const std::string kIndexName = "indexVisuConfEnCour";
const std::string kFlagsName = "CheckBoxesFlags";

// Below this many flags a preset comes from a version too old to trust: the
// backup copy is read instead.
constexpr std::size_t kTrustedLength = 29;

enum class Completion { ByLength, Backup };

// The flags a preset string of this length does not reach.
void Complete(t_configVisu& visu, std::size_t length, Completion how) {
    auto& f = visu.configFlags;
    if (how == Completion::Backup) {
        f[28] = true;
        f[29] = f[17];
        std::fill(f.begin() + 30, f.begin() + 36, false);
        f[36] = true;
        std::fill(f.begin() + 37, f.end(), false);
        return;
    }
    if (length < 29) f[28] = true;
    if (length < 30) f[29] = f[17];
    if (length < 37) f[36] = true;
}

// Reads every preset of `key`; true when one of them is shorter than trusted.
bool ReadPresets(ConfigStoreContext& ctx, const std::string& key, std::vector<t_configVisu>& presets,
                 Completion how) {
    bool anyShort = false;
    LoadNamedList<t_configVisu>(ctx, key, presets, &t_configVisu::nom,
                                [&anyShort, how](ConfigStoreContext& c, t_configVisu& visu) {
                                    const std::string flags = c.store.ReadString("", kFlagsName, "");
                                    if (flags.size() < kTrustedLength) anyShort = true;
                                    InitConfigVisuFromFlags(visu, {}, flags);  // the list names it
                                    Complete(visu, flags.size(), how);
                                });
    return anyShort;
}

void LoadConfVisu(ConfigStoreContext& ctx, t_configRecord& r) {
    t_configConfVisu& visu = r.confVisu;
    ctx.OpenGroupKey("");
    visu.visuConfigEnCour = ctx.store.ReadInteger(kPresetsKey, kIndexName, -1);
    ctx.CloseGroupKey();

    if (ReadPresets(ctx, kPresetsKey, visu.configArray, Completion::ByLength)) {
        std::vector<t_configVisu> backup;
        ReadPresets(ctx, kBackupKey, backup, Completion::Backup);
        // An empty backup would lose the user's presets: keep the ones just read.
        if (!backup.empty()) visu.configArray = std::move(backup);
    }
    if (visu.configArray.empty()) visu.configArray = DefaultDisplayPresets(ctx.isViewer);
}

void WritePresets(ConfigStoreContext& ctx, const std::string& key, const t_configConfVisu& visu) {
    ctx.OpenGroupKey(key);
    ctx.store.WriteInteger("", kIndexName, visu.visuConfigEnCour);
    ctx.CloseGroupKey();
    SaveNamedList<t_configVisu>(ctx, key, visu.configArray, &t_configVisu::nom,
                                [](ConfigStoreContext& c, const t_configVisu& preset) {
                                    c.store.WriteString("", kFlagsName, ConfigVisuFlagsText(preset));
                                });
}

// The presets are rewritten from scratch; the backup copy is written over,
// so presets removed since stay in it.
void SaveConfVisu(ConfigStoreContext& ctx, const t_configRecord& r) {
    ctx.OpenGroupKey("");
    ctx.store.EraseSection(kPresetsKey);
    ctx.CloseGroupKey();
    WritePresets(ctx, kPresetsKey, r.confVisu);
    WritePresets(ctx, kBackupKey, r.confVisu);
}

}  // namespace

std::string ConfigVisuFlagsText(const t_configVisu& visu) {
    std::string text;
    for (bool flag : visu.configFlags) text += flag ? '1' : '0';
    return text;
}

std::vector<t_configVisu> DefaultDisplayPresets(bool isViewer) {
    struct Preset {
        const char* name;
        const char* flags;
    };
    static constexpr Preset kViewer[] = {
        {"Final", "110010000000011111000111101011"},
        {"Mould", "101010001100000000000111101010"},
        {"Skeleton", "101010001000000000000111101010"},
        {"Selected sail", "010010000000011111000110000011"},
    };
    static constexpr Preset kOther[] = {
        {"Final", "110010000000010111000111101011"},    {"Mesh", "101100001000000100000001100010"},
        {"Mould", "101010001100000000000111101010"},    {"Panel check", "000010000000000000000001110010"},
        {"Skeleton", "101010001000000000000111101010"},
    };
    std::vector<t_configVisu> presets;
    const auto add = [&presets](const Preset& p) {
        t_configVisu visu;
        InitConfigVisuFromFlags(visu, p.name, p.flags);
        presets.push_back(visu);
    };
    if (isViewer)
        std::for_each(std::begin(kViewer), std::end(kViewer), add);
    else
        std::for_each(std::begin(kOther), std::end(kOther), add);
    return presets;
}

const ConfigGroupBinding& ConfVisuGroup() {
    static const ConfigGroupBinding binding{"confVisu", &LoadConfVisu, &SaveConfVisu};
    return binding;
}

}  // namespace tv
