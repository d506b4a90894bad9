// The situation's TransfererFrom copies every field, of the situation and of
// each of its sails: their field tables, each field given distinct values
// (testsupport/field_table.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "picking/situation.h"
#include "testsupport/field_table.h"

namespace {

using tv::test::Field;
using tv::test::MemberField;

// All twelve floats are compared with ==. The values are copied, not computed, so exact equality
// is what a faithful copy gives.
bool SameStripe(const t_TWVStripeData& a, const t_TWVStripeData& b) {
    return a.f_stripeHeightPercent == b.f_stripeHeightPercent && a.f_camber == b.f_camber &&
           a.f_draft == b.f_draft && a.f_twist == b.f_twist && a.f_front == b.f_front &&
           a.f_back == b.f_back && a.f_entry == b.f_entry && a.f_exit == b.f_exit && a.f_girth == b.f_girth &&
           a.f_x_luff == b.f_x_luff && a.f_y_luff == b.f_y_luff && a.f_z_luff == b.f_z_luff;
}

// n stripes whose every value differs.
void SetStripes(t_TWVStripeDataList& list, int n) {
    // Each stripe i has base 100n + 20i, and its twelve fields get base+1 to base+12. For n=2,
    // i=1: base 220, fields 221 to 232. The step of 20 keeps the stripes of one list apart.
    for (int i = 0; i < n; ++i) {
        t_TWVStripeData s;
        float v = static_cast<float>(100 * n + 20 * i);
        for (float* f : {&s.f_stripeHeightPercent, &s.f_camber, &s.f_draft, &s.f_twist, &s.f_front, &s.f_back,
                         &s.f_entry, &s.f_exit, &s.f_girth, &s.f_x_luff, &s.f_y_luff, &s.f_z_luff})
            *f = ++v;
        list.ajouter(s);
    }
}

// The counts must match before the stripes are compared one by one, in order.
bool SameStripes(const t_TWVStripeDataList& a, const t_TWVStripeDataList& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!SameStripe(*a.GetTWVStripeData(i), *b.GetTWVStripeData(i))) return false;
    return true;
}

// Each entry gives a name, a setter taking a distinguishing number n, and a comparison.
// MemberField builds these from a member pointer; the stripe list needs its own pair.
std::vector<Field<t_TWVSailData>> SailFields() {
    using S = t_TWVSailData;
    return {
        MemberField("f_SailCat", &S::f_SailCat),
        MemberField("f_SailID", &S::f_SailID),
        MemberField("f_Tack", &S::f_Tack),
        MemberField("f_Camera", &S::f_Camera),
        MemberField("f_Side", &S::f_Side),
        {"f_TWVStripeDataList", [](S& o, int n) { SetStripes(o.f_TWVStripeDataList, n); },
         [](const S& a, const S& b) { return SameStripes(a.f_TWVStripeDataList, b.f_TWVStripeDataList); }},
        MemberField("f_SagForestayFACamber_Percent", &S::f_SagForestayFACamber_Percent),
        MemberField("f_SagForestayFADraft_Percent", &S::f_SagForestayFADraft_Percent),
        MemberField("f_SagForestayLatCamber_Percent", &S::f_SagForestayLatCamber_Percent),
        MemberField("f_SagForestayLatDraft_Percent", &S::f_SagForestayLatDraft_Percent),
        MemberField("f_SagLuffFACamber_Percent", &S::f_SagLuffFACamber_Percent),
        MemberField("f_SagLuffFADraft_Percent", &S::f_SagLuffFADraft_Percent),
        MemberField("f_SagLuffLatCamber_Percent", &S::f_SagLuffLatCamber_Percent),
        MemberField("f_SagLuffLatDraft_Percent", &S::f_SagLuffLatDraft_Percent),
        MemberField("f_SagHeadPtFA_Percent", &S::f_SagHeadPtFA_Percent),
        MemberField("f_SagHeadPtFA_mm", &S::f_SagHeadPtFA_mm),
        MemberField("f_SagHeadPtLat_Percent", &S::f_SagHeadPtLat_Percent),
        MemberField("f_SagHeadPtLat_mm", &S::f_SagHeadPtLat_mm),
        MemberField("f_SagHeadAncFA_refStraightMast_mm", &S::f_SagHeadAncFA_refStraightMast_mm),
        MemberField("f_SagHeadAncLat_refStraightMast_mm", &S::f_SagHeadAncLat_refStraightMast_mm),
        MemberField("f_SagHeadAncFA_refRotatedMast_mm", &S::f_SagHeadAncFA_refRotatedMast_mm),
        MemberField("f_SagHeadAncLat_refRotatedMast_mm", &S::f_SagHeadAncLat_refRotatedMast_mm),
        MemberField("f_SagDataOk", &S::f_SagDataOk),
    };
}

// Two sails are equal when every field in the table compares equal, so adding a field to the table
// also covers it here.
bool SameSail(const t_TWVSailData& a, const t_TWVSailData& b) {
    for (const Field<t_TWVSailData>& f : SailFields())
        if (!f.same(a, b)) return false;
    return true;
}

