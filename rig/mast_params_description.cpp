// The tube's description line: 58 positional values (plus the per-record
// groups of the section properties) read through one table. The line grew by
// appending, so values missing at the end of an older line take the defaults
// of the table, not the constructor's.

#include <algorithm>
#include <iterator>
#include <string>

#include "foundation/line_tokens.h"
#include "foundation/text_helpers.h"
#include "rig/mast_params.h"

namespace {

// Picks the reader ReadValue calls for an entry. Double is kept for the stiffness values, which
// are stored as double; Real goes through the single-precision reader even though it lands in a
// double.
enum class Reading { Integer, Real, Double, Boolean, Text };

// Only the member that matches the entry's Reading is filled: Real and Double both use real, and
// the rest keep their zero or empty defaults.
struct Value {
    std::int32_t integer = 0;
    double real = 0.0;
    bool boolean = false;
    std::string text;
};

// Values written once per section-property record: a run of consecutive
// entries with the same group number is read record after record.
enum Group : int { Single = 0, Inertias = 1, Stiffnesses = 2, Centroids = 3, Thicknesses = 4 };

// One positional value of the description line. An entry's place in k_entries is its place on the
// line, and groupe tells whether it is read once or once per section-property record.
struct Entry {
    Reading reading;
    double defaultValue;
    Group groupe;
    // Stores the value; p_record is the record index in a group, else -1.
    void (*store)(t_pMat& p_mat, int p_record, const Value& p_valeur);
    // A default taken from values read earlier on the same line (null: the
    // fixed default).
    double (*defaultFromLine)(const t_pMat& p_mat) = nullptr;
};

// A section-property record with every field 0, as the description creates them.
constexpr t_sectionProperties k_emptyRecord{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,         0.0, 0.0,
                                            0.0,  0.0,  0.0f, 0.0f, 0.0f, {0.0f, 0.0f}, 0.0f};

// Works on a local copy of the record and writes it back with set_element. A record index outside
// the list is skipped, so a group entry never creates records.
template <class F>
void ModifyRecord(t_pMat& p_mat, int p_record, F p_modif) {
    if (p_record < 0 || p_record >= p_mat.f_sectionsProperties.Count()) return;
    t_sectionProperties p = p_mat.f_sectionsProperties.get_element(p_record);
    p_modif(p);
    p_mat.f_sectionsProperties.set_element(p_record, p);
}

// Narrows the read value to the float fields of the parameter record. Real values were already
// read in single precision, so this loses nothing further.
float F(const Value& v) {
    return static_cast<float>(v.real);
}
// Connection and point references are stored upper-cased and trimmed. The IQ texts and material
// texts below skip the upper-casing, and the IQ texts also keep their blanks.
std::string Reference(const Value& v) {
    return tv::TrimBlanks(tv::UpperAscii(v.text));
}

// A record count beyond any real tube (keeps a damaged line from asking for
// millions of records).
constexpr std::int32_t k_maxRecords = 10000;

// FIELD ignores the record index. RECORD routes the store through ModifyRecord, so an entry of a
// group only touches a record the count entry has already created.
#define FIELD(expr) [](t_pMat& m, int, const Value& v) { expr; }
#define RECORD(expr) \
    [](t_pMat& m, int r, const Value& v) { ModifyRecord(m, r, [&](t_sectionProperties& p) { expr; }); }

// The order of this table is the order of the line. Inserting an entry shifts every later value of
// lines already written. A value added at the end reads as its default on older lines that stop
// before it.
const Entry k_entries[] = {
    {Reading::Integer, 0, Single, FIELD(m.f_SpecificLowerConnection = v.integer == 1)},
    {Reading::Real, 0, Single, FIELD(m.f_LowerConnection[0] = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_LowerConnection[1] = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_LowerConnection[2] = F(v))},
    {Reading::Integer, 0, Single, FIELD(m.f_SpecificUpperConnection = v.integer == 1)},
    {Reading::Real, 0, Single, FIELD(m.f_UpperConnection[0] = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_UpperConnection[1] = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_UpperConnection[2] = F(v))},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureRotationMode = v.integer)},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureDeformationMode = v.integer)},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureTrackMode = v.integer)},
    {Reading::Real, 1, Single, FIELD(m.f_StructureYoungCoeff = F(v))},
    {Reading::Text, 0, Single, FIELD(m.f_SpecificLowerConnectionRef = Reference(v))},
    {Reading::Text, 0, Single, FIELD(m.f_SpecificUpperConnectionRef = Reference(v))},
    {Reading::Text, 0, Single, FIELD(m.f_RefPt1 = Reference(v))},
    {Reading::Text, 0, Single, FIELD(m.f_RefInternePt1 = Reference(v))},
    {Reading::Integer, 0, Single, FIELD(m.Set_ExcludedFromTrimmingPreProcess(v.integer == 1))},
    // The record count: the records are created empty here.
    {Reading::Integer, 0, Single,
     [](t_pMat& m, int, const Value& v) {
         // The list is emptied first, so reading a second description line does not add to the
         // records of the first.
         m.f_sectionsProperties.vider();
         // The count is capped: a count of 50000 gives 10000 records. A zero or negative count
         // gives none, and then every group below reads nothing from the line.
         const std::int32_t n = std::min(v.integer, k_maxRecords);
         // Every record starts as all zeros. The group defaults (0.5 for the shear coefficients,
         // 1e10 for centroids, -1 for thickness) only apply to values the line does not supply.
         for (std::int32_t i = 0; i < n; ++i) m.f_sectionsProperties.ajouter(k_emptyRecord);
     }},
    {Reading::Real, 0, Inertias, RECORD(p.Sec_Height = F(v))},
    {Reading::Real, 0, Inertias, RECORD(p.Sec_Area = static_cast<float>(v.real / 1e6))},
    {Reading::Real, 0, Inertias, RECORD(p.Sec_I1 = static_cast<float>(v.real / 1e6))},
    {Reading::Real, 0, Inertias, RECORD(p.Sec_I2 = static_cast<float>(v.real / 1e6))},
    {Reading::Real, 0, Inertias, RECORD(p.Sec_I12 = static_cast<float>(v.real / 1e6))},
    {Reading::Real, 0, Inertias, RECORD(p.Sec_J = static_cast<float>(v.real / 1e6))},
    {Reading::Real, 0, Single, FIELD(m.f_StructureYoungModulusGPa = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_StructureShearModulusGPa = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_StructurePoissonRatio = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_StructureMassDensity = F(v))},
    {Reading::Integer, 0, Single, FIELD(m.f_typeInfoSectionProperties = v.integer)},
    {Reading::Double, 0, Stiffnesses, RECORD(p.Sec_ES = v.real)},
    {Reading::Double, 0, Stiffnesses, RECORD(p.Sec_EIy = v.real)},
    {Reading::Double, 0, Stiffnesses, RECORD(p.Sec_EIz = v.real)},
    {Reading::Double, 0, Stiffnesses, RECORD(p.Sec_GJ = v.real)},
    {Reading::Real, 0, Stiffnesses, RECORD(p.Sec_ML = F(v))},
    {Reading::Real, 0.5, Stiffnesses, RECORD(p.Sec_kCisy = F(v))},
    {Reading::Real, 0.5, Stiffnesses, RECORD(p.Sec_kCisz = F(v))},
    {Reading::Boolean, 0, Single, FIELD(m.f_UseRefOrientation = v.boolean)},
    {Reading::Integer, 0, Single, FIELD(m.f_typeCourbeCintre = v.integer)},
    {Reading::Integer, 50, Single, FIELD(m.f_StructureSubElemsNumber = v.integer)},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureIntegratedMastJackSystem = v.integer)},
    {Reading::Real, 0, Single, FIELD(m.f_StructureMastJackSystemLoadingN = F(v))},
    {Reading::Integer, -1, Single, FIELD(m.f_StructureAeroMode = v.integer)},
    {Reading::Real, 1e10, Centroids, RECORD(p.Sec_BarySection[0] = F(v))},
    {Reading::Real, 1e10, Centroids, RECORD(p.Sec_BarySection[1] = F(v))},
    {Reading::Real, 1, Single, FIELD(m.f_StructureFluidMeshWidthFactor = F(v))},
    {Reading::Boolean, 0, Single, FIELD(m.f_StructureMergeVOI = v.boolean)},
    {Reading::Real, 2, Single, FIELD(m.f_StructureFluidMeshYoungModulus = F(v))},
    // 21 here, although a new record starts at 2: older lines meant 21.
    {Reading::Integer, 21, Single, FIELD(m.f_StructurePlanarMeshForAeroLoadHorizontalDefinition = v.integer)},
    {Reading::Integer, 19, Single, FIELD(m.f_StructureNbPtsToDescribeHalfSection = v.integer)},
    {Reading::Real, 0, Single, FIELD(m.f_StructureAttachmentRotationStiffnessCoeff = F(v))},
    {Reading::Integer, 0, Single, FIELD(m.f_SectionDiscretizationMethod = v.integer)},
    {Reading::Real, 1, Single, FIELD(m.f_StructureFluidMeshChordRatio = F(v))},
    {Reading::Text, 0, Single, FIELD(m.f_IQ_System = v.text)},
    {Reading::Text, 0, Single, FIELD(m.f_IQ_BeamReleaseStart = v.text)},
    {Reading::Text, 0, Single, FIELD(m.f_IQ_BeamReleaseEnd = v.text)},
    {Reading::Integer, -1, Single, FIELD(m.f_StructureTrackCustomGenID = v.integer)},
    {Reading::Real, 1.5, Single, FIELD(m.f_StructureSailLinkMeshStretchCoef = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_StructureCalculateDragCd0 = F(v))},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureTranslationMode = v.integer)},
    {Reading::Real, -1, Thicknesses, RECORD(p.Sec_Thickness = F(v))},
    {Reading::Text, 0, Single, FIELD(m.f_Structure_MaterialRef = tv::TrimBlanks(v.text))},
    {Reading::Text, 0, Single, FIELD(m.f_Structure_Material_Description = tv::TrimBlanks(v.text))},
    {Reading::Real, 0, Single, FIELD(m.f_Structure_Material_E = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_Structure_Material_G = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_Structure_Material_nu = F(v))},
    {Reading::Real, 0, Single, FIELD(m.f_Structure_Material_Density = F(v))},
    {Reading::Integer, 5, Single, FIELD(m.f_StructureCalculateDragNGauss = v.integer)},
    {Reading::Boolean, 0, Single, FIELD(m.f_StructureUseConstantSectionBeamElements = v.boolean)},
    {Reading::Boolean, 0, Single, FIELD(m.f_StructureForceBeamDivisionAtUserDefinedSections = v.boolean)},
    {Reading::Integer, -1, Single, FIELD(m.f_StructureEFBeamModel = v.integer)},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureFluidMeshAftFaceWakeMode = v.integer)},
    {Reading::Real, 0, Single, FIELD(m.f_StructureAttachmentTranslationStiffnessCoeff = F(v))},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureBendMeasurementCurve = v.integer),
     [](const t_pMat& m) { return double(m.f_StructureTrackMode); }},
    {Reading::Integer, 0, Single, FIELD(m.f_StructureBendMeasurementCurveCustomGenID = v.integer),
     [](const t_pMat& m) { return double(m.f_StructureTrackCustomGenID); }},
};
// The table size drives the walk in DES_InitFromLigneDescription, so a new entry needs nothing
// else to be read.
constexpr std::size_t k_entryCount = std::size(k_entries);

