// The lazy mesh of the tube: anchorages at both ends and on the tube, the
// sections swept along the bend curve, the skin strips, the neutral axis and
// the anchorage symbols, all computed in bend coordinates and carried into
// element coordinates at the end.

#include <algorithm>
#include <cmath>

#include "foundation/mat44.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"

namespace {

// Takes its argument by value and answers the normalised copy.
t_vect3 Unit(t_vect3 v) {
    normaliser_3d(v);
    return v;
}

// A symbol drawn at step 16. usesElementColour is passed negated to AjouterMaillageAncrage.
struct AnchorageSymbol {
    t_vect3 position;
    t_coul4Byte colour;
    bool usesElementColour;
};

void Store(t_polygone_3d& p_poly, std::int32_t p_indice, const t_vect3& p_point) {
    p_poly.set_element(p_indice, p_point);  // appends beyond the last
}

}  // namespace

// Meshes on first access. If meshing leaves the polyline null, an empty one is stored, so the
// reference is always valid. The two accessors below follow the same pattern.
const t_polygone_3d& t_Mat::poly3dFaceAvant() {
    if (!f_poly3dFaceAvant) AssurerMaillage();
    if (!f_poly3dFaceAvant) f_poly3dFaceAvant = std::make_unique<t_polygone_3d>();
    return *f_poly3dFaceAvant;
}
const t_polygone_3d& t_Mat::poly3dFaceArriere() {
    if (!f_poly3dFaceArriere) AssurerMaillage();
    if (!f_poly3dFaceArriere) f_poly3dFaceArriere = std::make_unique<t_polygone_3d>();
    return *f_poly3dFaceArriere;
}
const t_polygone_3d& t_Mat::poly3dRefLine() {
    if (!f_poly3dRefLine) AssurerMaillage();
    if (!f_poly3dRefLine) f_poly3dRefLine = std::make_unique<t_polygone_3d>();
    return *f_poly3dRefLine;
}

// Dropping the three polylines makes the next accessor call re-mesh.
void t_Mat::invalider3D() {
    t_ElementRig::invalider3D();
    f_poly3dFaceAvant.reset();
    f_poly3dFaceArriere.reset();
    f_poly3dRefLine.reset();
    ReInitFromParams(true);
}

void t_Mat::Recalculer3D() {
    t_ElementRig::Recalculer3D();
    ReInitFromParams(true);
}

// Derives Q from the half-section setting. For example, 10 half points give 19. A setting of 1 is
// raised to 19, giving 37. With no setting, the first custom outline of at least 3 points gives
// its count, for example 24, trimmed to 23 unless the method is 6. Without either, Q is 37. Q is
// never below 3.
std::int32_t t_Mat::SectionPointCount(bool p_warnIfCapped) const {
    const t_pMat& p = *f_pMat;
    bool capped = false;
    std::int32_t halfSectionPoints = HalfSectionPointsUsed(p, capped);
    if (capped && p_warnIfCapped) tv::ShowUserMessage(k_halfSectionPointsCappedMessage);
    if (halfSectionPoints == 1) halfSectionPoints = 19;  // a single point cannot describe half a section
    std::int32_t Q = 37;
    if (halfSectionPoints > 0) {
        Q = 2 * halfSectionPoints - 1;
    } else if (p.f_sectionsTube.Count() > 0 && p.f_listePolySections.Count() > 0 &&
               p.f_listePolySections.get_element(0) != nullptr &&
               p.f_listePolySections.get_element(0)->Count() >= 3) {
        Q = p.f_listePolySections.get_element(0)->Count();
    }
    // Half sections give 2G - 1 points: an even count is one short.
    if (p.f_SectionDiscretizationMethod != 6 && Q % 2 == 0) Q -= 1;
    return std::max(Q, 3);
}