std::vector<Field<t_TWVSituation>> SituationFields() {
    using S = t_TWVSituation;
    return {
        // Not a round value: a new situation holds the time it was made.
        {"f_CSVDateTime", [](S& o, int n) { o.f_CSVDateTime = -1000.5 - n; },
         [](const S& a, const S& b) { return a.f_CSVDateTime == b.f_CSVDateTime; }},
        MemberField("f_CSVDataNames", &S::f_CSVDataNames),
        {"f_CSVDataValues",
         [](S& o, int n) {
             // Gives n values n+0.5, n+1.5, and so on; for n=2: 2.5, 3.5.
             for (int i = 0; i < n; ++i) o.f_CSVDataValues.ajouter(static_cast<float>(n + i) + 0.5f);
         },
         [](const S& a, const S& b) { return a.f_CSVDataValues == b.f_CSVDataValues; }},
        {"f_CSVDataValuesList",
         [](S& o, int n) {
             // Inner lists of growing length: list i holds the i+1 values 10n to 10n+i. For n=2:
             // {20} and {20, 21}.
             for (int i = 0; i < n; ++i) {
                 auto values = std::make_unique<t_liste_reels>();
                 for (int k = 0; k <= i; ++k) values->ajouter(static_cast<float>(10 * n + k));
                 o.f_CSVDataValuesList.ajouter(std::move(values));
             }
         },
         [](const S& a, const S& b) {
             // Counts first, then each inner list with its own ==.
             if (a.f_CSVDataValuesList.Count() != b.f_CSVDataValuesList.Count()) return false;
             for (int i = 0; i < a.f_CSVDataValuesList.Count(); ++i)
                 if (!(a.f_CSVDataValuesList.get_liste_reels(i) == b.f_CSVDataValuesList.get_liste_reels(i)))
                     return false;
             return true;
         }},
        MemberField("f_CSVDataStringValues", &S::f_CSVDataStringValues),
        {"f_CSVDataTypes",
         [](S& o, int n) {
             // Entries alternate between kSituationEntrySeries and n; for n=3: series, 3, series.
             for (int i = 0; i < n; ++i) o.f_CSVDataTypes.ajouter(i % 2 == 0 ? kSituationEntrySeries : n);
         },
         [](const S& a, const S& b) { return a.f_CSVDataTypes == b.f_CSVDataTypes; }},
        MemberField("f_Comment", &S::f_Comment),
        {"f_TWVSailDataList",
         [](S& o, int n) {
             // Each sail is filled from the sail table with n+i, so sails in one list differ and a
             // copy that mixes them up fails.
             for (int i = 0; i < n; ++i) {
                 t_TWVSailData sail;
                 for (const Field<t_TWVSailData>& f : SailFields()) f.set(sail, n + i);
                 o.f_TWVSailDataList.ajouter(sail);
             }
         },
         [](const S& a, const S& b) {
             // Sails are compared pairwise in order with the sail table's comparisons.
             if (a.f_TWVSailDataList.Count() != b.f_TWVSailDataList.Count()) return false;
             for (int i = 0; i < a.f_TWVSailDataList.Count(); ++i)
                 if (!SameSail(*a.f_TWVSailDataList.GetTWVSailData(i),
                               *b.f_TWVSailDataList.GetTWVSailData(i)))
                     return false;
             return true;
         }},
    };
}

// The fields by type, in order: a field added to either class changes its
// size; add it to the class's table (and to TransfererFrom) and here.
struct SailLayout {
    // These are the field types in declaration order. sizeof matches only while the class gains no
    // field that changes its size.
    std::string sailCat, sailID, tack, camera, side;
    t_TWVStripeDataList stripes;
    // 16 entries, one for each Sag… member of the sail table from the forestay camber to the
    // rotated-mast lateral value.
    float sags[16];
    bool sagDataOk;
};
struct SituationLayout {
    tv::DateTime csvDateTime;
    std::vector<std::string> csvDataNames;
    t_liste_reels csvDataValues;
    t_liste_liste_reels csvDataValuesList;
    std::vector<std::string> csvDataStringValues;
    t_liste_indice csvDataTypes;
    std::string comment;
    t_TWVSailDataList sails;
};

}  // namespace

TEST(SituationCopy, SailTransfererFromCopiesEveryField) {
    // A field added without a table entry usually changes the size, and this check names the class
    // whose table needs the entry.
    EXPECT_EQ(sizeof(t_TWVSailData), sizeof(SailLayout))
        << "a field of t_TWVSailData is missing from its table";
    // The helper gets the table, a way to make a fresh sail, and the copy under test, which is
    // TransfererFrom.
    tv::test::ExpectCopyCarriesEveryField<t_TWVSailData>(
        SailFields(), [] { return std::make_unique<t_TWVSailData>(); },
        [](t_TWVSailData& destination, const t_TWVSailData& source) { destination.TransfererFrom(source); });
}

TEST(SituationCopy, SituationTransfererFromCopiesEveryField) {
    // The same size guard as for the sail, against SituationLayout.
    EXPECT_EQ(sizeof(t_TWVSituation), sizeof(SituationLayout))
        << "a field of t_TWVSituation is missing from its table";
    tv::test::ExpectCopyCarriesEveryField<t_TWVSituation>(
        SituationFields(), [] { return std::make_unique<t_TWVSituation>(); },
        [](t_TWVSituation& destination, const t_TWVSituation& source) {
            // The copy under test; the situation's table already reaches into its sails and their
            // stripes.
            destination.TransfererFrom(source);
        });
}
