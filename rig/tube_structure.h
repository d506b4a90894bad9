#pragma once
// The structural model of one tube: the builder that turns a mast or tube
// into stations, nodes, links, sections and beams of a structural-model
// tree, and the station rules it relies on (kept apart so that they can be
// checked on their own).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "rig/model_types.h"

class t_Mat;
class t_SuiviModelFile;
class t_CST_listeObject;
class t_CST_PT;
class t_CST_PTS;
class t_CST_PTD;
class t_CST_PRL;
class t_CST_LSQ;
class t_CST_PhysicalBeam;
class t_elt3d_complexe;
class t_element3D;

// A station along the tube: its height (measured like section heights) and
// whether it must be kept.
struct TubeStation {
    float h = 0.0f;
    bool force = false;
};

// The name of a declared anchorage forces a station: "s1".."s9" (trimmed,
// any case), a name whose first "+" is its last character, the empty name.
bool AnchorageNameForcesStation(const std::string& p_nom);
// Removes stations closer than max(0.01, span / 100) to a neighbour, keeping
// forced ones (the list is sorted by height).
void MergeTubeStations(std::vector<TubeStation>& p_stations);
// Cuts every gap longer than span / p_nbSousElements into equal parts with
// unforced stations. A count <= 0 cuts nothing; the cuts stop at
// p_maxStations stations (with the warning StationsCappedMessage).
void SubdivideTubeStations(std::vector<TubeStation>& p_stations, std::int32_t p_nbSousElements,
                           std::int32_t p_maxStations);
inline constexpr std::int32_t k_maxStationsTube = 10000;
// What all stations of a build carry together: their outline points, and
// the fluid wing's points (each a node and two membrane elements). Far
// above real tubes (50 beam elements, 37 outline and 23 wing points per
// station); a line asking for more gets fewer stations, so that any line
// builds within a few seconds.
inline constexpr std::int64_t k_maxTubeOutlinePoints = 1000000;
inline constexpr std::int64_t k_maxTubeWingPoints = 50000;
// The stations a tube may be cut into when each carries p_outlinePoints
// outline points and p_wingPoints wing points: k_maxStationsTube, or fewer
// when the bounds above ask for it (never fewer than the two ends).
std::int32_t MaxTubeStations(std::int32_t p_outlinePoints, std::int32_t p_wingPoints);
// "Warning: the tube is divided into too many beam elements; only <n>
// stations are used."
std::string StationsCappedMessage(std::int32_t p_stations);
// Points per station of the fluid wing of a line's wing definition (as
// WingDefinitionUsed gives it), on its own or merged into a neighbouring
// fluid mesh.
std::int32_t WingPointsPerStation(std::int32_t p_definition, bool p_merged);

// Geometry of one station, in model coordinates once placed.
struct StationGeometry {
    float h = 0.0f;
    bool force = false;
    std::vector<t_vect2> contour;  // outline, closed, centred on the neutral axis
    t_sectionProperties props{};
    t_vect3 P{}, Pbent{}, T{}, K{}, L{};
    t_vect3 front{}, back{}, rail{};
    std::vector<t_vect3> contour3d;
    std::vector<t_vect3> generatrices;  // e outline points, then P
};

// Builds the structural entities of one tube into a list of the tracker's
// tree. One object per build; the steps are spread over a few files.
class TubeStructureBuilder {
public:
    TubeStructureBuilder(t_Mat& p_tube, t_SuiviModelFile& p_tracker, t_CST_listeObject& p_liste,
                         const t_mat44& p_repere, t_elt3d_complexe* p_resultDockTune);
    // Adds everything; the tube has been found eligible.
    void Build();

    // Stations and their geometry (available after Build).
    const std::vector<StationGeometry>& Stations() const { return f_st; }

    // ---- Stations (tube_stations.cpp) ----
    void ConstruireStationsTube();
    void ComputeStationGeometry();

private:
    // ---- Nodes and links (tube_nodes.cpp) ----
    void ConstruireNoeudsTube();
    void AjouterNoeudStation(std::int32_t i, std::int32_t j);
    void AjouterLiaisonTube(t_element3D* p_a, t_element3D* p_b);
    t_CST_LSQ* AjouterBlocageRotationTube(t_element3D* p_r1, t_element3D* p_r2, std::int32_t p_station);
    void AjouterBlocageRotPointIQ(t_element3D* p_node, std::int32_t p_station);
    t_CST_PTD* AjouterAncrageTubeEF(std::int32_t p_station);
    t_CST_PTS* NewPTS(const std::string& p_suffix, const t_vect3& p_pos, t_NaturePTS p_nature);
    t_CST_PTD* NewPTD(const std::string& p_suffix, t_element3D* p_lienP, t_CST_PTS* p_lienPr,
                      const t_vect3& p_posAbsolue);
    void AddEntity(t_element3D* p_entity);
    std::string EntityName(const std::string& p_suffix) const;
    std::string StationName(const char* p_prefix, std::int32_t p_station) const;

    // ---- Sections, beams and what follows (tube_beams.cpp) ----
    void AjouterPoutresTube();
    void AddIQRigidBody();
    void AjouterRelachementsIQ();
    void AjouterRailTube();
    // ---- Anchorages and measurement points (tube_extras.cpp) ----
    void AjouterAncragesInduitsTube(t_elt3d_complexe* p_resultDockTune);
    void AjouterPointsMesureCintre();
    std::int32_t NearestStation(const t_vect3& p_point) const;
    // ---- Fluid wing (tube_wing.cpp) ----
    void AjouterAileTube();

    t_Mat& f_tube;
    t_SuiviModelFile& f_tracker;
    t_CST_listeObject& f_list;
    t_elt3d_complexe* f_resultDockTune;
    t_modelType f_mt;
    std::string f_ident;
    t_mat44 f_D{};
    std::int32_t f_e = 37, f_F = 0, f_A = 0, f_C = -1;
    std::int32_t f_iSailSystem = -1;
    float f_Ha = 0.0f, f_angle = 0.0f;
    t_vect3 f_BL{};
    std::vector<TubeStation> f_stations;
    std::vector<StationGeometry> f_st;
    // Per station: its node and its rotation point.
    std::vector<t_element3D*> f_nodes;
    std::vector<t_CST_PTS*> f_rotations;
    std::vector<t_CST_PRL*> f_beams;
    t_CST_PhysicalBeam* f_physicalBeam = nullptr;
    t_CST_LSQ* f_lsqAttached = nullptr;
    t_CST_PT* f_R = nullptr;    // attachment point
    t_CST_PTS* f_Rr = nullptr;  // its rotation point
    t_CST_PTD* f_rigidBodyRef = nullptr;
    std::vector<t_CST_PTD*> f_ancragesInduits;
    std::int32_t f_p = 0;  // attachment station (0-based)
    bool f_rigid = false;
    bool f_stiffnessWarning = false;
};
