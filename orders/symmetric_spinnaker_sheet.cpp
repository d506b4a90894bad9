/*
 * Implements the symmetric spinnaker sheet: two key tables drive its stored values, its copy and
 * its reset, and CalculateCorners turns the three boat distances into a flat triangle. IsValid and
 * SaveToDES both depend on that triangle. A boat measurement whose distances close no triangle is
 * an error, and the DES writer then writes nothing. The node holds only the three distances, and
 * nothing is read back from it.
 */
#include "orders/symmetric_spinnaker_sheet.h"

#include <cmath>

#include "foundation/number_text.h"
#include "foundation/user_message.h"
#include "orders/sail_sheet.h"
#include "orders/sheet_des.h"
#include "orders/sheet_keys.h"
#include "orders/side_plane.h"

namespace {

using S = t_SpiGenOD;
// Pointers to the key builders keep each table row short.
constexpr auto R = &tv::RealKey<S>;
constexpr auto I = &tv::IntegerKey<S>;
constexpr auto T = &tv::TextKey<S>;

// The three distances the node holds.
const tv::SheetKey<S> kStored[] = {
    R("th", &S::f_Spigen_distamuredrisse),
    R("ch", &S::f_Spigen_distpouliedrisse),
    R("ct", &S::f_Spigen_distpoulieamure),
};

// Every field, for the copy and the reset (every one to 0 or empty).
const tv::SheetKey<S> kFields[] = {
    R("", &S::f_Spigen_distamuredrisse),
    R("", &S::f_Spigen_distpouliedrisse),
    R("", &S::f_Spigen_distpoulieamure),
    T("", &S::f_Spigen_marqueenmagasineur),
    T("", &S::f_Spigen_model),
    R("", &S::f_Spigen_TetiereLongueur),
    R("", &S::f_Spigen_TetiereAngle),
    R("", &S::f_Spigen_TetiereTwist),
    T("", &S::f_Spigen_Commentaire),
    R("", &S::f_Spigen_MargeAmure),
    R("", &S::f_Spigen_MargeDrisse),
    R("", &S::f_Spigen_MargeEcoute),
    R("", &S::f_S_LUFF),
    R("", &S::f_S_LEECH),
    R("", &S::f_S_FOOT),
    I("", &S::f_ISBOATMEASUREMENT),
    I("", &S::f_ISMEASUREDSAIL),
};

}  // namespace

// The sheet has no sail type of its own.
t_SpiGenOD::t_SpiGenOD() : t_PriseCotesOD("") {}

// No key in the table sets a reset value, so every real and integer becomes 0 and every text
// becomes empty.
void t_SpiGenOD::raz() {
    tv::ResetSheetKeys<S>(*this, kFields);
}

// The base part is always copied. The sheet's own fields are copied only when the source is
// another t_SpiGenOD and not this object.
void t_SpiGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* src = dynamic_cast<const t_SpiGenOD*>(&p_source);
    if (src == nullptr || src == this) return;
    tv::CopySheetKeys<S>(*this, *src, kFields);
}

void t_SpiGenOD::SaveToNodeXML(pugi::xml_node p_Node) const {
    tv::ClearSheetNode(p_Node);
    tv::WriteSheetKeys<S>(p_Node, *this, kStored);
}

void t_SpiGenOD::SaveInfoComplementaires(std::vector<std::string>& p_dest) const {
    p_dest.clear();
    p_dest.push_back("Commentaire : " + f_Spigen_Commentaire);
    p_dest.push_back("ISBOATMEASUREMENT : " + entier_vers_texte_zeros(f_ISBOATMEASUREMENT, 0));
    p_dest.push_back("ISMEASUREDSAIL : " + entier_vers_texte_zeros(f_ISMEASUREDSAIL, 0));
}

// A boat measurement has no sail edges of its own, so the defaults are returned.
t_sailEdgesMeasurements t_SpiGenOD::getSailEdgesMeasurements() const {
    if (f_ISBOATMEASUREMENT != 0) return k_SailEdgesMeasurementsDefaut;
    return tv::SailMeasuredEdges(f_S_LUFF, f_S_LEECH, f_S_FOOT, 0.01f);
}

// This is Heron's formula: s is the half perimeter and q the squared area. h is the head's height
// above the tack-clew base, and p is its distance aft of the tack. For th = 5, ch = 5, ct = 6: s =
// 8, q = 144, area 12, h = 4 and p = 3, so the head is at (-3, 4, 0) and the clew at (-6, 0, 0).
bool t_SpiGenOD::CalculateCorners(t_vect3& pv_tack, t_vect3& pv_head, t_vect3& pv_clew) const {
    const float th = f_Spigen_distamuredrisse, ch = f_Spigen_distpouliedrisse, ct = f_Spigen_distpoulieamure;
    const float s = (th + ct + ch) / 2.0f;
    const float q = s * (s - th) * (s - ct) * (s - ch);
    // Lengths that break the triangle inequality make q negative; for example, 1, 1, 5 gives q <
    // 0. A NaN also fails the test, and ct must be positive because h divides by it.
    if (!(q >= 0.0f) || !(ct > 0.0f)) return false;
    const float A = std::sqrt(q);
    const float h = 2.0f * A / ct;
    // The height never exceeds th in a real triangle; rounding may say otherwise.
    const float p = std::sqrt(std::fmax(0.0f, th * th - h * h));
    pv_tack = {0.0f, 0.0f, 0.0f};
    pv_head = {-p, h, 0.0f};
    pv_clew = {-ct, 0.0f, 0.0f};
    return tv::IsFinitePoint(pv_head) && tv::IsFinitePoint(pv_clew);
}

bool t_SpiGenOD::IsValid(std::string& p_errors) const {
    t_vect3 tack{}, head{}, clew{};
    if (f_ISBOATMEASUREMENT == 1 && !CalculateCorners(tack, head, clew)) {
        AddErrorMessage(p_errors, "Tack to head, clew to head and clew to tack distances");
        return false;
    }
    return SailSpecValuesValid(p_errors);
}

void t_SpiGenOD::SaveToDES(std::string_view, std::vector<std::string>& p_stringList) const {
    t_vect3 tack{}, head{}, clew{};
    // The corners are computed before anything is appended, so a failure leaves the list
    // untouched.
    if (!CalculateCorners(tack, head, clew)) {
        tv::ShowUserMessage(
            "The spinnaker corners cannot be placed from these distances; no DES block written.");
        return;
    }
    std::vector<std::string>& L = p_stringList;
    tv::AppendDesFrameOpening(L, "Spigen");
    tv::AppendDesFrameOpening(L, "Spigen_elements");
    tv::AppendDesAnchorBlock(L, "Tack", tack);
    tv::AppendDesAnchorBlock(L, "Head", head);
    tv::AppendDesAnchorBlock(L, "Clew", clew);
    tv::AppendDesFrameClosing(L);
    tv::AppendDesFrameClosing(L);
    // The element's fields are the three corner names, then the head-board and margin values, then
    // two fixed values and three empty fields.
    std::string fields = "Tack, Head, Clew, ";
    for (const float v : {f_Spigen_TetiereLongueur, f_Spigen_TetiereAngle, f_Spigen_TetiereTwist,
                          f_Spigen_MargeAmure, f_Spigen_MargeDrisse, f_Spigen_MargeEcoute}) {
        fields += double_vers_texte(v);
        fields += ',';
    }
    fields += double_vers_texte(0.5) + "," + double_vers_texte(30) + ", , , ";
    tv::AppendDesSailCornerElement(L, "TRIANCRAGES_SpiGEN", fields);
}