#undef FIELD
#undef RECORD

// The default is passed separately from the entry because the caller may replace it with a value
// taken from the same line. Text entries ignore any default.
Value ReadValue(std::string& p_ligne, const Entry& p_entry, double p_default) {
    Value v;
    switch (p_entry.reading) {
        case Reading::Integer:
            v.integer = lire_entier_ligne(p_ligne, true, static_cast<std::int32_t>(p_default), true);
            break;
        case Reading::Real:
            v.real = lire_single_ligne(p_ligne, true, true, static_cast<float>(p_default));
            break;
        case Reading::Double:
            v.real = lire_double_ligne(p_ligne, true, true, p_default);
            break;
        case Reading::Boolean:
            v.boolean = lire_booleen_ligne(p_ligne, p_default != 0.0, true);
            break;
        case Reading::Text:
            v.text = lire_valeur_parenthesee_ligne(p_ligne);
            break;
    }
    return v;
}

}  // namespace

// Reads the table from start to end, consuming the line value by value. The count entry comes
// before every group, so each group reads exactly Count() records. With 2 records, the six
// Inertias entries take twelve values: Height, Area, I1, I2, I12 and J for record 0, then the same
// six for record 1.
void t_pMat::DES_InitFromLigneDescription(std::string& p_ligne) {
    std::size_t i = 0;
    while (i < k_entryCount) {
        const Entry& e = k_entries[i];
        if (e.groupe == Single) {
            // Only the two bend-measurement entries use defaultFromLine. When an older line stops
            // before them, they copy the track mode and track custom ID already read earlier on
            // this line. Those source entries must therefore stay ahead of them in the table.
            const double defaultValue = e.defaultFromLine ? e.defaultFromLine(*this) : e.defaultValue;
            e.store(*this, -1, ReadValue(p_ligne, e, defaultValue));
            ++i;
            continue;
        }
        // A group: its entries are read for record 0, then record 1, ...
        std::size_t groupEnd = i;
        while (groupEnd < k_entryCount && k_entries[groupEnd].groupe == e.groupe) ++groupEnd;
        // A group's run ends at the first entry with another group number. The same number placed
        // in two separate runs would be read as two separate passes over the records. Entries
        // inside a group always take their fixed default; defaultFromLine is not consulted.
        for (std::int32_t r = 0; r < f_sectionsProperties.Count(); ++r)
            for (std::size_t j = i; j < groupEnd; ++j)
                k_entries[j].store(*this, r, ReadValue(p_ligne, k_entries[j], k_entries[j].defaultValue));
        // Continues with the entry right after the run, so each entry of a group is visited
        // through its run only once.
        i = groupEnd;
    }
}
