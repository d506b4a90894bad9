#pragma once
// The entity tree of a structural model (mast, rig and sails prepared for an
// outside solver) and its entities: nodes, links, beams and sections,
// cables and cable properties, rails, cloths, membrane elements, sails.
// The tree owns every entity once; the link fields between entities are
// plain references into the same tree. Copying a whole tree (CopyTree)
// remaps every such reference to the copied entity, so a copy points only
// into itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/liste_vect2.h"
#include "foundation/text_streams.h"
#include "foundation/value_types.h"
#include "rig/model_types.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"

class t_CST_PTS;
class t_CST_PTD;
class t_CST_PRL;
class t_CST_TIS;
class t_CST_VOI;
class t_CST_TFL;
class t_CST_LSN;
class t_CST_T3L;
class t_CST_IQRigidBody;
class t_liste_polygone_3d;
class t_SuiviModelFile;

// Old entity -> its copy, used when a whole tree is copied.
using t_remapCST = std::unordered_map<const t_element3D*, t_element3D*>;

// Common interface of the structural entities: their origin and the
// reference remapping of a tree copy.
class t_CST_Entity {
public:
    virtual ~t_CST_Entity() = default;
    // Replaces every reference to an entity by its copy (references outside
    // the map stay as they are).
    virtual void RemapReferences(const t_remapCST& p_map) { (void)p_map; }
};

// The part every structural entity class shares: its base and the
// entity interface, and its copy, which clones the class with all its
// fields (the implicit copy constructor; single references are shared).
template <class Base>
class t_CST_Base : public Base, public t_CST_Entity {
protected:
    t_CST_Base() = default;
    t_CST_Base(const t_CST_Base&) = default;
};

template <class Derived, class Base = t_CST_Base<t_element3D>>
class t_CST_Copyable : public Base {
public:
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    t_CST_Copyable() = default;
    t_CST_Copyable(const t_CST_Copyable&) = default;
};

// An object owned by an entity, copied with it (each copy owns its own).
template <class T>
class OwnedCopy {
public:
    OwnedCopy() = default;
    explicit OwnedCopy(std::unique_ptr<T> p_item) : f_object(std::move(p_item)) {}
    OwnedCopy(const OwnedCopy& p_autre)
        : f_object(p_autre.f_object ? CopyOwned(*p_autre.f_object) : nullptr) {}
    OwnedCopy& operator=(const OwnedCopy& p_autre) {
        if (this != &p_autre) f_object = p_autre.f_object ? CopyOwned(*p_autre.f_object) : nullptr;
        return *this;
    }
    OwnedCopy(OwnedCopy&&) noexcept = default;
    OwnedCopy& operator=(OwnedCopy&&) noexcept = default;
    OwnedCopy& operator=(std::unique_ptr<T> p_item) {
        f_object = std::move(p_item);
        return *this;
    }
    T* get() const { return f_object.get(); }
    T* operator->() const { return f_object.get(); }
    T& operator*() const { return *f_object; }
    explicit operator bool() const { return f_object != nullptr; }
    void reset() { f_object.reset(); }
    friend bool operator==(const OwnedCopy& p_a, std::nullptr_t) { return p_a.f_object == nullptr; }

private:
    std::unique_ptr<T> f_object;
};

template <class T>
std::unique_ptr<T> CopyOwned(const T& p_item) {
    return std::make_unique<T>(p_item);
}
class t_CST_listeObject;
class t_listeFibreDansTriangle;
// A working list: a new list of the same references.
std::unique_ptr<t_CST_listeObject> CopyOwned(const t_CST_listeObject& p_liste);
std::unique_ptr<t_listeFibreDansTriangle> CopyOwned(const t_listeFibreDansTriangle& p_liste);

// Replaces one reference through the map.
template <class T>
void RemapRef(T*& p_ref, const t_remapCST& p_map) {
    if (p_ref == nullptr) return;
    auto it = p_map.find(p_ref);
    if (it != p_map.end()) p_ref = static_cast<T*>(it->second);
}

// ---------------------------------------------------------------------------
// Nodes

class t_CST_BlocageRotPoint_IQ : public t_CST_Copyable<t_CST_BlocageRotPoint_IQ, t_element3D> {
public:
    std::string_view ClassName() const override { return "t_CST_BlocageRotPoint_IQ"; }
    t_vect3 AxeLocalX{1, 0, 0};
    t_vect3 AxeLocalY{0, 1, 0};
    t_vect3 AxeLocalZ{0, 0, 1};
    bool BlocageAxeLocalX = true;
    bool BlocageAxeLocalY = true;
    bool BlocageAxeLocalZ = true;
};

