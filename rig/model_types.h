#pragma once
// Declarations shared by the mast element and the structural model: the
// outside solvers a structural model is prepared for, the fixed matrices that
// carry rig coordinates into each solver's axes and back, two enumerations of
// structural nodes, and the section-properties record with its list (one
// record per tube station).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/value_types.h"

// Outside solvers; the ordinals are stored.
enum t_modelType : std::uint8_t { MT_RUVURIDA = 0, MT_NASTRAN = 1, MT_EF = 2, MT_IQ = 3 };

// Nature of a structural node.
enum t_NaturePTS : std::uint8_t { NPTS_Pos = 0, NPTS_Rot = 1 };

// How a derived node of the solver IQ is tied to its beam.
enum t_IQ_PTD_Mode : std::uint8_t {
    IQPTDMode_Beam = 0,
    IQPTDMode_RigidLink = 1,
    IQPTDMode_RigidLinkNodeToBeam = 2,
    IQPTDMode_RigidCrane = 3,
    IQPTDMode_RigidBody = 4,
};

// 1 NASTRAN, 2 EF, 3 IQ; every other value RUVURIDA.
t_modelType ModelTypeFromInteger(std::int32_t p_value);

// Carries a rig point into the solver's axes (M . (x, y, z, 1)). The tack
// flag matters only for IQ. A value above 3 gives the identity.
t_mat44 MatriceMiseEnPlaceCST(t_modelType p_modelType, bool p_invertTack);
// Carries a solver point back into the rig's axes.
t_mat44 MatriceMiseEnPlaceCSTInverse(t_modelType p_modelType, bool p_invertTack);

// Section properties of one tube station.
struct t_sectionProperties {
    float Sec_Height = 0.0f;  // station height along the tube
    float Sec_Area = 0.0f;
    float Sec_I1 = 0.0f;
    float Sec_I2 = 0.0f;
    float Sec_I12 = 0.0f;
    float Sec_J = 0.0f;
    double Sec_ES = 0.0;
    double Sec_EIy = 0.0;
    double Sec_EIz = 0.0;
    double Sec_GJ = 0.0;
    float Sec_ML = 0.0f;  // kg/m
    float Sec_kCisy = 0.0f;
    float Sec_kCisz = 0.0f;
    t_vect2 Sec_BarySection{0.0f, 0.0f};  // (1e10, 1e10): not given
    float Sec_Thickness = 0.0f;           // -1: not given
    friend bool operator==(const t_sectionProperties&, const t_sectionProperties&) = default;
};

// The record of a station that has none yet.
inline constexpr t_sectionProperties k_sectionPropertiesDefaut{
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0, 0.0, 0.0, 0.0, 0.0f, 0.5f, 0.5f, {1e10f, 1e10f}, -1.0f};

// Section-property records in insertion order (nothing sorts them).
class t_listeSectionProperties {
public:
    t_listeSectionProperties() = default;
    t_listeSectionProperties(const t_listeSectionProperties& p_source) = default;  // copie
    t_listeSectionProperties& operator=(const t_listeSectionProperties&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_items.size()); }
    void ajouter(const t_sectionProperties& p_sectionProperties) { f_items.push_back(p_sectionProperties); }
    // Before p_pos; p_pos equal to the count appends; beyond raises EListError.
    void inserer(const t_sectionProperties& p_sectionProperties, std::int32_t p_pos);
    // Raises EListError outside the list.
    t_sectionProperties get_element(std::int32_t p_index) const;
    // Overwrites below the count; any index at or beyond it appends.
    void set_element(std::int32_t p_index, const t_sectionProperties& p_value);
    void supprimer(std::int32_t p_index);
    void vider() { f_items.clear(); }
    void transfererFrom(const t_listeSectionProperties& p_source);
    const std::vector<t_sectionProperties>& items() const { return f_items; }

    // The records framing height p_h (base at or below it, top above it; the
    // nearest station at both ends beyond the stations); false and outputs
    // untouched for an empty list.
    bool FindPropAvEtAp(float p_h, t_sectionProperties& pv_sectionPropBase,
                        t_sectionProperties& pv_sectionPropTete) const;
    // The record of smallest height (the first among equals); the default
    // record for an empty list.
    t_sectionProperties FindPropHMin() const;
    // The largest |Sec_ES|; 0 for an empty list.
    float GetESMax() const;
    // False at the first record with a stiffness below 0.001 (the axial one
    // only when p_checkES).
    bool SectionPropertiesOk(bool p_checkES) const;
    // Makes no check: clears the message and answers true.
    bool SectionPropertiesCoherentes(std::string& pv_msg) const;

private:
    std::vector<t_sectionProperties> f_items;
};
