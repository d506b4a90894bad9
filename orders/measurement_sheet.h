#pragma once
// The base of the one-design measurement sheets of sail orders. A sheet holds
// the measurements taken for one sail of an order (of the boat the sail will
// be set on, or of an existing sail), the order's identity, the sail
// sail spec values chosen for it and the user who filled it. The base
// implements what all sheets share: the sail spec values and their XML
// keys, the project document carried in a stream, the spreadsheet variables,
// the validation messages and the date parsing. Each sheet class implements
// the pure virtual operations and registers itself by class name
// (sheet_registry.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/boolean_list.h"
#include "foundation/date_text.h"
#include "foundation/liste_vect3.h"
#include "foundation/stream.h"
#include "foundation/value_types.h"
#include "orders/sheet_value.h"
#include "orders/watched_ref.h"

class t_SailSpec;
class t_ListeSailSpec;
class t_AppProject;
class t_AppForm;

// The four corners of a sail.
struct t_triangle {
    t_vect3 amure{};   // tack
    t_vect3 drisse{};  // head
    t_vect3 ecoute{};  // clew
    t_vect3 corne{};   // peak
};

// What a sail-design caller needs to build a sail's edges from a sheet; a
// record starts at the defaults every sheet begins from.
struct t_sailEdgesMeasurements {
    bool initialized = false;
    std::int32_t mode = 1;
    bool luffGeo = true;
    bool headGeo = false;
    std::int32_t footMode = 0;
    std::int32_t leechMode = 0;
    float luffLength = 10.0f;
    float leechLength = 10.3f;
    float footLength = 4.0f;
    float clewThroatLength = 10.3f;
    float headLength = 0.05f;
    float headAngle = 0.0f;
    float headTwist = 18.0f;
    bool leechRoachCamberDefined = false;
    float leechRoachCamber = 0.0f;
    float leechRoachCamberPosition = 0.0f;
    bool SymetricalSail = false;
    std::int32_t WidthAdjustementMode = 0;
    float WidthTarget = 0.0f;
    bool Mesures_iLt = false;
};

// Every sheet starts its answer from this and overwrites what it knows.
inline constexpr t_sailEdgesMeasurements k_SailEdgesMeasurementsDefaut{};

// The boat and mast geometry a sheet places its sail on (metres and degrees;
// the mast's front and aft faces in the boat's symmetry plane, x forward, y
// up from the waterline).
struct t_RigGeometry {
    float BASRoof, RoofHeight, MastRakeDegre, I, J, MastWidth, I2, J2;
    const t_liste_vect3& poly3dFaceAvantMat;
    const t_liste_vect3& poly3dFaceArriereMat;
    float I1, J1, WaterlineToDeckAtMastPos, WaterlineToDeckAtForestayPos, WaterlineToDeckAtInnerstayPos,
        WaterlineToDeckAtBowspritPos, WaterlineToDeckAtStern, MastBend, MastBendPos, ChainPlatesDistance;
};

class t_PriseCotesOD {
public:
    virtual ~t_PriseCotesOD() = default;
    t_PriseCotesOD(const t_PriseCotesOD&) = delete;
    t_PriseCotesOD& operator=(const t_PriseCotesOD&) = delete;

    // The name the class is registered under ("t_GvQuendalOD" ...).
    virtual std::string ClassName() const = 0;

    // A date of the sheet's own texts, "dd/MM/yyyy"; 31/12/1999 when the
    // text is no such date.
    virtual tv::DateTime LireDate(std::string_view p_texte) const;

    // Target-parameter interface: when AdjustForTargetParameter is true, a
    // caller adjusts TargetVarToModify until TargetParameterValue is reached
    // within TargetSeuil.
    virtual bool get_adjustForTargetParameter() const { return false; }
    virtual bool EstimatedMeasurements() const { return false; }
    virtual float GetTargetParameterValue() const { return 0.0f; }
    virtual float GetTargetVarToModify() const { return 0.0f; }
    virtual void SetTargetVarToModify(float) {}
    virtual std::int32_t GetTargetType() const { return 0; }
    virtual float GetTargetSeuil() const { return 0.001f; }

    virtual void LoadFromNodeXML(pugi::xml_node p_Node) = 0;
    // Clears the element first, then writes one "info" child per key in a fixed order.
    virtual void SaveToNodeXML(pugi::xml_node p_Node) const = 0;
    virtual std::string StrTypePC() const = 0;
    // Appends the sheet's DES block (sheet_des.h gives its frame).
    virtual void SaveToDES(std::string_view p_ident, std::vector<std::string>& p_stringList) const = 0;
    // Clears p_dest and fills it with "label: value" lines.
    virtual void SaveInfoComplementaires(std::vector<std::string>& p_dest) const = 0;
    virtual bool getIsBoatMeasurement() const = 0;
    virtual t_sailEdgesMeasurements getSailEdgesMeasurements() const = 0;

    // Attaches the sail spec of the sheet's sail type from the list (null
    // when the list has none); a new sheet's class takes the list's defaults.
    virtual void InitWithListeSailSpec(const t_ListeSailSpec& p_ListeSailSpec, bool p_newPC);