class t_CST_PT : public t_CST_Base<t_3dFilaire> {
public:
    t_CST_PT() = default;
    std::string_view ClassName() const override { return "t_CST_PT"; }
    // The names, each followed by a line break.
    const std::string& identificateur() const override;
    // A single name bare; several each between double quotes, separated by a space.
    std::string GetNomCSTMerged() const;
    void SetNomCST(const std::string& p_nomCST);
    // Appends the name unless already present (without regard to case).
    void AddNomCST(const std::string& p_nomCST);
    void AddNomsCST(const t_liste_lignes& p_nomsCST);

    std::string source;
    t_liste_lignes nomsCST;
    t_vect4 QuatPTSEF{1, 0, 0, 0};
    bool UseQuatPTSEF = false;
    std::int32_t indice = -1;
    std::int32_t indiceNastran = 0;
    std::int32_t typePointTW = 99;
    std::int32_t typePointTWAero = 99;
    std::int32_t iSailSystem = -1;

protected:
    t_CST_PT(const t_CST_PT& p_elt) = default;

private:
    mutable std::string f_identCache;
};

class t_CST_PTS : public t_CST_Copyable<t_CST_PTS, t_CST_PT> {
public:
    std::string_view ClassName() const override { return "t_CST_PTS"; }
    void CalculerMaillage() override;
    void RemapReferences(const t_remapCST& p_map) override;

    t_vect3 Pos{0, 0, 0};
    t_NaturePTS Nature = NPTS_Pos;
    std::int32_t Liberte = 1;
    std::string LiberteCustom;
    float Masse = 0.0f;
    t_CST_PTS* lienPAssoc = nullptr;
    t_CST_PTS* lienPTSPosAssoc = nullptr;
    OwnedCopy<t_CST_BlocageRotPoint_IQ> blocageRotPoint_IQ;
    t_element3D* IQV2_linkedWithNode = nullptr;
};

class t_CST_PTD : public t_CST_Copyable<t_CST_PTD, t_CST_PT> {
public:
    std::string_view ClassName() const override { return "t_CST_PTD"; }
    void CalculerMaillage() override;
    void RemapReferences(const t_remapCST& p_map) override;

    t_vect3 GetPos() const { return f_Pos; }
    // With p_adjustWithRefQuat and a reference orientation found, stores the
    // offset turned back into the reference frame.
    void SetPos(const t_vect3& p_pos, bool p_adjustWithRefQuat);
    std::int32_t GetIndiceLienP() const;
    std::int32_t GetIndiceIQ_lienP2_ForRigidLinkNodeToBeam() const;
    // Point types from the first name holding " - AEROPT_" ("_TYPE<n>").
    void GetTypePointFromNomCST();
    // Collapses the reference chain through dependent nodes sharing this
    // node's rotation node (not for the solver IQ).
    void CheckLiensPTDRecurse(t_modelType p_modelType);

    t_vect3 f_Pos{0, 0, 0};
    t_vect3 PosAbsolueDebug{0, 0, 0};
    std::int32_t indiceRigidLink = -1;
    std::int32_t indiceRigidCrane = -1;
    t_element3D* lienP = nullptr;
    t_CST_PTS* lienPr = nullptr;
    std::int32_t nbDegresLiberteRotation = 0;
    t_vect3 freeAxe1{0, 0, 0};
    t_vect3 freeAxe2{0, 0, 0};
    float penalizationBlocageRotation = 1e6f;
    t_IQ_PTD_Mode IQ_PTD_Mode = IQPTDMode_RigidCrane;
    t_element3D* IQ_lienP2_ForRigidLinkNodeToBeam = nullptr;
    OwnedCopy<t_CST_BlocageRotPoint_IQ> blocageRotPoint_IQ;
    bool inversePt_IQ = false;
};

// Longest reference chain followed before giving up (a cycle stops earlier).
inline constexpr int k_maxCSTChainDepth = 10000;

// Quaternion (w, x, y, z) of a rotation node's vector part; w is
// sqrt(max(0, 1 - |v|^2)) so rounding never gives NaN.
t_vect4 QuaternionFromCSTVector(const t_vect3& p_v);
t_vect3 GetPosAbsoluePointCST(const t_element3D* p_node);
t_vect4 GetQuaternionPointCST(const t_element3D* p_node, bool& pv_found);
t_vect4 GetQuaternionReferencePTD(const t_CST_PTD* p_node, bool& pv_found);
t_CST_PT* GetPTSRacine(t_element3D* p_node);
std::int32_t GetTypePointTWAero(const t_element3D* p_node);
std::string GetNomCSTMergedPoint(const t_element3D* p_node);
void DefinirBlocageRotationPoint(t_element3D* p_node, const t_vect3& p_X, const t_vect3& p_Y,
                                 const t_vect3& p_Z, bool p_bX, bool p_bY, bool p_bZ);

// ---------------------------------------------------------------------------
// Links, beams, cables

class t_CST_NUL : public t_CST_Copyable<t_CST_NUL> {
public:
    std::string_view ClassName() const override { return "t_CST_NUL"; }
    std::string source, nomCST;
};

