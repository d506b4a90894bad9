// Field-by-field copies and resets of the measurement sheets, through field
// tables (testsupport/field_table.h): the base fields every sheet copies,
// the fields the sail sheets copy and reset without storing them (the rig
// geometry handed over, the head-board angles, the mast face), and every
// field of the symmetric spinnaker sheet, which stores almost none. The
// stored keys' copy and reset are checked through the node in
// sheet_reset_and_copy_test.cpp.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "minimal_sheet.h"
#include "orders/asymmetric_spinnaker_sheet.h"
#include "orders/gaff_sheet.h"
#include "orders/genoa_sheet.h"
#include "orders/mainsail_sheet.h"
#include "orders/pole_spinnaker_sheet.h"
#include "orders/sail_spec.h"
#include "orders/symmetric_spinnaker_sheet.h"
#include "testsupport/field_table.h"

namespace {

using tv::test::Field;
using tv::test::MemberField;
using tv::test::SameItems;

// The point (n, k, n*k + 1), so that n = 2, k = 3 gives (2, 3, 7); within one n, each k gives a
// different second coordinate, and within one k, each n gives a different first coordinate.
t_vect3 Round3(int n, int k) {
    return {static_cast<float>(n), static_cast<float>(k), static_cast<float>(n * k + 1)};
}

// The setter writes Round3(n, 7) into the member, so two sheets set with different n hold points
// that differ in their first coordinate; the check compares the two points with ==.
template <class T>
Field<T> PointField(std::string name, t_vect3 T::*member) {
    return {std::move(name), [member](T& o, int n) { o.*member = Round3(n, 7); },
            [member](const T& a, const T& b) { return a.*member == b.*member; }};
}

// A mast face of n + 1 points; null on a new sheet.
template <class T>
Field<T> FaceField(std::string name, std::unique_ptr<t_polygone_3d> T::*member) {
    // The setter replaces whatever face the sheet held with a new polygon of the points Round3(n,
    // 0) to Round3(n, n): n = 2 gives (2,0,1), (2,1,3), (2,2,5). Even n = 0 leaves one point, so a
    // set face is never null and differs from a new sheet's face.
    return {std::move(name),
            [member](T& o, int n) {
                o.*member = std::make_unique<t_polygone_3d>();
                for (int k = 0; k <= n; ++k) (o.*member)->ajouter(Round3(n, k));
            },
            [member](const T& a, const T& b) {
                // Two null faces are equal and a null face never equals a set one; only when both
                // are set are their points compared, through SameItems.
                if (!(a.*member) || !(b.*member)) return !(a.*member) && !(b.*member);
                return SameItems(*(a.*member), *(b.*member));
            }};
}

// One MemberField per (name, pointer to float) pair, kept in the order of the list.
template <class T>
std::vector<Field<T>> RealFields(std::initializer_list<std::pair<const char*, float T::*>> reals) {
    std::vector<Field<T>> fields;
    for (const auto& [name, member] : reals) fields.push_back(MemberField(name, member));
    return fields;
}

// The first list is taken by value and the second is appended to it, so the result holds a's
// fields first, then b's.
template <class T>
std::vector<Field<T>> Joined(std::vector<Field<T>> a, const std::vector<Field<T>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The copy check runs over `copied` with TransfererFrom and the reset check over `reset` with raz.
// Both build their sheets with Sheet's default constructor, so a field listed only in `copied` is
// one that raz is expected to leave as it was.
template <class Sheet>
void ExpectCopiedAndReset(const std::vector<Field<Sheet>>& copied, const std::vector<Field<Sheet>>& reset) {
    const auto make = [] { return std::make_unique<Sheet>(); };
    tv::test::ExpectCopyCarriesEveryField<Sheet>(
        copied, make, [](Sheet& destination, const Sheet& source) { destination.TransfererFrom(source); });
    tv::test::ExpectResetRestoresEveryField<Sheet>(reset, make, [](Sheet& sheet) { sheet.raz(); });
}

// Three specs used only for their addresses: f_SailSpec is set and compared as a pointer, and n %
// 3 picks one, so n = 4 points it at kSpecs[1].
const t_SailSpec kSpecs[3];

// Every field of t_PriseCotesOD that TransfererFrom is expected to carry; BaseLayout mirrors these
// members, plus the two that are not copied.
std::vector<Field<t_PriseCotesOD>> BaseFields() {
    using P = t_PriseCotesOD;
    return {
        MemberField("f_IsCotesAgent", &P::f_IsCotesAgent),
        MemberField("f_idBateau", &P::f_idBateau),
        MemberField("f_idVoile", &P::f_idVoile),
        {"f_SailSpec", [](P& o, int n) { o.f_SailSpec = &kSpecs[n % 3]; },
         [](const P& a, const P& b) { return a.f_SailSpec == b.f_SailSpec; }},
        MemberField("f_SailSpecValues", &P::f_SailSpecValues),
        {"f_SailSpecParamsVisible",
         [](P& o, int n) {
             // Appends n Booleans alternating from true, so n = 3 gives true, false, true; they
             // are added after the list's current items, and n = 0 changes nothing.
             for (int i = 0; i < n; ++i) o.f_SailSpecParamsVisible.ajouter(i % 2 == 0);
         },
         [](const P& a, const P& b) { return a.f_SailSpecParamsVisible == b.f_SailSpecParamsVisible; }},
        MemberField("f_identificateur", &P::f_identificateur),
        MemberField("f_GeneralVar_UserName", &P::f_GeneralVar_UserName),
        MemberField("f_GeneralVar_UserEmail", &P::f_GeneralVar_UserEmail),
        MemberField("f_UseTriangleVoileForCalculation", &P::f_UseTriangleVoileForCalculation),
        {"f_TriangleVoile",
         [](P& o, int n) {
             // Four corners built from one n with k = 1 to 4, so each corner differs from the
             // others and from a sheet set with another n.
             o.f_TriangleVoile = {Round3(n, 1), Round3(n, 2), Round3(n, 3), Round3(n, 4)};
         },
         [](const P& a, const P& b) {
             // The triangles are compared corner by corner through its four named members.
             const t_triangle &x = a.f_TriangleVoile, &y = b.f_TriangleVoile;
             return x.amure == y.amure && x.drisse == y.drisse && x.ecoute == y.ecoute && x.corne == y.corne;
         }},
    };
}

// The base's fields by type, in order: a field added to t_PriseCotesOD
// changes its size; add it to BaseFields (and to TransfererFrom) and here.
// The lifetime token and the sail type are deliberately not copied.
struct BaseLayout {
    // The virtual destructor gives the layout a vtable pointer, as the polymorphic t_PriseCotesOD
    // has, so that the two sizes can match.
    virtual ~BaseLayout() = default;
    bool isCotesAgent;
    std::int32_t idBateau, idVoile;
    // Matches f_SailSpec, which holds a pointer to a spec and not a copy of it.
    const t_SailSpec* sailSpec;
    std::vector<std::string> sailSpecValues;
    t_liste_Boolean sailSpecParamsVisible;
    std::string identificateur, userName, userEmail;
    bool useSailTriangles;
    t_triangle triangleVoile;
    // These last two members count toward the size only; the base table holds no field for them.
    tv::Lifetime lifetime;
    std::string typeVoile;
};

}  // namespace

TEST(SheetFieldsCopy, BaseFieldsCopied) {
    // A member added to t_PriseCotesOD that changes the class's size fails here, before the table
    // could miss it silently.
    EXPECT_EQ(sizeof(t_PriseCotesOD), sizeof(BaseLayout))
        << "a field of t_PriseCotesOD is missing from its table";
    // The base table is checked on MinimalSheet objects seen through t_PriseCotesOD references, so
    // TransfererFrom is called through the base type.
    tv::test::ExpectCopyCarriesEveryField<t_PriseCotesOD>(
        BaseFields(), [] { return std::make_unique<tv::test::MinimalSheet>(); },
        [](t_PriseCotesOD& destination, const t_PriseCotesOD& source) {
            destination.TransfererFrom(source);
        });
}

// The genoa's unstored fields must be both copied and reset; the fields in copiedOnly must be
// copied, but raz leaves them as they were.
TEST(SheetFieldsCopy, GenoaUnstoredFields) {
    using G = t_GeQuendalOD;
    // Nine floats, the mast face and the tack reference choice.
    const auto unstored =
        Joined(RealFields<G>({{"f_MastRakeDegre", &G::f_MastRakeDegre},
                              {"f_I", &G::f_I},
                              {"f_J", &G::f_J},
                              {"f_WaterlineToDeckAtMastPos", &G::f_WaterlineToDeckAtMastPos},
                              {"f_WaterlineToDeckAtTackAttachment", &G::f_WaterlineToDeckAtTackAttachment},
                              {"f_RoofHeight", &G::f_RoofHeight},
                              {"f_ChainPlatesDistance", &G::f_ChainPlatesDistance},
                              {"f_TetiereAngle", &G::f_TetiereAngle},
                              {"f_TetiereTwist", &G::f_TetiereTwist}}),
               {FaceField("f_poly3dFaceAvantMat", &G::f_poly3dFaceAvantMat),
                MemberField("f_B_TACKREFMODE_letUserChoose", &G::f_B_TACKREFMODE_letUserChoose)});
    // Copied but kept by raz: the anchor points, the solver's plane and the
    // forestay's deck height.
    const auto copiedOnly = std::vector<Field<G>>{
        PointField("f_AncAmure", &G::f_AncAmure),
        PointField("f_AncDrisse", &G::f_AncDrisse),
        PointField("f_AncRailAv", &G::f_AncRailAv),
        PointField("f_AncRailArr", &G::f_AncRailArr),
        PointField("f_dichoP1", &G::f_dichoP1),
        PointField("f_dichoNorm1", &G::f_dichoNorm1),
        MemberField("f_B_ForestayDeckAttachmentHeight", &G::f_B_ForestayDeckAttachmentHeight),
    };
    // Copy list is unstored followed by copiedOnly; reset list is unstored alone.
    ExpectCopiedAndReset<G>(Joined(unstored, copiedOnly), unstored);
}

// The mainsail's ten floats and its aft mast face, each expected to be both copied and reset.
TEST(SheetFieldsCopy, MainsailUnstoredFields) {
    using G = t_GvQuendalOD;
    const auto unstored =
        Joined(RealFields<G>({{"f_BASRoof", &G::f_BASRoof},
                              {"f_RoofHeight", &G::f_RoofHeight},
                              {"f_MastRakeDegre", &G::f_MastRakeDegre},
                              {"f_MastWidth", &G::f_MastWidth},
                              {"f_WaterlineToDeckAtMastPos", &G::f_WaterlineToDeckAtMastPos},
                              {"f_WaterlineToDeckAtStern", &G::f_WaterlineToDeckAtStern},
                              {"f_MastBend", &G::f_MastBend},
                              {"f_MastBendPos", &G::f_MastBendPos},
                              {"f_TetiereAngle", &G::f_TetiereAngle},
                              {"f_TetiereTwist", &G::f_TetiereTwist}}),
               {FaceField("f_poly3dFaceArriereMat", &G::f_poly3dFaceArriereMat)});
    // One list serves both checks: every field in it must be carried by TransfererFrom and
    // restored by raz.
    ExpectCopiedAndReset<G>(unstored, unstored);
}

// The asymmetric spinnaker's nine floats and its front mast face, each copied and reset.
TEST(SheetFieldsCopy, AsymmetricSpinnakerUnstoredFields) {
    using A = t_AsyQuendalOD;
    const auto unstored =
        Joined(RealFields<A>({{"f_MastRakeDegre", &A::f_MastRakeDegre},
                              {"f_MastWidth", &A::f_MastWidth},
                              {"f_J", &A::f_J},
                              {"f_I2", &A::f_I2},
                              {"f_J2", &A::f_J2},
                              {"f_WaterlineToDeckAtMastPos", &A::f_WaterlineToDeckAtMastPos},
                              {"f_WaterlineToDeckAtForestayPos", &A::f_WaterlineToDeckAtForestayPos},
                              {"f_WaterlineToDeckAtTackAttachment", &A::f_WaterlineToDeckAtTackAttachment},
                              {"f_RoofHeight", &A::f_RoofHeight}}),
               {FaceField("f_poly3dFaceAvantMat", &A::f_poly3dFaceAvantMat)});
    ExpectCopiedAndReset<A>(unstored, unstored);
}

// The gaff sheet lists the mainsail's floats without the head-board angles, plus its aft mast
// face.
TEST(SheetFieldsCopy, GaffUnstoredFields) {
    using G = t_GaffGenOD;
    const auto unstored =
        Joined(RealFields<G>({{"f_BASRoof", &G::f_BASRoof},
                              {"f_RoofHeight", &G::f_RoofHeight},
                              {"f_MastRakeDegre", &G::f_MastRakeDegre},
                              {"f_MastWidth", &G::f_MastWidth},
                              {"f_WaterlineToDeckAtMastPos", &G::f_WaterlineToDeckAtMastPos},
                              {"f_WaterlineToDeckAtStern", &G::f_WaterlineToDeckAtStern},
                              {"f_MastBend", &G::f_MastBend},
                              {"f_MastBendPos", &G::f_MastBendPos}}),
               {FaceField("f_poly3dFaceArriereMat", &G::f_poly3dFaceArriereMat)});
    ExpectCopiedAndReset<G>(unstored, unstored);
}

// The pole spinnaker's two head-board angles, three rig floats and its front mast face.
TEST(SheetFieldsCopy, PoleSpinnakerUnstoredFields) {
    using S = t_SpiQuendalOD;
    const auto unstored =
        Joined(RealFields<S>({{"f_TetiereAngle", &S::f_TetiereAngle},
                              {"f_TetiereTwist", &S::f_TetiereTwist},
                              {"f_MastRakeDegre", &S::f_MastRakeDegre},
                              {"f_WaterlineToDeckAtMastPos", &S::f_WaterlineToDeckAtMastPos},
                              {"f_RoofHeight", &S::f_RoofHeight}}),
               {FaceField("f_poly3dFaceAvantMat", &S::f_poly3dFaceAvantMat)});
    ExpectCopiedAndReset<S>(unstored, unstored);
}

// The symmetric spinnaker sheet never reads its node back: every field of
// its own is checked here, copied and reset.
TEST(SheetFieldsCopy, SymmetricSpinnakerEveryField) {
    using S = t_SpiGenOD;
    // The sheet's twelve floats and five other members, covering the fields of its own, since its
    // node is never read back.
    const auto fields = Joined(RealFields<S>({{"f_Spigen_distamuredrisse", &S::f_Spigen_distamuredrisse},
                                              {"f_Spigen_distpouliedrisse", &S::f_Spigen_distpouliedrisse},
                                              {"f_Spigen_distpoulieamure", &S::f_Spigen_distpoulieamure},
                                              {"f_Spigen_TetiereLongueur", &S::f_Spigen_TetiereLongueur},
                                              {"f_Spigen_TetiereAngle", &S::f_Spigen_TetiereAngle},
                                              {"f_Spigen_TetiereTwist", &S::f_Spigen_TetiereTwist},
                                              {"f_Spigen_MargeAmure", &S::f_Spigen_MargeAmure},
                                              {"f_Spigen_MargeDrisse", &S::f_Spigen_MargeDrisse},
                                              {"f_Spigen_MargeEcoute", &S::f_Spigen_MargeEcoute},
                                              {"f_S_LUFF", &S::f_S_LUFF},
                                              {"f_S_LEECH", &S::f_S_LEECH},
                                              {"f_S_FOOT", &S::f_S_FOOT}}),
                               {MemberField("f_Spigen_marqueenmagasineur", &S::f_Spigen_marqueenmagasineur),
                                MemberField("f_Spigen_model", &S::f_Spigen_model),
                                MemberField("f_Spigen_Commentaire", &S::f_Spigen_Commentaire),
                                MemberField("f_ISBOATMEASUREMENT", &S::f_ISBOATMEASUREMENT),
                                MemberField("f_ISMEASUREDSAIL", &S::f_ISMEASUREDSAIL)});
    // Every field must be both carried by TransfererFrom and restored by raz.
    ExpectCopiedAndReset<S>(fields, fields);
}