    // The boat and mast geometry, handed to UpdateRigGeometry.
    void MAJInfoPositionnementGeometry(float p_BASRoof, float p_RoofHeight, float p_MastRakeDegre, float p_I,
                                       float p_J, float p_MastWidth, float p_I2, float p_J2,
                                       const t_liste_vect3& p_poly3dFaceAvantMat,
                                       const t_liste_vect3& p_poly3dFaceArriereMat, float p_I1, float p_J1,
                                       float p_WaterlineToDeckAtMastPos, float p_WaterlineToDeckAtForestayPos,
                                       float p_WaterlineToDeckAtInnerstayPos,
                                       float p_WaterlineToDeckAtBowspritPos, float p_WaterlineToDeckAtStern,
                                       float p_MastBend, float p_MastBendPos, float p_ChainPlatesDistance);
    // What the sheet takes of the geometry; nothing by default.
    virtual void UpdateRigGeometry(const t_RigGeometry&) {}

    // Resets every measurement to its default.
    virtual void raz() = 0;
    // Copies the base fields (not the sail type); a sheet's override calls
    // this first and copies its own fields when the source is of its class.
    virtual void TransfererFrom(const t_PriseCotesOD& p_source);
    // A new sheet of the same class holding the same values.
    virtual std::unique_ptr<t_PriseCotesOD> GetCopie() const;
    // False with the faulty measurement names joined by "; " in p_errors.
    virtual bool IsValid(std::string& p_errors) const = 0;

    virtual void FillListeExcelVarsPriseCotes(std::vector<std::string>&) const {}
    virtual tv::SheetValue GetExcelVarsPriseCotesValue(int) const { return tv::UnicodeText{}; }

    virtual void FillWithAppProject(const t_AppProject&, const t_AppForm*, const t_AppForm*) {}
    virtual void SetAnglesTetiere(float, float) {}
    virtual void AjouteAuCommentaire(const std::vector<std::string>&) {}

    // ---- Non-virtual services of the base.

    // Appends "; " when p_errors is not empty, then the message.
    static void AddErrorMessage(std::string& p_errors, std::string_view p_errorMsg);
    // Every mandatory and shown parameter of the sail spec has a
    // non-blank value; the captions of those that have not are added to p_errors.
    bool SailSpecValuesValid(std::string& p_errors) const;
    // Takes a "SailSpecValue_<i>_<caption>" key; any other key, or an index
    // that is not an integer in 0 .. 9999, is ignored.
    void LoadSailSpecValue(std::string_view p_nomAttribut, std::string_view p_valeurAttribut);
    void SaveSailSpecValuesToNodeXML(pugi::xml_node p_Node) const;

    // The project document: a 64-bit byte count, then the XML text of a
    // "TWViewerProject" element holding the sheet. Loading accepts any root
    // name. A count beyond the stream (EReadError) or text that is no XML
    // document (tv::FileFormatError with the line of the document where
    // parsing stopped) fails the load and leaves the sheet reset.
    void SaveToStream(tv::Stream& p_stream) const;
    void LoadFromStream(tv::Stream& p_stream);

    // Spreadsheet variables: the 4 general ones, the sheet's, then one per
    // sail spec parameter.
    void FillListeExcelVars(std::vector<std::string>& p_stringList) const;
    static void FillListeExcelVarsGeneral(std::vector<std::string>& p_stringList);
    static int GetExcelVarsGeneralNb() { return 4; }
    tv::SheetValue GetExcelVarsGeneralValue(int p_indexVar) const;
    int GetExcelVarsPriseCotesNb() const;
    tv::SheetValue GetExcelVarsValue(int p_indexVar) const;

    void resetAllValues() {}

    // ---- Fields.
    bool f_IsCotesAgent = false;
    std::int32_t f_idBateau = 0;
    std::int32_t f_idVoile = 0;
    // The sail spec of the sheet's sail type, owned by a t_ListeSailSpec
    // that outlives the sheet; null until InitWithListeSailSpec finds one.
    const t_SailSpec* f_SailSpec = nullptr;
    std::vector<std::string> f_SailSpecValues;  // entry i: value of parameter i
    t_liste_Boolean f_SailSpecParamsVisible;    // entry i: parameter i is shown (and checked)
    std::string f_identificateur;
    std::string f_GeneralVar_UserName;
    std::string f_GeneralVar_UserEmail;
    bool f_UseTriangleVoileForCalculation = false;
    t_triangle f_TriangleVoile;

    const std::string& typeVoile() const { return f_typeVoile; }

    // Lets other sheets refer to this one without owning it (WatchedRef).
    tv::Lifetime f_lifetime;

protected:
    explicit t_PriseCotesOD(std::string p_sailType) : f_typeVoile(std::move(p_sailType)) {}
    // A new, reset sheet of the same class (GetCopie fills it).
    virtual std::unique_ptr<t_PriseCotesOD> CreateSameClass() const = 0;
    // The base fields back to their state at creation (sail type and
    // sail spec kept), then raz; used when a load fails.
    void ResetLoadedValues();

private:
    std::string f_typeVoile;
};