class t_CST_LSN : public t_CST_Copyable<t_CST_LSN> {
public:
    std::string_view ClassName() const override { return "t_CST_LSN"; }
    void RemapReferences(const t_remapCST& p_map) override;
    void SavePropToString(std::string& p_string) const;
    void LoadPropFromString(const std::string& p_string);
    std::string source, nomCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    double raideurLiaison = 1e10;
    bool exporter = true;
    std::int32_t indice = -1;
};

class t_CST_LSQ : public t_CST_Copyable<t_CST_LSQ> {
public:
    std::string_view ClassName() const override { return "t_CST_LSQ"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::string source, nomCST;
    t_element3D* lienPR1 = nullptr;
    t_element3D* lienPR2 = nullptr;
    std::int32_t typeBlocage = 1;
    float Kpenalisation = 1e6f;
    t_vect3 VecteurLiaison{1, 0, 0};
    t_CST_PRL* PRL = nullptr;
    std::int32_t VecteurLiaisonAxis = -1;
    std::int32_t indice = -1;
};

class t_CST_SCM : public t_CST_Copyable<t_CST_SCM> {
public:
    std::string_view ClassName() const override { return "t_CST_SCM"; }
    bool IsStiffnessDataValid() const;
    void SavePropToString(std::string& p_string) const;
    void LoadPropFromString(const std::string& p_string);
    t_liste_vect2 listeCoordsPtsSection, listeCoordsPtsSection2;
    std::string source, nomCST;
    std::int32_t NbFaces = 0;
    double ES = 73500000.0;
    double EIy = 76000.0;
    double EIz = 76000.0;
    double GJ = 140000.0;
    float Ml = 0.001f;
    float kCisy = 0.5f;
    float kCisz = 0.5f;
    std::int32_t indice = -1;
    bool alreadyInitialised = false;
    std::string comment;
};

class t_CST_PRL : public t_CST_Copyable<t_CST_PRL, t_CST_Base<t_3dFilaire>> {
public:
    std::string_view ClassName() const override { return "t_CST_PRL"; }
    void CalculerMaillage() override;
    void RemapReferences(const t_remapCST& p_map) override;
    void SavePropToString(std::string& p_string) const;
    void LoadPropFromString(const std::string& p_string);
    std::string source, nomCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    t_element3D* lienPR1 = nullptr;
    t_element3D* lienPR2 = nullptr;
    t_CST_SCM* lienSec1 = nullptr;
    t_CST_SCM* lienSec2 = nullptr;
    std::int32_t discretisation = 5;
    float longueurNaturelle = 0.0f;
    t_vect4 quaternion{0, 0, 0, 0};
    bool exporter = true;
    float AverageSectionArea = 0, AverageSectionI1 = 0, AverageSectionI2 = 0, AverageSectionI12 = 0,
          AverageSectionJ = 0;
    float YoungModulusGPa = 0, ShearModulusGpa = 0, PoissonRatio = 0, MassDensity = 0;
    bool IQ_isPoutreLatteVoile = false;
    t_vect4 IQ_quaternionSecDeb{0, 0, 0, 0};
    t_vect4 IQ_quaternionSecFin{0, 0, 0, 0};
    t_vect3 IQ_posPtFibreNeutreDebAvantDec{0, 0, 0};
    t_vect3 IQ_posPtFibreNeutreFinAvantDec{0, 0, 0};
    t_vect4 IQ_quaternionAvantDec{0, 0, 0, 0};
    bool IQ_useInfoAvantDec = false;
    std::int32_t indice = -1;
    std::int32_t indiceNastranPBar = 0, indiceNastranCBar = 0, indiceNastranMat = 0;
};

class t_CST_PhysicalBeam : public t_CST_Copyable<t_CST_PhysicalBeam> {
public:
    std::string_view ClassName() const override { return "t_CST_PhysicalBeam"; }
    void RemapReferences(const t_remapCST& p_map) override;
    bool IsStiffnessDataValid() const;
    std::string source, nomCST;
    std::int32_t discretisation = 5;
    std::int32_t iModel = -1;
    std::vector<t_element3D*> listeNodes;
    std::vector<t_element3D*> listeSections;
    std::vector<t_vect4> listeQuaternions;
    std::vector<float> listeLongueursNaturelles;
    std::int32_t indice = -1;
};

class t_CST_TFL : public t_CST_Copyable<t_CST_TFL> {
public:
    std::string_view ClassName() const override { return "t_CST_TFL"; }
    void SavePropToString(std::string& p_string) const;
    void LoadPropFromString(const std::string& p_string);
    std::string source, nomCST;
    float RayonExt = 0.005f;
    float RigiditeEA_N = 1e6f;
    float MinBreakingLoad_N = 0.0f;
    float masseL = 0.001f;
    float SectionArea = 0, TorsionalConstant = 0, YoungModulusGPa = 0, ShearModulusGpa = 0, PoissonRatio = 0,
          MassDensity = 0;
    std::int32_t indice = -1;
    bool alreadyInitialised = false;
};

class t_CST_SFT : public t_CST_Copyable<t_CST_SFT, t_CST_Base<t_3dFilaire>> {
public:
    std::string_view ClassName() const override { return "t_CST_SFT"; }
    void CalculerMaillage() override;
    void RemapReferences(const t_remapCST& p_map) override;
    bool IsConnectedToPoint(const t_element3D* p_pt) const;
    std::string source, nomCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    std::vector<t_element3D*> PtsIntermediaires;
    t_CST_TFL* lienTFL = nullptr;
    float deltaIni = 0.0f;
    std::int32_t subElementNumber = 1;
    bool nobuckle = false, notrim = false;
    std::int32_t indice = -1;
    std::int32_t indiceNastranConRod = 0, indiceNastranMat = 0;
    float longueurNaturelleInitiale = 0.0f;
    float longueurNaturelleInitialeCableCompletForIQ = -1.0f;
    float longueurTargetCableCompletForIQ = -0.000001f;
    std::int32_t iSailSystem = -1;
    std::int32_t solverMode = 0;
};

class t_CST_listeObject;

class t_CST_RLS : public t_CST_Copyable<t_CST_RLS> {
public:
    std::string_view ClassName() const override { return "t_CST_RLS"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::vector<t_CST_PRL*> listePRL;
    std::string source, nomCST;
    std::int32_t nSection = 0;
    float y = 0, z = 0;
    std::vector<t_vect3> listePtsRLS;
    t_liste_lignes listePtsRLSMatSource;
    // Track nodes of the rail; does not own them.
    OwnedCopy<t_CST_listeObject> listePTDPTSRLS{std::make_unique<t_CST_listeObject>(Ownership::References)};
    std::int32_t iSailSystem = -1;
    t_CST_PhysicalBeam* PhysicalBeam = nullptr;
    std::int32_t indice = -1;
    std::int32_t indiceNastran = 0;
};

class t_CST_BLSEG : public t_CST_Copyable<t_CST_BLSEG> {
public:
    std::string_view ClassName() const override { return "t_CST_BLSEG"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::vector<t_element3D*> liste;
    std::string source, nomCST;
    std::int32_t indice = -1;
    std::int32_t indiceNastran = 0;
};

class t_CST_IQBeamRelease : public t_CST_Copyable<t_CST_IQBeamRelease> {
public:
    std::string_view ClassName() const override { return "t_CST_IQBeamRelease"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::string source, nomCST;
    t_CST_PRL* PRLRef = nullptr;
    bool ReleaseStart = true;
    std::int32_t AxeRelease = -1;
    std::int32_t indice = -1;
};

class t_CST_IQRigidCraneElement : public t_CST_Copyable<t_CST_IQRigidCraneElement> {
public:
    std::string_view ClassName() const override { return "t_CST_IQRigidCraneElement"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::string source;
    t_liste_lignes nomsCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    std::int32_t indice = 0;
};

class t_CST_Windage : public t_CST_Copyable<t_CST_Windage> {
public:
    std::string_view ClassName() const override { return "t_CST_Windage"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::string source, NomCST;
    std::vector<t_element3D*> listeLiensCables;
    std::vector<t_element3D*> listeLiensPhysicalBeams;
    std::int32_t nGauss = 5;
    bool computeFSI = true;
    std::int32_t wind = 0;
    float cd0 = -2.0f;
    std::int32_t indice = -1;
};

class t_SuiviModelFile;

float LongueurSFT(const t_CST_SFT& p_cable, bool p_withoutDelta);
float RaideurLSNParDefaut(const t_SuiviModelFile& p_tracker);
bool ValeursDifferentes(float p_tolerance, float p_a, float p_b);
bool SCMIdentiques(const t_CST_SCM& p_a, const t_CST_SCM& p_b, bool p_compareNames);
// Section properties at height p_h between two tube stations; p_dim* are
// the (width, depth) at h, at station 1 and at station 2.
t_sectionProperties InterpolerSectionProperties(bool p_sectionConstante, const t_sectionProperties& p_S1,
                                                const t_sectionProperties& p_S2, float p_h, float p_s1,
                                                float p_s2, const t_vect2& p_dim, const t_vect2& p_dim1,
                                                const t_vect2& p_dim2);

// ---------------------------------------------------------------------------
// Sail surface

class t_CST_TIS : public t_CST_Copyable<t_CST_TIS> {
public:
    std::string_view ClassName() const override { return "t_CST_TIS"; }
    const std::string& Descriptif() const { return f_Descriptif; }
    // Stores the text with every ";" replaced by ",".
    void set_Descriptif(const std::string& p_value);
    void CalculerMatriceRaideurPourMatIsotrope(float p_moduleYoung_Mpa, float p_poisson, float p_epaisseur_m);
    bool CheckMatriceSymetriqueEtValide() const;
    void MultiplierCouches(float p_facteur);
    void SavePropToString(std::string& p_string) const;
    void LoadPropFromString(const std::string& p_string);

