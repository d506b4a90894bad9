/*
 * Implements the behaviour every measurement sheet shares: date parsing with a fallback, attaching
 * the sail spec, forwarding the rig geometry as one record to the virtual UpdateRigGeometry,
 * copying and resetting the base fields, and checking the sail spec values. GetCopie depends on
 * CreateSameClass giving a sheet of the caller's own class, then on the virtual TransfererFrom, so
 * a derived override copies its fields too. ResetLoadedValues clears the base fields and then
 * calls raz so the derived measurements reset as well. SailSpecValuesValid reads f_SailSpec,
 * f_SailSpecValues and f_SailSpecParamsVisible by the same parameter index.
 */
#include "orders/measurement_sheet.h"

#include "foundation/errors.h"
#include "foundation/text_helpers.h"
#include "orders/sail_spec.h"

tv::DateTime t_PriseCotesOD::LireDate(std::string_view p_texte) const {
    try {
        return texte_vers_date(p_texte);
    } catch (const EConvertError&) {
        // A text that fails conversion yields this fixed date instead of an exception, so
        // EConvertError never leaves this method.
        return tv::EncodeDate(1999, 12, 31);
    }
}

void t_PriseCotesOD::InitWithListeSailSpec(const t_ListeSailSpec& p_ListeSailSpec, bool) {
    // Replaces any earlier spec on every call. The base ignores the flag, so only an override can
    // treat a new sheet differently.
    f_SailSpec = p_ListeSailSpec.TrouverSailSpec(f_typeVoile);
}

void t_PriseCotesOD::MAJInfoPositionnementGeometry(
    float p_BASRoof, float p_RoofHeight, float p_MastRakeDegre, float p_I, float p_J, float p_MastWidth,
    float p_I2, float p_J2, const t_liste_vect3& p_poly3dFaceAvantMat,
    const t_liste_vect3& p_poly3dFaceArriereMat, float p_I1, float p_J1, float p_WaterlineToDeckAtMastPos,
    float p_WaterlineToDeckAtForestayPos, float p_WaterlineToDeckAtInnerstayPos,
    float p_WaterlineToDeckAtBowspritPos, float p_WaterlineToDeckAtStern, float p_MastBend,
    float p_MastBendPos, float p_ChainPlatesDistance) {
    // Aggregate initialisation fills t_RigGeometry in declaration order, so these arguments must
    // follow the struct's field order. The two polylines are held by reference, so the record is
    // valid only during this call, and an override must copy any polyline it keeps.
    UpdateRigGeometry({p_BASRoof,
                       p_RoofHeight,
                       p_MastRakeDegre,
                       p_I,
                       p_J,
                       p_MastWidth,
                       p_I2,
                       p_J2,
                       p_poly3dFaceAvantMat,
                       p_poly3dFaceArriereMat,
                       p_I1,
                       p_J1,
                       p_WaterlineToDeckAtMastPos,
                       p_WaterlineToDeckAtForestayPos,
                       p_WaterlineToDeckAtInnerstayPos,
                       p_WaterlineToDeckAtBowspritPos,
                       p_WaterlineToDeckAtStern,
                       p_MastBend,
                       p_MastBendPos,
                       p_ChainPlatesDistance});
}

void t_PriseCotesOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    // Returns before any field is touched when the source and the target are the same object.
    if (&p_source == this) return;
    f_IsCotesAgent = p_source.f_IsCotesAgent;
    f_idBateau = p_source.f_idBateau;
    f_idVoile = p_source.f_idVoile;
    // Copies only the pointer, so both sheets use the same spec owned by the list.
    f_SailSpec = p_source.f_SailSpec;
    f_SailSpecValues = p_source.f_SailSpecValues;
    f_SailSpecParamsVisible.transfererFrom(p_source.f_SailSpecParamsVisible);
    f_identificateur = p_source.f_identificateur;
    f_GeneralVar_UserName = p_source.f_GeneralVar_UserName;
    f_GeneralVar_UserEmail = p_source.f_GeneralVar_UserEmail;
    f_UseTriangleVoileForCalculation = p_source.f_UseTriangleVoileForCalculation;
    f_TriangleVoile = p_source.f_TriangleVoile;
}

std::unique_ptr<t_PriseCotesOD> t_PriseCotesOD::GetCopie() const {
    // Because the new sheet has the dynamic class of this one, the virtual TransfererFrom also
    // copies the derived fields.
    std::unique_ptr<t_PriseCotesOD> copy = CreateSameClass();
    copy->TransfererFrom(*this);
    return copy;
}

void t_PriseCotesOD::ResetLoadedValues() {
    f_IsCotesAgent = false;
    f_idBateau = 0;
    f_idVoile = 0;
    f_SailSpecValues.clear();
    f_SailSpecParamsVisible.vider();
    f_identificateur.clear();
    f_GeneralVar_UserName.clear();
    f_GeneralVar_UserEmail.clear();
    f_UseTriangleVoileForCalculation = false;
    f_TriangleVoile = t_triangle{};
    raz();
}

void t_PriseCotesOD::AddErrorMessage(std::string& p_errors, std::string_view p_errorMsg) {
    // Traced: "" with "A" gives "A", then adding "B" gives "A; B".
    if (!p_errors.empty()) p_errors += "; ";
    p_errors += p_errorMsg;
}

bool t_PriseCotesOD::SailSpecValuesValid(std::string& p_errors) const {
    // With no spec attached there is nothing to require, so the values count as valid.
    if (f_SailSpec == nullptr) return true;
    bool valid = true;
    for (int i = 0; i < f_SailSpec->NbParametres(); ++i) {
        const t_SailSpecParam& param = f_SailSpec->GetParametre(i);
        if (!param.f_obligatoire) continue;
        // A parameter without a value yet counts as empty and not shown.
        if (i >= static_cast<int>(f_SailSpecValues.size()) || i >= f_SailSpecParamsVisible.Count()) continue;
        // Hidden parameters are never required, even when mandatory.
        if (!f_SailSpecParamsVisible.get_valeur(i)) continue;
        // A value made only of blanks counts as empty, so "  " fails.
        if (!tv::TrimBlanks(f_SailSpecValues[static_cast<std::size_t>(i)]).empty()) continue;
        // Uses the name when the caption is empty. For example, a mandatory, shown parameter
        // "Luff" with no caption and value " " adds "Luff" and makes the result false. The loop
        // goes on, so every fault is collected.
        AddErrorMessage(p_errors, param.f_libelle.empty() ? param.f_nom : param.f_libelle);
        valid = false;
    }
    return valid;
}
