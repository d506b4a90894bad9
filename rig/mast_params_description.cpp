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

enum class Lecture { Entier, Reel, Double, Booleen, Texte };

struct Valeur {
    std::int32_t entier = 0;
    double reel = 0.0;
    bool booleen = false;
    std::string texte;
};

// Values written once per section-property record: a run of consecutive
// entries with the same group number is read record after record.
enum Groupe : int { Unique = 0, Inerties = 1, Rigidites = 2, Centroides = 3, Epaisseurs = 4 };

struct Entree {
    Lecture lecture;
    double defaut;
    Groupe groupe;
    // Stores the value; p_record is the record index in a group, else -1.
    void (*ranger)(t_pMat& p_mat, int p_record, const Valeur& p_valeur);
    // A default taken from values read earlier on the same line (null: the
    // fixed default).
    double (*defautLu)(const t_pMat& p_mat) = nullptr;
};

// A section-property record with every field 0, as the description creates them.
constexpr t_sectionProperties k_recordVide{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,         0.0, 0.0,
                                           0.0,  0.0,  0.0f, 0.0f, 0.0f, {0.0f, 0.0f}, 0.0f};

template <class F>
void ModifierRecord(t_pMat& p_mat, int p_record, F p_modif) {
    if (p_record < 0 || p_record >= p_mat.f_sectionsProperties.Count()) return;
    t_sectionProperties p = p_mat.f_sectionsProperties.get_element(p_record);
    p_modif(p);
    p_mat.f_sectionsProperties.set_element(p_record, p);
}

float F(const Valeur& v) {
    return static_cast<float>(v.reel);
}
std::string Reference(const Valeur& v) {
    return tv::TrimBlanks(tv::UpperAscii(v.texte));
}

// A record count beyond any real tube (keeps a damaged line from asking for
// millions of records).
constexpr std::int32_t k_maxRecords = 10000;

#define CHAMP(expr) [](t_pMat& m, int, const Valeur& v) { expr; }
#define RECORD(expr) \
    [](t_pMat& m, int r, const Valeur& v) { ModifierRecord(m, r, [&](t_sectionProperties& p) { expr; }); }