    std::string source;
    std::string NomCST = "Default tis.";
    float MasseSurfaciqueKgM2 = 0.03f;
    float Epaisseur = 0.001f;
    float MComp11 = 1691484.0f, MComp21 = 304945.09375f, MComp31 = 0.0f;
    float MComp12 = 304945.09375f, MComp22 = 1691484.0f, MComp32 = 0.0f;
    float MComp13 = 0.0f, MComp23 = 0.0f, MComp33 = 355769.1875f;
    bool NonLinearFabric = true;
    float IQ_Young = 4.8e9f;
    float IQ_Poisson = 0.3f;
    float IQ_ShearStiffness = 0.0f;
    float IQ_StiffnessYarn1 = 0, IQ_DirYarn1 = 0, IQ_DensityYarn1 = 0;
    float IQ_StiffnessYarn2 = 0, IQ_DirYarn2 = 0, IQ_DensityYarn2 = 0;
    std::int32_t indice = -1;
    std::int32_t indiceNastranMat = 0, indiceNastranShell = 0;
    bool alreadyInitialised = false;
    t_liste_lignes multiTissu;

private:
    std::string f_Descriptif = "default";
};

struct t_FibreDansTriangle {
    float epsi1 = -1, epsi2 = -1, epsi3 = -1, epsj1 = -1, epsj2 = -1, epsj3 = -1, modulo1 = -1, modulo2 = -1;
    float naturalLength = 0;
    std::int32_t groupe = -1;
    void raz() { *this = t_FibreDansTriangle{}; }
    // The eight values and the group (not the natural length).
    void transfererFrom(const t_FibreDansTriangle& p_source);
};

class t_listeFibreDansTriangle {
public:
    int ajouter(std::unique_ptr<t_FibreDansTriangle> p_fibre);
    int Count() const { return static_cast<int>(f_items.size()); }
    t_FibreDansTriangle* get_FibreDansTriangle(int p_index) const { return f_items.at(p_index).get(); }
    void supprimer(int p_index);
    void vider();
    void TransfererFrom(const t_listeFibreDansTriangle& p_source);

private:
    std::vector<std::unique_ptr<t_FibreDansTriangle>> f_items;
};

class t_CST_T3L : public t_CST_Copyable<t_CST_T3L, t_CST_Base<t_3dFilaire>> {
public:
    std::string_view ClassName() const override { return "t_CST_T3L"; }
    void CalculerMaillage() override;
    void RemapReferences(const t_remapCST& p_map) override;
    static t_vect3 Coord(const t_element3D* p_lien) { return GetPosAbsoluePointCST(p_lien); }
    t_vect3 CoordP1_3d() const { return Coord(lienP1); }
    t_vect3 CoordP2_3d() const { return Coord(lienP2); }
    t_vect3 CoordP3_3d() const { return Coord(lienP3); }
    t_vect3 CoordP4_3d() const { return Coord(lienP4); }
    t_vect3 get_BaryCentre() const;

