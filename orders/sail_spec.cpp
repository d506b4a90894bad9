/*
 * Implements the parameter list of one sail spec and the list of sail specs. Whether the list owns
 * its items is fixed at construction. Adding an item the wrong way for that mode throws
 * logic_error. Index lookups throw EListError outside the list, while a lookup by type answers
 * null when nothing matches.
 */
#include "orders/sail_spec.h"

#include <stdexcept>

#include "foundation/errors.h"

int t_SailSpec::AddParameter(std::string p_nom, std::string p_libelle, bool p_obligatoire) {
    auto param = std::make_unique<t_SailSpecParam>();
    param->f_nom = std::move(p_nom);
    param->f_libelle = std::move(p_libelle);
    param->f_obligatoire = p_obligatoire;
    f_listeParametres.push_back(std::move(param));
    // After push_back the new parameter is last, so its index is the count minus one.
    return NbParametres() - 1;
}

const t_SailSpecParam& t_SailSpec::GetParametre(int p_indice) const {
    if (p_indice < 0 || p_indice >= NbParametres()) throw EListError::OutOfBounds(p_indice);
    return *f_listeParametres[static_cast<std::size_t>(p_indice)];
}

void t_SailSpec::FillListeNomsParametres(std::vector<std::string>& p_stringList) const {
    for (const auto& param : f_listeParametres) p_stringList.push_back(param->f_nom);
}

int t_ListeSailSpec::Ajouter(std::unique_ptr<t_SailSpec> p_spec) {
    if (!f_possedeElements)
        throw std::logic_error(
            "t_ListeSailSpec::Ajouter: a list that does not own its items takes references");
    Entry entry;
    // The raw pointer is taken before the move, so entry.spec stays valid while entry.owned holds
    // the object.
    entry.spec = p_spec.get();
    entry.owned = std::move(p_spec);
    f_items.push_back(std::move(entry));
    return Count() - 1;
}

int t_ListeSailSpec::AddReference(t_SailSpec* p_spec) {
    if (f_possedeElements)
        throw std::logic_error("t_ListeSailSpec::AddReference: an owning list takes its items over");
    // A null pointer is accepted here; TrouverSailSpec skips it, but GetSailSpec can return it.
    f_items.push_back(Entry{p_spec, nullptr});
    return Count() - 1;
}

t_SailSpec* t_ListeSailSpec::GetSailSpec(int p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return f_items[static_cast<std::size_t>(p_indice)].spec;
}

t_SailSpec* t_ListeSailSpec::TrouverSailSpec(std::string_view p_sailType) const {
    for (const Entry& entry : f_items)
        if (entry.spec != nullptr && entry.spec->f_typeVoile == p_sailType) return entry.spec;
    return nullptr;
}

void t_ListeSailSpec::Clear() {
    // First to last, as the owning list frees them.
    for (Entry& entry : f_items) entry.owned.reset();
    f_items.clear();
    // The defaults go back to their member initializers, so a cleared list matches a new one.
    f_DefautPositionAttaches = -1;
    f_DefautTackRefMode = -1;
    f_DefautPosSDepuisAxe = 0;
    f_DefautBarberRingMethod = 0;
    f_DefautMeasurementMethod = -1;
}

void DecoderModeAvecChoix(int p_valeur, int& pv_mode, bool& pv_choixPossible) {
    // 102 gives mode 2 that may not be changed, 99 gives mode -1 that may not be changed, and 98
    // gives mode 98 that may; -1, the list's "none", stays -1 and may be changed.
    if (p_valeur >= 99) {
        pv_mode = p_valeur - 100;
        pv_choixPossible = false;
    } else {
        pv_mode = p_valeur;
        pv_choixPossible = true;
    }
}