const Entree k_entrees[] = {
    {Lecture::Entier, 0, Unique, CHAMP(m.f_SpecificLowerConnection = v.entier == 1)},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_LowerConnection[0] = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_LowerConnection[1] = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_LowerConnection[2] = F(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_SpecificUpperConnection = v.entier == 1)},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_UpperConnection[0] = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_UpperConnection[1] = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_UpperConnection[2] = F(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureRotationMode = v.entier)},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureDeformationMode = v.entier)},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureTrackMode = v.entier)},
    {Lecture::Reel, 1, Unique, CHAMP(m.f_StructureYoungCoeff = F(v))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_SpecificLowerConnectionRef = Reference(v))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_SpecificUpperConnectionRef = Reference(v))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_RefPt1 = Reference(v))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_RefInternePt1 = Reference(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.Set_ExcludedFromTrimmingPreProcess(v.entier == 1))},
    // The record count: the records are created empty here.
    {Lecture::Entier, 0, Unique,
     [](t_pMat& m, int, const Valeur& v) {
         m.f_sectionsProperties.vider();
         const std::int32_t n = std::min(v.entier, k_maxRecords);
         for (std::int32_t i = 0; i < n; ++i) m.f_sectionsProperties.ajouter(k_recordVide);
     }},
    {Lecture::Reel, 0, Inerties, RECORD(p.Sec_Height = F(v))},
    {Lecture::Reel, 0, Inerties, RECORD(p.Sec_Area = static_cast<float>(v.reel / 1e6))},
    {Lecture::Reel, 0, Inerties, RECORD(p.Sec_I1 = static_cast<float>(v.reel / 1e6))},
    {Lecture::Reel, 0, Inerties, RECORD(p.Sec_I2 = static_cast<float>(v.reel / 1e6))},
    {Lecture::Reel, 0, Inerties, RECORD(p.Sec_I12 = static_cast<float>(v.reel / 1e6))},
    {Lecture::Reel, 0, Inerties, RECORD(p.Sec_J = static_cast<float>(v.reel / 1e6))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureYoungModulusGPa = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureShearModulusGPa = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructurePoissonRatio = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureMassDensity = F(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_typeInfoSectionProperties = v.entier)},
    {Lecture::Double, 0, Rigidites, RECORD(p.Sec_ES = v.reel)},
    {Lecture::Double, 0, Rigidites, RECORD(p.Sec_EIy = v.reel)},
    {Lecture::Double, 0, Rigidites, RECORD(p.Sec_EIz = v.reel)},
    {Lecture::Double, 0, Rigidites, RECORD(p.Sec_GJ = v.reel)},
    {Lecture::Reel, 0, Rigidites, RECORD(p.Sec_ML = F(v))},
    {Lecture::Reel, 0.5, Rigidites, RECORD(p.Sec_kCisy = F(v))},
    {Lecture::Reel, 0.5, Rigidites, RECORD(p.Sec_kCisz = F(v))},
    {Lecture::Booleen, 0, Unique, CHAMP(m.f_UseRefOrientation = v.booleen)},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_typeCourbeCintre = v.entier)},
    {Lecture::Entier, 50, Unique, CHAMP(m.f_StructureSubElemsNumber = v.entier)},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureIntegratedMastJackSystem = v.entier)},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureMastJackSystemLoadingN = F(v))},
    {Lecture::Entier, -1, Unique, CHAMP(m.f_StructureAeroMode = v.entier)},
    {Lecture::Reel, 1e10, Centroides, RECORD(p.Sec_BarySection[0] = F(v))},
    {Lecture::Reel, 1e10, Centroides, RECORD(p.Sec_BarySection[1] = F(v))},
    {Lecture::Reel, 1, Unique, CHAMP(m.f_StructureFluidMeshWidthFactor = F(v))},
    {Lecture::Booleen, 0, Unique, CHAMP(m.f_StructureMergeVOI = v.booleen)},
    {Lecture::Reel, 2, Unique, CHAMP(m.f_StructureFluidMeshYoungModulus = F(v))},
    // 21 here, although a new record starts at 2: older lines meant 21.
    {Lecture::Entier, 21, Unique, CHAMP(m.f_StructurePlanarMeshForAeroLoadHorizontalDefinition = v.entier)},
    {Lecture::Entier, 19, Unique, CHAMP(m.f_StructureNbPtsToDescribeHalfSection = v.entier)},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureAttachmentRotationStiffnessCoeff = F(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_SectionDiscretizationMethod = v.entier)},
    {Lecture::Reel, 1, Unique, CHAMP(m.f_StructureFluidMeshChordRatio = F(v))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_IQ_System = v.texte)},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_IQ_BeamReleaseStart = v.texte)},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_IQ_BeamReleaseEnd = v.texte)},
    {Lecture::Entier, -1, Unique, CHAMP(m.f_StructureTrackCustomGenID = v.entier)},
    {Lecture::Reel, 1.5, Unique, CHAMP(m.f_StructureSailLinkMeshStretchCoef = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureCalculateDragCd0 = F(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureTranslationMode = v.entier)},
    {Lecture::Reel, -1, Epaisseurs, RECORD(p.Sec_Thickness = F(v))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_Structure_MaterialRef = tv::TrimBlanks(v.texte))},
    {Lecture::Texte, 0, Unique, CHAMP(m.f_Structure_Material_Description = tv::TrimBlanks(v.texte))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_Structure_Material_E = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_Structure_Material_G = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_Structure_Material_nu = F(v))},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_Structure_Material_Density = F(v))},
    {Lecture::Entier, 5, Unique, CHAMP(m.f_StructureCalculateDragNGauss = v.entier)},
    {Lecture::Booleen, 0, Unique, CHAMP(m.f_StructureUseConstantSectionBeamElements = v.booleen)},
    {Lecture::Booleen, 0, Unique, CHAMP(m.f_StructureForceBeamDivisionAtUserDefinedSections = v.booleen)},
    {Lecture::Entier, -1, Unique, CHAMP(m.f_StructureEFBeamModel = v.entier)},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureFluidMeshAftFaceWakeMode = v.entier)},
    {Lecture::Reel, 0, Unique, CHAMP(m.f_StructureAttachmentTranslationStiffnessCoeff = F(v))},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureBendMeasurementCurve = v.entier),
     [](const t_pMat& m) { return double(m.f_StructureTrackMode); }},
    {Lecture::Entier, 0, Unique, CHAMP(m.f_StructureBendMeasurementCurveCustomGenID = v.entier),
     [](const t_pMat& m) { return double(m.f_StructureTrackCustomGenID); }},
};
constexpr std::size_t k_nbEntrees = std::size(k_entrees);

#undef CHAMP
#undef RECORD

Valeur LireValeur(std::string& p_ligne, const Entree& p_entree, double p_defaut) {
    Valeur v;
    switch (p_entree.lecture) {
        case Lecture::Entier:
            v.entier = lire_entier_ligne(p_ligne, true, static_cast<std::int32_t>(p_defaut), true);
            break;
        case Lecture::Reel:
            v.reel = lire_single_ligne(p_ligne, true, true, static_cast<float>(p_defaut));
            break;
        case Lecture::Double:
            v.reel = lire_double_ligne(p_ligne, true, true, p_defaut);
            break;
        case Lecture::Booleen:
            v.booleen = lire_booleen_ligne(p_ligne, p_defaut != 0.0, true);
            break;
        case Lecture::Texte:
            v.texte = lire_valeur_parenthesee_ligne(p_ligne);
            break;
    }
    return v;
}

}  // namespace

void t_pMat::DES_InitFromLigneDescription(std::string& p_ligne) {
    std::size_t i = 0;
    while (i < k_nbEntrees) {
        const Entree& e = k_entrees[i];
        if (e.groupe == Unique) {
            const double defaut = e.defautLu ? e.defautLu(*this) : e.defaut;
            e.ranger(*this, -1, LireValeur(p_ligne, e, defaut));
            ++i;
            continue;
        }
        // A group: its entries are read for record 0, then record 1, ...
        std::size_t fin = i;
        while (fin < k_nbEntrees && k_entrees[fin].groupe == e.groupe) ++fin;
        for (std::int32_t r = 0; r < f_sectionsProperties.Count(); ++r)
            for (std::size_t j = i; j < fin; ++j)
                k_entrees[j].ranger(*this, r, LireValeur(p_ligne, k_entrees[j], k_entrees[j].defaut));
        i = fin;
    }
}