    std::string source, nomCST, sailName;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    t_element3D* lienP3 = nullptr;
    t_element3D* lienP4 = nullptr;
    t_CST_TIS* Tissu = nullptr;
    float Angle = 0, L1 = 0, L2 = 0, L3 = 0, L4 = 0, L5 = 0, L6 = 0;
    bool IsTriangleRenfort = false;
    std::string commentaire;
    std::int32_t iSailInfo = -1;
    OwnedCopy<t_listeFibreDansTriangle> listeFibreDansTriangle;
    t_CST_VOI* IQ_VOI = nullptr;
    std::int32_t indice = -1;
    std::int32_t indiceNastran = 0;
    t_vect3 tempPosP1{}, tempPosP2{}, tempPosP3{}, tempPosP4{};
    t_vect2 tempPosP1_2d{}, tempPosP2_2d{}, tempPosP3_2d{}, tempPosP4_2d{};
};

class t_CST_VOI : public t_CST_Copyable<t_CST_VOI> {
public:
    std::string_view ClassName() const override { return "t_CST_VOI"; }
    void RemapReferences(const t_remapCST& p_map) override;
    std::vector<t_element3D*> listePTSPTD;
    t_liste_lignes listeNomPanneaux;
    t_element3D* Pt_Tack = nullptr;
    t_element3D* Pt_Clew = nullptr;
    t_element3D* Pt_HeadAft = nullptr;
    t_element3D* Pt_HeadFwd = nullptr;
    std::string source, nomCST;
    std::int32_t Nx = 12, Ny = 18;
    std::int32_t indice = -1;
    const void* dataElemSource = nullptr;
};

class t_CST_FFF : public t_CST_Copyable<t_CST_FFF> {
public:
    std::string_view ClassName() const override { return "t_CST_FFF"; }
    std::string source, nomCST;
    std::int32_t idSail = -1;
    std::int32_t indice = -1;
    std::string filename;
};

void InitNxNyVOI(std::int32_t p_accuracyMode, t_CST_VOI& p_voi);

// ---------------------------------------------------------------------------
// The tree

class t_CST_listeObject : public t_elt3d_complexe {
public:
    // An owning branch (the tree) or a working list that does not own its
    // entries (search results).
    explicit t_CST_listeObject(Ownership p_ownership = Ownership::Owning)
        : f_possede(p_ownership == Ownership::Owning) {}
    ~t_CST_listeObject() override;
    std::string_view ClassName() const override { return "t_CST_listeObject"; }
    // The children copied one by one (each entity its own copy, sharing its
    // references); name and top of the copy stay empty.
    std::unique_ptr<t_element3D> get_copy() const override;
    // A new branch with the name, the same scene and top; not attached.
    t_elt3d_complexe* Create_CST_listeObject(const std::string& p_nomCST) override;

