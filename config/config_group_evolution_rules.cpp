// The thirty significant values of the evolution-rules creator (group key
// "EvolutionRulesCreator"), "SignificantValues"/"Value0" to "Value29".

#include "config/config_groups.h"

namespace tv {

namespace {

using E = t_configEvolutionRulesCreator;

// The four chords 0.001, head angle and twist 1, the shape values 0.01.
float SignificantValueDefault(int k) {
    // The tests depend on the VS_ indices running chords first, then head values, then shape
    // values. So k equal to VS_HEADTWIST gives 1.0, and VS_HEADTWIST + 1 and every index above it
    // up to kSignificantValueCount - 1 give 0.01.
    if (k <= VS_HEADCHORD) return 0.001f;
    if (k <= VS_HEADTWIST) return 1.0f;
    return 0.01f;
}

// Each row stores slot k as the real value "Value<k>" in section "SignificantValues", so k = 7 is
// "Value7". The lambdas capture k and the default by value, so each row keeps its own slot after
// this call returns.
ValueBinding<E> SignificantValue(int k) {
    const float def = SignificantValueDefault(k);
    return {"SignificantValues",
            "Value" + std::to_string(k),
            ValueKind::Real,
            Storage::LoadAndSave,
            [k](const E& e) { return ConfigValue(e.ArrayOfSignificantValues[k]); },
            [k](E& e, const ConfigValue& v) { e.ArrayOfSignificantValues[k] = std::get<float>(v); },
            [def](const E&) { return ConfigValue(def); },
            std::nullopt,
            nullptr};
}

}  // namespace

const GroupTable<t_configEvolutionRulesCreator>& EvolutionRulesCreatorTable() {
    static const GroupTable<E> table = [] {
        GroupTable<E> t{"EvolutionRulesCreator", {}};
        // Rows are appended in index order, one per slot from 0 to kSignificantValueCount - 1, and
        // the whole table is built once on the first call.
        for (int k = 0; k < kSignificantValueCount; ++k) t.rows.push_back(SignificantValue(k));
        return t;
    }();
    return table;
}

const ConfigGroupBinding& EvolutionRulesCreatorGroup() {
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::EvolutionRulesCreator, &EvolutionRulesCreatorTable>(
            "EvolutionRulesCreator");
    return binding;
}

}  // namespace tv