// Runs invalider3D first, so the polylines, nodes and anchorages are rebuilt from nothing.
// Everything below is built in bend coordinates and carried into element coordinates only at step
// 17.
void t_Mat::CalculerMaillage() {
    // 1. A fresh start; placed on the reference when there is one.
    invalider3D();
    if (PositionnerSurReference()) {
        t_mat44 M;
        mat44_rotation_euler(f_pMat->angles, f_pMat->posi, true, M);
        set_position(M);
    }
    t_pMat& p = *f_pMat;
    const t_courbe& C = *f_cintre;
    // 2.
    ViderAncragesInduits();
    f_poly3dFaceAvant = std::make_unique<t_polygone_3d>();
    f_poly3dFaceArriere = std::make_unique<t_polygone_3d>();
    f_poly3dRefLine = std::make_unique<t_polygone_3d>();
    t_polygone_3d neutralAxis;
    std::vector<AnchorageSymbol> symbols;
    const t_coul4Byte elementColour{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};

    // 3.
    const float Ldev = GetLongueurDevCintre();
    // By default, I2 and M2 are the plan (x, y) positions of the bend's ends.
    const t_vect3 C0 = C.Point_a(0.0f), C1 = C.Point_a(1.0f);
    t_vect2 I2{C0[0], C0[1]}, M2{C1[0], C1[1]};

    // 4. Anchorages at both ends.
    t_mat44 rot;
    t_vect3 dir;
    // The two end anchorages are imaged at length 0 and at the developed length Ldev.
    f_PLowerCon = GetImagePoint({0, 0, 0}, false, Ldev, 0.001f, rot, dir);
    symbols.push_back({AjouterAncrageInduit("Anc_0", f_PLowerCon, rot), elementColour, true});
    f_PUpperCon = GetImagePoint({0, 0, Ldev}, false, Ldev, 0.001f, rot, dir);
    symbols.push_back({AjouterAncrageInduit("Anc_1", f_PUpperCon, rot), elementColour, true});

    // 5. Specific connections.
    if (p.f_SpecificLowerConnection) {
        SpecificConnection(true);
        // A specific connection replaces the plan reference with components 0 and 2 of its point
        // and re-images the end.
        I2 = {p.f_LowerConnection[0], p.f_LowerConnection[2]};
        f_PLowerCon = GetImagePoint(p.f_LowerConnection, false, Ldev, 0.001f, rot, dir);
    }
    if (p.f_SpecificUpperConnection) {
        SpecificConnection(false);
        M2 = {p.f_UpperConnection[0], p.f_UpperConnection[2]};
        f_PUpperCon = GetImagePoint(p.f_UpperConnection, false, Ldev, 0.001f, rot, dir);
    }
    // 6.
    f_Orientation = angle_signe_2d({f_PUpperCon[0] - f_PLowerCon[0], f_PUpperCon[1] - f_PLowerCon[1]},
                                   vecteur_2d(I2, M2));

    // 7. The declared anchorages.
    for (std::int32_t i = 0; i < p.listePoints.Count(); ++i) {
        const t_vect3 image = GetImagePoint(p.listePoints.get_element(i), true, Ldev, 0.001f, rot, dir);
        // A missing name is empty. A missing flag means the element colour.
        const std::string anchorageName =
            i < std::int32_t(p.listeNoms.size()) ? p.listeNoms[std::size_t(i)] : "";
        const t_vect3 point = AjouterAncrageInduit(anchorageName, image, rot);
        const bool usesElementColour =
            i < p.listeCouleursDefault.Count() ? p.listeCouleursDefault.get_valeur(i) : true;
        // An explicit colour applies only when its flag is false and the colour exists.
        const t_coul4Byte colour = !usesElementColour && i < p.listeCouleurs.Count()
                                       ? p.listeCouleurs.get_element(i)
                                       : elementColour;
        symbols.push_back({point, colour, usesElementColour});
    }

    // 8-10. Outlines and their centres.
    const std::int32_t Q = SectionPointCount(true);
    t_liste_polygone_2d contours;
    CalculerSectionsTube(contours, Q);
    const std::int32_t stationCount = std::min(p.f_sectionsTube.Count(), contours.Count());
    std::vector<t_vect2> centres;
    for (std::int32_t k = 0; k < stationCount; ++k) {
        const t_sectionProperties props = k < p.f_sectionsProperties.Count()
                                              ? p.f_sectionsProperties.get_element(k)
                                              : k_sectionPropertiesDefaut;
        const t_vect2 bary = props.Sec_BarySection;
        // Both barycentre components beyond 1e5 mean the outline's own barycentre is used. A
        // single component beyond 1e5 becomes 0, so (2e5, 3) with offset (1, 1) gives (1, 4).
        if (std::fabs(bary[0]) > 100000.0f && std::fabs(bary[1]) > 100000.0f) {
            centres.push_back(contours.get_element(k)->BaryCentre());
        } else {
            const t_vect2 offset =
                k < p.f_OffsetSectionsTube.Count() ? p.f_OffsetSectionsTube.get_element(k) : vect2_nul;
            centres.push_back({(std::fabs(bary[0]) > 100000.0f ? 0.0f : bary[0]) + offset[0],
                               (std::fabs(bary[1]) > 100000.0f ? 0.0f : bary[1]) + offset[1]});
        }
    }

    // 11-12. Sections along the bend.
    std::vector<std::vector<t_vect3>> sections;
    if (stationCount > 0) {
        // One ring per beam element, at most 500 and no more than the mesh's
        // points allow.
        const std::int32_t n =
            std::clamp(p.f_StructureSubElemsNumber, 1, std::clamp(k_maxTubeMeshPoints / Q, 2, 500));
        const float zFirst = p.f_sectionsTube.get_element(0)[2];
        const float step = std::fabs(p.f_sectionsTube.get_element(stationCount - 1)[2] - zFirst) / float(n);
        const t_vect3 chord = C.VectCordeAdim();
        // d is fixed for the whole tube, perpendicular to the bend direction and the chord. q is
        // rebuilt at each ring from the local tangent.
        const t_vect3 d = Unit(produit_vectoriel_3d(C.vectdir(), multiplier_3d(chord, -1.0f)));
        float t0 = ParametreCintreDeLongueur(0.0f);
        std::int32_t R = 0;
        // A single station is swept as a span onto itself.
        const std::int32_t spanCount = std::max(stationCount - 1, 1);
        for (std::int32_t k = 0; k < spanCount; ++k) {
            const std::int32_t k1 = std::min(k + 1, stationCount - 1);
            const float zk = p.f_sectionsTube.get_element(k)[2], zk1 = p.f_sectionsTube.get_element(k1)[2];
            const float t1 = ParametreCintreDeLongueur(zk1 - zFirst);
            std::int32_t m = 2;
            // The number of rings per span comes from the span's height over step, at least 2.
            // With stations at 0, 2 and 5 and n = 10, step is 0.5, so the spans take 4 and 6
            // rings.
            if (step > 0.0f) m = std::max<std::int32_t>(2, std::int32_t(std::nearbyint((zk1 - zk) / step)));
            const t_polygone_2d& a = *contours.get_element(k);
            const t_polygone_2d& b = *contours.get_element(k1);
            // Later spans skip their first ring because it coincides with the previous span's last
            // ring. The example above yields 4 + 5 = 9 rings.
            for (std::int32_t i = (k == 0 ? 0 : 1); i < m; ++i) {
                const float f = float(i) / float(m - 1);
                const float t = t0 + (t1 - t0) * f;
                const t_vect3 P = C.Point_a(t);
                // A finite difference of 0.001 in the parameter, taken forward when t − 0.001
                // would fall below 0.
                const t_vect3 backTangent = t - 0.001f < 0.0f ? vecteur_3d(C.Point_a(t + 0.001f), P)
                                                              : vecteur_3d(P, C.Point_a(t - 0.001f));
                const t_vect3 q = Unit(produit_vectoriel_3d(backTangent, d));
                std::vector<t_vect3> section;
                section.reserve(std::size_t(Q));
                float uMax = -1e30f, uMin = 1e30f;
                t_vect3 frontPoint = P, backPoint = P;
                // Point j blends the outlines of both stations by index. An outline shorter than Q
                // contributes (0, 0), which puts that point at P. The front and back faces follow
                // the points of largest and smallest u.
                for (std::int32_t j = 0; j < Q; ++j) {
                    const t_vect2 pa = j < a.Count() ? a.get_element(j) : vect2_nul;
                    const t_vect2 pb = j < b.Count() ? b.get_element(j) : vect2_nul;
                    const float u = pa[0] + (pb[0] - pa[0]) * f, w = pa[1] + (pb[1] - pa[1]) * f;
                    const t_vect3 s = somme_3d(P, somme_3d(multiplier_3d(q, u), multiplier_3d(d, w)));
                    section.push_back(s);
                    if (u > uMax) {
                        uMax = u;
                        frontPoint = s;
                    }
                    if (u < uMin) {
                        uMin = u;
                        backPoint = s;
                    }
                }
                // The neutral axis interpolates by index like the outlines.
                const t_vect2 ca = centres[std::size_t(k)], cb = centres[std::size_t(k1)];
                const float cu = ca[0] + (cb[0] - ca[0]) * f, cw = ca[1] + (cb[1] - ca[1]) * f;
                Store(*f_poly3dFaceAvant, R, frontPoint);
                Store(*f_poly3dFaceArriere, R, backPoint);
                Store(*f_poly3dRefLine, R, P);
                Store(neutralAxis, R, somme_3d(P, somme_3d(multiplier_3d(q, cu), multiplier_3d(d, cw))));
                sections.push_back(std::move(section));
                ++R;
            }
            t0 = t1;
        }
    }
    // 13.
    const std::int32_t R = static_cast<std::int32_t>(sections.size());
    f_NbSecGlob = R;
    f_NptsPerSec = Q;

    const bool deformed = f_ListeObjRigDeforme != nullptr;
    const bool excluded = p.Get_ExcludedFromTrimmingPreProcess();
    // 14. Skin and neutral axis.
    if (!deformed || excluded || p.f_StructureShowInitialMesh) {
        if (p.f_ShowSkin && R > 0) {
            // Point j of ring s is addressed as firstNode + j + s × Q, the order in which the ring
            // loop allocates the nodes.
            const std::int32_t firstNode = f_Noeuds->Count();
            for (const std::vector<t_vect3>& section : sections) {
                std::vector<std::int32_t> indices;
                for (const t_vect3& s : section) indices.push_back(Allouer_Noeud(s));
                Allouer_maille(indices);
            }
            std::vector<std::int32_t> longitudinalLines;
            for (std::int32_t j = 0; j < Q; ++j) {
                std::vector<std::int32_t> indices;
                for (std::int32_t s = 0; s < R; ++s) indices.push_back(firstNode + j + s * Q);
                longitudinalLines.push_back(Allouer_maille(indices));
                if (j >= 1) {
                    // The last strip closes on the first line (the outline's
                    // last point repeats its first).
                    const std::int32_t next =
                        j == Q - 1 ? longitudinalLines[0] : longitudinalLines[std::size_t(j)];
                    faireFacettes_entreMailles(longitudinalLines[std::size_t(j - 1)], next, true, false,
                                               false, false, -1.0f);
                }
            }
        }
        if (p.f_ShowNeutralAxis && neutralAxis.Count() > 0) {
            std::vector<std::int32_t> indices;
            for (std::int32_t i = 0; i < neutralAxis.Count(); ++i)
                indices.push_back(Allouer_Noeud(neutralAxis.get_element(i)));
            t_liste_coul4Byte& colours = ListeCoulAmbiantesMailles();
            while (colours.Count() < f_Mailles->Count()) colours.ajouter(elementColour);
            Allouer_maille(indices);
            const int rgbSum = f_couleur.R + f_couleur.G + f_couleur.B;
            // A dark element, for example RGB sum 300 < 385, gets a white axis. A light one gets
            // black.
            colours.ajouter(rgbSum < 385 ? t_coul4Byte{255, 255, 255, 255} : t_coul4Byte{0, 0, 0, 255});
        }
        LisserNormalesFacettes(0.43633232f);
    } else {
        // 15. Positions found on the deformed model stay where they are.
        for (std::int32_t i = 0; i < f_ancragesInduits->Count(); ++i)
            f_ancragesInduits->set_element(i,
                                           TransformerDepuisRepereElement(f_ancragesInduits->get_element(i)));
        for (AnchorageSymbol& s : symbols) s.position = TransformerDepuisRepereElement(s.position);
    }
    // 16.
    for (const AnchorageSymbol& s : symbols)
        AjouterMaillageAncrage(s.position, p.diago, s.colour, !s.usesElementColour);

    // 17. Into element coordinates.
    const auto transform = [this](t_liste_vect3& l) {
        for (std::int32_t i = 0; i < l.Count(); ++i)
            l.set_element(i, TransformerVersRepereElement(l.get_element(i)));
    };
    transform(*f_Noeuds);
    transform(*f_poly3dFaceAvant);
    transform(*f_poly3dFaceArriere);
    transform(*f_poly3dRefLine);
    transform(*f_PointsInt);
    transform(*f_ancragesInduits);
    // Anchorage rotations are turned the same way as their positions.
    for (std::int32_t i = 0; i < f_rotAncragesInduits->Count(); ++i)
        f_rotAncragesInduits->set_element(i, TournerRotationAncrage(f_rotAncragesInduits->get_element(i)));
    // 18.
    f_maillage_Ok = true;
}