    // A deep copy of the tree where every reference between entities points
    // to the copied entity.
    std::unique_ptr<t_CST_listeObject> CopyTree() const;
    // True for a branch of the tree, false for a working list.
    bool Owns() const { return f_possede; }

    std::string source;
    std::string nomCST;
    t_CST_listeObject* topliste = nullptr;

    int Count() const { return f_elements.Count(); }
    t_element3D* Element(int p_i) const { return f_elements.get_element(p_i); }
    void AjouterCST(t_element3D* p_object);
    void InsererCST(t_element3D* p_object, int p_pos);
    // Frees the children of an owning branch; a working list only forgets them.
    void vider();
    void viderSansDetruire() { f_elements.vider_sans_detruire(); }
    void retirerBranchesVides();
    void retirerDoublons();
    t_CST_listeObject* RechercheListeObjectParentElement(const t_element3D* p_object);

    // ---- Searches answering one entity ----
    t_CST_PTD* RecherchePTDByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop);
    t_CST_PT* RecherchePTDPTSByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop,
                                     bool p_RechercheAussiAvecPrefixeIQ);
    t_CST_PT* RecherchePTDPTSByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop,
                                      bool p_listeIndexeeSurIndice);
    t_CST_PTS* RecherchePTSByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_PRL* RecherchePRLByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_SCM* RechercheSCMByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_SFT* RechercheSFTByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_TFL* RechercheTFLByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_TIS* RechercheTISByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_VOI* RechercheVOIByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_PhysicalBeam* RecherchePhysicalBeamByIndice(std::int32_t p_indice, bool p_recurse, bool p_fromTop);
    t_CST_TIS* RechercheTISByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop);
    t_CST_VOI* RechercheVOIByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop);
    t_CST_PhysicalBeam* RecherchePhysicalBeamByIdent(std::string_view p_ident, bool p_recurse,
                                                     bool p_fromTop);
    t_CST_IQRigidBody* RechercheIQRigidBodyByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop);
    t_CST_SFT* RechercheSFTByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop);
    t_element3D* RechercheRLSorBLSEGByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop);
    t_CST_FFF* RechercheFFFByIdSail(std::int32_t p_idSail, bool p_recurse, bool p_fromTop);
    t_CST_BLSEG* RechercheBLSEGPourContact(const t_vect3& p_ptContact, bool p_recurse, bool p_fromTop);
    // Among the direct children only.
    t_CST_LSQ* RechercheLSQBloqueMemeLSN(const t_CST_LSN& p_CST_LSN_ref);
    // Pre-order: a branch is searched at its place in the list.
    t_CST_PRL* FindFirstPRLLinkedToPTSPTD(const t_element3D* p_CST_PTSPTD);
    bool IsNodeConnectedToPRLOrPhysicalBeam(const t_element3D* p_node, bool p_recurse, bool p_fromTop);
    t_CST_PTS* RecherchePTSPlusProche(const t_vect3& p_point, float& pv_distMinCarre, bool p_recurse,
                                      bool p_fromTop);
    t_CST_PT* RecherchePTDPTSPosPlusProche(const t_vect3& p_point, float& pv_distMinCarre, bool p_recurse,
                                           bool p_fromTop, t_CST_PTS*& pv_PTSRot);
    // Direct children only.
    t_CST_T3L* RechercheT3LPlusProchePoint(const t_vect3& p_point, float& pv_dist);
    float CalculerHauteurPtLePlusHautDuRig();

    // ---- Searches filling a working list ----
    void RecherchePRLByIdent(std::string_view p_Ident, bool p_recurse, bool p_fromTop,
                             t_CST_listeObject& p_listeObjRes);
    void RechercheRLSByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop,
                             t_CST_listeObject& p_listeObjRes);
    void RechercheSFTByIdent(std::string_view p_ident, bool p_recurse, bool p_fromTop,
                             t_CST_listeObject& p_listeObjRes, int p_nbPtsInter, bool p_nbPtsInterIsMinimum);
    void RechercheGLDByIdent(std::string_view, bool, bool, t_CST_listeObject&) {}
    void RecherchePRLBySource(std::string_view p_Source, bool p_recurse, bool p_fromTop,
                              t_CST_listeObject& p_listeObjRes);
    void RecherchePRLByNomCST(std::string_view p_NomCST, bool p_recurse, bool p_fromTop,
                              t_CST_listeObject& p_listeObjRes);
    void RechercheTrianglesBySource(std::string_view p_Source, bool p_recurse, bool p_fromTop,
                                    t_CST_listeObject& p_listeObjRes);
    void RechercheTrianglesByBeginningSource(std::string_view p_BeginningSource, bool p_recurse,
                                             bool p_fromTop, t_CST_listeObject& p_listeObjRes);
    void RecherchePTDPTSByBeginningIdent(std::string_view p_beginningIdent, bool p_recurse, bool p_fromTop,
                                         t_CST_listeObject& p_listeObjRes,
                                         bool p_RechercheAussiAvecPrefixeIQ);
    void RecherchePTDPTSByPartialIdent(std::string_view p_partialIdent, bool p_recurse, bool p_fromTop,
                                       t_CST_listeObject& p_listeObjRes);
    void FillListeElemsConnectedToPoint(const t_element3D* p_Pt, t_CST_listeObject& p_liste, bool p_recurse,
                                        bool p_fromTop);
    void FillListePRL(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeLSN(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeLSQ(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeSFT(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeTIS(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeVOI(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeRLS(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeRigidCrane(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListeIQRigidBody(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop);
    void FillListePTSPTD(t_CST_listeObject& p_liste, bool p_recurse, bool p_fromTop, bool p_PTS, bool p_PTD);
    // Kinds this system has no entity class for: nothing is gathered.
    void FillListeGLD(t_CST_listeObject&, bool, bool) {}
    void FillListeFRF(t_CST_listeObject&, bool, bool) {}
    void FillListeSensors(t_CST_listeObject&, bool, bool) {}
    void FillListeIQContactSegments(t_CST_listeObject&, bool, bool) {}
    void FillListeCoord3dPTDPTS(bool p_recurse, bool p_fromTop, std::vector<t_vect3>& p_liste);
    void FillListePanelsIds(t_liste_lignes& p_listePanelsIds, bool p_recurse, bool p_fromTop);
    void FillListeTriangles(std::vector<t_CST_T3L*>& p_liste);
    void FillListeTrianglesFromVoile(t_CST_listeObject& p_liste, std::string_view p_identVoile);
    std::unique_ptr<t_CST_listeObject> RecherchePTSListeSelonTypePointTWAero(std::int32_t p_type);
    std::unique_ptr<t_CST_listeObject> RecherchePTSListeSelonTypePointTW(std::int32_t p_type);
    std::unique_ptr<t_CST_listeObject> RecherchePTSPTDListeSelonTypePointTW(std::int32_t p_type);

    // ---- Passes preparing the tree for the solver IQ ----
    // Nodes shared by a sail system's cables or rails and the rest of the
    // model get, per (node, sail system), an independent copy at the same
    // place tied to the node by an elastic link of 1e10.
    void IQ_V1_AjouterLSNPTSPourSharedNodes(t_CST_listeObject& p_liste_Obj_root,
                                            t_SuiviModelFile& p_suiviModel);
    // A beam and its section record after every dependent node in beam mode
    // with an offset above 0.001.
    void IQ_AjouterPoutresPourPTDsModeBeam(t_CST_listeObject& p_liste_Obj_root);
    // Track nodes of every rail of the tree.
    void IQ_AjouterPTDsPourRLSs(t_CST_listeObject& p_liste_Obj_root, t_modelType p_modelType);
    // A rigid crane link after every dependent node in rigid-crane mode not
    // connected to a sail.
    void IQ_GenerateRigidCraneElementsFromPTD(const t_SuiviModelFile& p_SuiviModel);
    // Merges dependent nodes tied by an elastic link doubled by a blocked
    // kinematic link, and independent nodes tied by an elastic link. Every
    // reference to a removed node (in the whole tree and, when given, in the
    // tracker's lists and sail records) is replaced before it is freed; a
    // link whose two ends are one node is removed alone.
    void IQ_MergePTDLinkedByLSNLSQBlocked(t_CST_listeObject& p_liste_Obj_root, t_modelType p_modelType,
                                          t_SuiviModelFile* p_tracker = nullptr);
    void IQ_MergePTSLinkedByLSN(t_CST_listeObject& p_liste_Obj_root, t_modelType p_modelType,
                                t_SuiviModelFile* p_tracker = nullptr);
    // Every reference to the old node below this branch becomes the new node.
    void IQ_ReplacePTD(const t_CST_PTD* p_PTDToReplace, t_CST_PTD* p_PTDNew);
    void IQ_ReplacePTS(const t_CST_PTS* p_PTSToReplace, t_CST_PTS* p_PTSNew);
    // Track entities have no class in this system: these passes find none.
    void IQ_CheckSailSystemsGLDs();
    void IQ_MergeGLDs(t_CST_listeObject& p_liste_Obj_root, t_modelType p_modelType);
    void IQ_SplitGLDsFctSailSystem();
    void IQ_SplitGLDsRailsVoile(t_CST_listeObject& p_liste_Obj_root, t_modelType p_modelType,
                                t_SuiviModelFile& p_SuiviModel);
    // Replaces the entries equal to p_old by p_new without freeing
    // anything (for working lists).
    void ReplaceElement(const t_element3D* p_old, t_element3D* p_new);

    // ---- Membrane mesh checks and STL ----
    // The isolated edges of the non-reinforcement membrane elements of the
    // branch and its sub-branches: edges not shared in pairs and not along
    // a sail's boundary. Each is described in p_details (CR LF between
    // lines) and appended to p_listePoly in the frame the model was placed
    // from (inverse of p_repMiseEnPlace).
    void CheckMaillage(int& p_nbEdgesIsolated, std::string& p_details, t_liste_polygone_3d& p_listePoly,
                       const t_mat44& p_repMiseEnPlace);
    // The same, shown to the user when any edge is isolated. With
    // p_outputDebug and an existing project folder, the isolated edges are
    // also written to "<p_ident>_IsolatedEdges.txt" there.
    void CheckMaillage(const std::string& p_ident, const std::string& p_dirProject, bool p_outputDebug,
                       const t_mat44& p_repMiseEnPlace);
    // Every edge of every non-reinforcement membrane element, as two-point
    // polylines in the placing frame.
    void ExtrairePolyTrianglesMaillage(t_liste_polygone_3d& p_listePoly, const t_mat44& p_repMiseEnPlace);
    // ASCII STL of the branch's own membrane elements (no sub-branch).
    // Raises tv::NonFiniteCoordinateError naming the triangle, the list
    // unchanged, when a placed corner has a NaN or infinite coordinate.
    void SaveAsciiSTL(t_liste_lignes& p_stringList, const std::string& p_ident, const t_mat44& p_rep);

    // The traversal rule: the branch the operation runs on (the top when
    // p_fromTop and a top exists), then every entity in order: direct
    // children first, then, with p_recurse, each sub-branch the same way.
    // The visitor answers true to stop.
    template <class Visitor>
    bool Parcourir(bool p_recurse, bool p_fromTop, Visitor&& p_visitor);

protected:
    t_CST_listeObject(const t_CST_listeObject& p_elt);

private:
    bool f_possede = true;
};

// The names joined: none empty, one bare, several each between double
// quotes and separated by a space (empty names included).
std::string JoindreNomsEntreGuillemets(const t_liste_lignes& p_names);
// Track nodes of one rail (see IQ_AjouterPTDsPourRLSs); the new nodes are
// also appended to p_listSupp when given.
void IQ_AjouterPTDsPourRLS(t_CST_listeObject& p_tree, t_CST_RLS& p_rail, t_CST_listeObject* p_listSupp,
                           t_modelType p_modelType);
// Every occurrence of p_old in the list becomes p_new.
void RemplacerDansListe(std::vector<t_element3D*>& p_liste, const t_element3D* p_old, t_element3D* p_new);

// A node for a reader: position (PTS) or offset (PTD) with five decimals,
// then its aero type; "not a PTS or PTD" for anything else.
std::string DescriptionPointCST(const t_element3D* p_node);
// Both nodes have an aero type of a sail's boundary (-5 to 3 but -1).
bool EstAreteBordureVoile(const t_element3D* p_P, const t_element3D* p_Q);

// Name rule of the beam, rail and cable searches: equal without regard to
// case, or N contains K or "iq_" + K between double quotes (all compared
// without regard to case). Allocation-free.
bool NameCSTMatches(std::string_view p_nomCST, std::string_view p_cleMinuscule);
// Removes the first comment "[!--...]" of a node name.
std::string RetirerCommentaireNomCST(std::string_view p_nom);

template <class Visitor>
bool t_CST_listeObject::Parcourir(bool p_recurse, bool p_fromTop, Visitor&& p_visitor) {
    if (p_fromTop && topliste != nullptr && topliste != this)
        return topliste->Parcourir(p_recurse, false, p_visitor);
    for (t_element3D* e : f_elements)
        if (e != nullptr && p_visitor(e)) return true;
    if (!p_recurse) return false;
    for (t_element3D* e : f_elements)
        if (auto* b = dynamic_cast<t_CST_listeObject*>(e);
            b != nullptr && b->Parcourir(true, false, p_visitor))
            return true;
    return false;
}
