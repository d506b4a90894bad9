// Section outlines of the tube: one outline of Q points per station, point j
// of one station matching point j of the next. An ellipse without a custom
// outline; a custom outline either brought to Q points as it is, or cleaned,
// cut in half, given corners matched across stations and resampled between
// them by one of seven methods, then mirrored.

#include <algorithm>
#include <cmath>

#include "foundation/integer_lists.h"
#include "foundation/real_list.h"
#include "foundation/single_precision.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/intersection_records.h"
#include "rig/mast_element.h"

namespace {

using tv::geom::kPi;
constexpr float kDemiPi = 1.5707964f;

std::int32_t nint(double x) {
    return static_cast<std::int32_t>(std::nearbyint(x));
}

float AnglePolaire(const t_vect2& v) {
    return angle_signe_2d({1.0f, 0.0f}, v);
}

// The crossing of the line from the centre in a direction with the outline,
// the one lying along the direction; the centre when there is none.
t_vect2 RayonContour(const t_polygone_2d& B, const t_vect2& centre, float angle) {
    const t_vect2 dir{std::cos(angle), std::sin(angle)};
    t_intersection_poly_2d res;
    B.IntersectionAvecDroite(centre, dir, res);
    if (res.nb == 1) return res.Pt1;
    if (res.nb == 2) {
        return produit_scalaire_2d(dir, vecteur_2d(centre, res.Pt2)) >= 0.0f ? res.Pt2 : res.Pt1;
    }
    return centre;
}

struct Station {
    std::unique_ptr<t_polygone_2d> B;  // cleaned outline, or null
    t_vect2 centre{0.0f, 0.0f};
    std::vector<std::int32_t> coins;
    std::vector<t_vect2> descripteurs;  // (phi, beta) per corner
    std::int32_t decalage = -1;
    bool coinsCalcules = false;
    std::int32_t nbCoinsPropres = 0;  // corners found on this outline itself
};

t_vect2 Descripteur(const t_polygone_2d& B, const t_vect2& centre, std::int32_t i) {
    const float phi = AnglePolaire(vecteur_2d(centre, B.get_element(i)));
    float beta;
    if (i == 0)
        beta = 0.0f;
    else if (i == B.Count() - 1)
        beta = static_cast<float>(kPi);
    else
        beta = AnglePolaire(B.GetVecteurBissectricePolyOuvert(i));
    return {phi, beta};
}

// |dphi| + |dbeta|, each angle of b brought within pi of a's.
float DistanceDescripteurs(const t_vect2& a, const t_vect2& b) {
    float somme = 0.0f;
    for (int c = 0; c < 2; ++c) {
        double d = double(b[std::size_t(c)]) - a[std::size_t(c)];
        while (d > kPi) d -= 2 * kPi;
        while (d < -kPi) d += 2 * kPi;
        somme += static_cast<float>(std::fabs(d));
    }
    return somme;
}

// Greedy matching of two descriptor lists (cheapest pairs first, each
// descriptor used once, pairs under pi/2 only). Answers the pairs (a, b).
std::vector<std::pair<std::size_t, std::size_t>> ApparierCoins(const std::vector<t_vect2>& A,
                                                               const std::vector<t_vect2>& B) {
    struct Paire {
        float distance;
        std::size_t a, b;
    };
    std::vector<Paire> paires;
    for (std::size_t a = 0; a < A.size(); ++a)
        for (std::size_t b = 0; b < B.size(); ++b) {
            const float d = DistanceDescripteurs(A[a], B[b]);
            if (d < kDemiPi) paires.push_back({d, a, b});
        }
    std::stable_sort(paires.begin(), paires.end(),
                     [](const Paire& x, const Paire& y) { return x.distance < y.distance; });
    std::vector<bool> prisA(A.size()), prisB(B.size());
    std::vector<std::pair<std::size_t, std::size_t>> resultat;
    for (const Paire& p : paires) {
        if (prisA[p.a] || prisB[p.b]) continue;
        prisA[p.a] = prisB[p.b] = true;
        resultat.emplace_back(p.a, p.b);
    }
    return resultat;
}

// Moves corner p of a sorted index list one step (down, or up) to make room,
// pushing its neighbours while the order is not restored; false when no gap
// above 1 exists in that direction among the interior positions.
bool DecalerIndiceCoin(std::vector<std::int32_t>& F, std::size_t p, bool p_haut) {
    const std::size_t n = F.size();
    if (n < 3 || p == 0 || p >= n - 1) return false;
    bool trouve = false;
    if (p_haut) {
        for (std::size_t q = p; q + 1 < n && q <= n - 2 && !trouve; ++q) trouve = F[q + 1] - F[q] > 1;
    } else {
        for (std::size_t q = p; q >= 1 && !trouve; --q) trouve = F[q] - F[q - 1] > 1;
    }
    if (!trouve) return false;
    if (p_haut) {
        F[p] += 1;
        for (std::size_t q = p + 1; q < n && F[q] <= F[q - 1]; ++q) F[q] = F[q - 1] + 1;
    } else {
        F[p] -= 1;
        for (std::size_t q = p; q >= 1 && F[q - 1] >= F[q]; --q) F[q - 1] = F[q] - 1;
    }
    return true;
}

class ConstructeurSections {
public:
    ConstructeurSections(t_pMat& p_mat, std::int32_t p_Q) : p(p_mat), Q(p_Q) {
        methode = p.f_SectionDiscretizationMethod;
        demiSections = methode != 6;
        G = demiSections ? nint((Q + 1) / 2.0) : Q;
    }

    void Construire(t_liste_polygone_2d& p_liste);

private:
    t_polygone_2d* Contour(std::int32_t i) const {
        return i < p.f_listePolySections.Count() ? p.f_listePolySections.get_element(i) : nullptr;
    }
    bool Rediscretiser(std::int32_t i) const {
        return i < p.f_listeRediscretiseSections.Count() ? p.f_listeRediscretiseSections.get_valeur(i) : true;
    }
    t_vect2 Offset(std::int32_t i) const {
        return i < p.f_OffsetSectionsTube.Count() ? p.f_OffsetSectionsTube.get_element(i) : vect2_nul;
    }
    void Nettoyer(std::int32_t i);
    void CouperDemiSection(Station& s);
    void CalculerCoinsSections(std::int32_t i);
    void RecalerCoinsSection(Station& s);
    std::unique_ptr<t_polygone_2d> Ellipse(std::int32_t i) const;
    std::unique_ptr<t_polygone_2d> Brut(std::int32_t i) const;
    std::unique_ptr<t_polygone_2d> Reechantillonne(Station& s);
    std::unique_ptr<t_polygone_2d> Rayons(std::int32_t i, const Station& s) const;

    t_pMat& p;
    std::int32_t Q;
    std::int32_t G;
    std::int32_t methode;
    bool demiSections;
    bool coinsUtilisables = true;
    std::vector<Station> stations;
    std::vector<std::int32_t> compteurs;  // points between corners, from the first resampled station
    bool compteursFixes = false;
};

void ConstructeurSections::Nettoyer(std::int32_t i) {
    Station& s = stations[std::size_t(i)];
    const t_polygone_2d* source = Contour(i);
    if (source == nullptr || source->Count() == 0 || !Rediscretiser(i)) return;
    auto B = std::make_unique<t_polygone_2d>(*source);
    const auto centre = [&B] {
        t_vect2 c = B->BaryCentre();
        if (std::fabs(c[1]) < 1e-8f) c[1] = 0.0f;
        return c;
    };
    s.centre = centre();
    B->retirer_doublons_consecutif(1e-5f, false, true);
    const bool trigo = B->SensRotationIsTrigo();
    const auto concave = [&](std::int32_t k) {
        const float a = B->AngleAuPoint(k, true, true);
        return trigo ? !(a > 0.0f) : !(a < 0.0f);
    };
    for (std::int32_t k = 1; k < B->Count() - 1;) {
        if (concave(k)) {
            B->supprimer_element(k);
            if (k > 1) --k;
        } else {
            ++k;
        }
    }
    if (B->Count() > 3 && std::fabs(B->premier()[1] - s.centre[1]) >= 1e-8f) {
        while (B->Count() >= 4 && concave(0)) {
            B->supprimer_element(0);
            B->set_element(B->Count() - 1, B->premier());
        }
        s.centre = centre();
    }
    if (B->IsFerme(1e-8f) && std::fabs(B->GetAngleRotationTotal(s.centre)) > 7.853981633974483)
        coinsUtilisables = false;
    s.B = std::move(B);
}

void ConstructeurSections::CouperDemiSection(Station& s) {
    t_polygone_2d copie(*s.B);
    if (!copie.SensRotationIsTrigo()) copie.inverser();
    t_intersection_poly_2d res;
    IntersectionDroitePolygone2d(copie, s.centre, {1.0f, 0.0f}, res);
    if (res.nb != 2) {
        tv::ShowUserMessage("Problem with mast section data.");
        return;
    }
    // The later segment first, so the earlier index stays valid.
    struct Croisement {
        t_vect2 P;
        std::int32_t seg;
    };
    Croisement c1{res.Pt1, res.idSeg1}, c2{res.Pt2, res.idSeg2};
    if (c1.seg > c2.seg) std::swap(c1, c2);
    copie.inserer(c2.P, c2.seg + 1);
    copie.inserer(c1.P, c1.seg + 1);
    const std::int32_t i1 = c1.seg + 1, i2 = c2.seg + 2;
    copie.StartPolyFermeAtIndice(c1.P[0] >= c2.P[0] ? i1 : i2);
    copie.retirer_doublons_consecutif(1e-5f, false, false);
    if (copie.Count() > 0) copie.supprimer_element(copie.Count() - 1);
    for (std::int32_t k = 1; k < copie.Count();) {
        if (copie.get_element(k)[1] < s.centre[1] - 1e-6f)
            copie.supprimer_element(k);
        else
            ++k;
    }
    if (copie.Count() < 2) {
        tv::ShowUserMessage("Problem with mast section data.");
        return;
    }
    copie.set_element(0, {copie.premier()[0], s.centre[1]});
    copie.set_element(copie.Count() - 1, {copie.dernier()[0], s.centre[1]});
    if (copie.Count() < 50) {
        const float pas = copie.longueur_dev() / 50.0f;
        auto dense = std::make_unique<t_polygone_2d>();
        for (std::int32_t k = 0; k < copie.Count(); ++k) {
            const t_vect2 A = copie.get_element(k);
            dense->Ajouter(A);
            if (k + 1 == copie.Count() || !(pas > 0.0f)) continue;
            const t_vect2 B = copie.get_element(k + 1);
            const std::int32_t n = std::max(0, nint(distance_2d(A, B) / pas) - 1);
            for (std::int32_t j = 1; j <= n; ++j)
                dense->Ajouter(
                    {A[0] + (B[0] - A[0]) * j / float(n + 1), A[1] + (B[1] - A[1]) * j / float(n + 1)});
        }
        s.B = std::move(dense);
    } else {
        s.B = std::make_unique<t_polygone_2d>(copie);
    }
}

void ConstructeurSections::RecalerCoinsSection(Station& s) {
    const t_polygone_2d& B = *s.B;
    std::vector<t_vect2> tous;
    for (std::int32_t k = 0; k < B.Count(); ++k) tous.push_back(Descripteur(B, s.centre, k));
    struct Coin {
        std::int32_t indice;
        bool depart;
    };
    std::vector<Coin> coins;
    for (std::size_t d = 0; d < s.descripteurs.size(); ++d) {
        std::int32_t meilleur = 0;
        float dmin = 1e30f;
        for (std::size_t k = 0; k < tous.size(); ++k) {
            const float dist = DistanceDescripteurs(s.descripteurs[d], tous[k]);
            if (dist < dmin) {
                dmin = dist;
                meilleur = std::int32_t(k);
            }
        }
        coins.push_back({meilleur, std::int32_t(d) == s.decalage});
    }
    std::stable_sort(coins.begin(), coins.end(),
                     [](const Coin& a, const Coin& b) { return a.indice < b.indice; });
    std::vector<std::int32_t> F;
    for (const Coin& c : coins) F.push_back(c.indice);
    for (std::size_t k = 0; k + 1 < F.size(); ++k) {
        if (F[k] != F[k + 1]) continue;
        if (!DecalerIndiceCoin(F, k, false)) DecalerIndiceCoin(F, k + 1, true);
    }
    s.coins.clear();
    s.descripteurs.clear();
    s.decalage = -1;
    for (std::size_t k = 0; k < F.size(); ++k) {
        const std::int32_t indice = std::clamp(F[k], 0, B.Count() - 1);
        s.coins.push_back(indice);
        s.descripteurs.push_back(tous[std::size_t(indice)]);
        if (coins[k].depart) s.decalage = std::int32_t(k);
    }
}

void ConstructeurSections::CalculerCoinsSections(std::int32_t i) {
    const std::int32_t n = std::int32_t(stations.size());
    if (i >= n) return;
    Station& s = stations[std::size_t(i)];
    if (!s.B) {
        CalculerCoinsSections(i + 1);
        return;
    }
    if (s.coinsCalcules) return;
    s.coinsCalcules = true;
    const t_polygone_2d& B = *s.B;
    s.coins.clear();
    s.descripteurs.clear();
    for (std::int32_t k = 0; k < B.Count(); ++k) {
        if (k == 0 || k == B.Count() - 1 || std::fabs(B.AngleAuPoint(k, false, false)) > kPi / 8) {
            s.coins.push_back(k);
            s.descripteurs.push_back(Descripteur(B, s.centre, k));
        }
    }
    s.nbCoinsPropres = std::int32_t(s.coins.size());
    // The nearest earlier outlined station: its unmatched corners join ours.
    for (std::int32_t j = i - 1; j >= 0; --j) {
        const Station& avant = stations[std::size_t(j)];
        if (!avant.B) continue;
        const auto paires = ApparierCoins(avant.descripteurs, s.descripteurs);
        std::vector<bool> apparie(avant.descripteurs.size());
        for (const auto& [a, b] : paires) apparie[a] = true;
        for (std::size_t a = 0; a < avant.descripteurs.size(); ++a)
            if (!apparie[a]) s.descripteurs.push_back(avant.descripteurs[a]);
        break;
    }
    // The nearest later outlined station, computed first.
    std::int32_t k = i + 1;
    while (k < n && !stations[std::size_t(k)].B) ++k;
    if (k < n) {
        CalculerCoinsSections(k);
        const Station& apres = stations[std::size_t(k)];
        const auto paires = ApparierCoins(apres.descripteurs, s.descripteurs);
        std::vector<bool> apparie(apres.descripteurs.size());
        for (const auto& [a, b] : paires) {
            apparie[a] = true;
            if (std::int32_t(a) == apres.decalage) s.decalage = std::int32_t(b);
        }
        for (std::size_t a = 0; a < apres.descripteurs.size(); ++a) {
            if (apparie[a]) continue;
            s.descripteurs.push_back(apres.descripteurs[a]);
            if (std::int32_t(a) == apres.decalage) s.decalage = std::int32_t(s.descripteurs.size()) - 1;
        }
    } else {
        s.decalage = 0;
    }
    RecalerCoinsSection(s);
}

std::unique_ptr<t_polygone_2d> ConstructeurSections::Ellipse(std::int32_t i) const {
    const t_vect3 sec = p.f_sectionsTube.get_element(i);
    const double a = sec[0], b = sec[1];
    const t_vect2 o = Offset(i);
    auto poly = std::make_unique<t_polygone_2d>();
    for (std::int32_t k = 0; k < Q; ++k) {
        const double theta = 2 * kPi * k / (Q - 1);
        const double den = std::sqrt(std::pow(a * std::sin(theta), 2) + std::pow(b * std::cos(theta), 2));
        // A zero axis puts its points on the centre.
        const double r = den > 0.0 ? a * b / den : 0.0;
        poly->Ajouter(
            {static_cast<float>(r * std::cos(theta)) + o[0], static_cast<float>(r * std::sin(theta)) + o[1]});
    }
    poly->set_element(Q - 1, poly->premier());  // closed exactly
    return poly;
}

std::unique_ptr<t_polygone_2d> ConstructeurSections::Brut(std::int32_t i) const {
    const t_vect2 o = Offset(i);
    auto poly = std::make_unique<t_polygone_2d>(*Contour(i));
    for (std::int32_t k = 0; k < poly->Count(); ++k) {
        const t_vect2 v = poly->get_element(k);
        poly->set_element(k, {v[0] + o[0], v[1] + o[1]});
    }
    poly->retirer_doublons_consecutif(1e-5f, false, true);
    const t_cadre cadre = poly->cadre(true);
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
    for (std::int32_t k = 0; k < poly->Count(); ++k) {
        const t_vect2 v = poly->get_element(k);
        xmin = std::min(xmin, v[0]);
        xmax = std::max(xmax, v[0]);
        ymin = std::min(ymin, v[1]);
        ymax = std::max(ymax, v[1]);
    }
    (void)cadre;
    const t_vect2 droite{xmax, (ymin + ymax) / 2}, gauche{xmin, (ymin + ymax) / 2};
    t_liste_indice proteges;
    for (std::int32_t k = 0; k < poly->Count(); ++k)
        if (egaux_2d(poly->get_element(k), droite, 1e-5f) || egaux_2d(poly->get_element(k), gauche, 1e-5f))
            proteges.ajouter(k);
    while (poly->Count() > Q) {
        const std::int32_t k = poly->trouveIndicePointAnglePlusFaible(true, &proteges);
        if (k < 0) break;
        poly->supprimer_element(k);
        for (int j = 0; j < proteges.Count(); ++j)
            if (proteges.get_valeur(j) > k) proteges.SetAt(j, proteges.get_valeur(j) - 1);
    }
    while (poly->Count() < Q) {
        const std::int32_t k = poly->trouveIndiceDepSegmentPlusLong();
        if (k < 0 || k + 1 >= poly->Count()) {
            poly->Ajouter({0.0f, 0.0f});
            continue;
        }
        const t_vect2 m = milieu_2d(poly->get_element(k), poly->get_element(k + 1));
        poly->inserer(m, k + 1);
    }
    const std::int32_t debut = poly->trouveIndicePointPlusProche(droite);
    if (debut > 0 && debut < poly->Count() - 1) poly->StartPolyFermeAtIndice(debut);
    return poly;
}

std::unique_ptr<t_polygone_2d> ConstructeurSections::Reechantillonne(Station& s) {
    const t_polygone_2d& B = *s.B;
    std::vector<std::int32_t> F = s.coins;
    if (F.empty() || F.back() != B.Count() - 1) F.push_back(B.Count() - 1);
    F[0] = 0;  // the first pair always starts at the first point
    const std::int32_t nbCoins = std::int32_t(F.size());
    const std::int32_t D = G - nbCoins;
    const float S = B.longueur_dev();
    auto resultat = std::make_unique<t_polygone_2d>();
    if (!compteursFixes) {
        compteurs.clear();
        float s1 = 0.0f;
        const float dernier =
            nbCoins >= 2 ? B.longueur_dev_entre(F[std::size_t(nbCoins - 2)], F.back()) : 0.0f;
        for (std::int32_t k = 0; k + 1 < nbCoins; ++k) {
            std::int32_t pk;
            if (methode == 0 || methode >= 7) {
                const double t1 = AnglePolaire(vecteur_2d(s.centre, B.get_element(F[std::size_t(k)])));
                const double t2 = AnglePolaire(vecteur_2d(s.centre, B.get_element(F[std::size_t(k + 1)])));
                pk = nint(D * (t2 - t1) / kPi);
            } else {
                const float l = B.longueur_dev_entre(F[std::size_t(k)], F[std::size_t(k + 1)]);
                if (methode == 5)
                    pk = k + 2 == nbCoins ? 0 : nint(D * l / std::max(S - dernier, 1e-12f));
                else
                    pk = nint(D * l / std::max(S, 1e-12f));
                s1 += l;
            }
            compteurs.push_back(std::max(pk, 0));
        }
        compteursFixes = true;
    }
    float s1 = 0.0f;
    for (std::int32_t k = 0; k + 1 < nbCoins; ++k) {
        const std::int32_t a = F[std::size_t(k)], b = F[std::size_t(k + 1)];
        resultat->Ajouter(B.get_element(a));
        std::int32_t pk = k < std::int32_t(compteurs.size()) ? compteurs[std::size_t(k)] : 0;
        const std::int32_t R = nbCoins + resultat->Count() + pk - k - 1;
        if (R > G) pk -= R - G;
        if (k + 2 == nbCoins && R < G) pk += G - R;
        pk = std::max(pk, 0);
        const float l = B.longueur_dev_entre(a, b);
        if (methode == 0 || methode >= 7) {
            const double t1 = AnglePolaire(vecteur_2d(s.centre, B.get_element(a)));
            const double t2 = AnglePolaire(vecteur_2d(s.centre, B.get_element(b)));
            for (std::int32_t j = 1; j <= pk; ++j)
                resultat->Ajouter(
                    RayonContour(B, s.centre, static_cast<float>(t1 + j * (t2 - t1) / (pk + 1))));
        } else if (methode == 1 || methode == 6) {
            for (std::int32_t j = 1; j <= pk; ++j)
                resultat->Ajouter(B.PointaRel((s1 + j * l / float(pk + 1)) / S, S, false));
        } else {
            std::unique_ptr<t_polygone_2d> troncon = B.fragment(a, b, false, true);
            if (methode == 2)
                troncon->discretiserSansTenirCompteDesCoinsMethodeFleche(pk + 1, true);
            else
                troncon->discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(
                    LoiRepartitionGeometrique(pk + 1));
            std::int32_t ajoutes = 0;
            for (std::int32_t j = 1; j + 1 < troncon->Count() && ajoutes < pk; ++j, ++ajoutes)
                resultat->Ajouter(troncon->get_element(j));
            // A resampling that gave fewer points is completed along the length.
            for (; ajoutes < pk; ++ajoutes)
                resultat->Ajouter(B.PointaRel((s1 + (ajoutes + 1) * l / float(pk + 1)) / S, S, false));
        }
        s1 += l;
    }
    resultat->Ajouter(B.dernier());
    if (methode == 4 || methode == 5) resultat->inverser();
    if (demiSections) {
        const std::int32_t nb = resultat->Count();
        for (std::int32_t m = 1; m <= nb - 1; ++m) {
            const t_vect2 v = resultat->get_element(nb - m - 1);
            resultat->Ajouter({v[0], 2 * s.centre[1] - v[1]});
        }
    }
    return resultat;
}

std::unique_ptr<t_polygone_2d> ConstructeurSections::Rayons(std::int32_t i, const Station& s) const {
    const t_polygone_2d& B = *s.B;
    auto resultat = std::make_unique<t_polygone_2d>();
    for (std::int32_t k = 0; k < Q; ++k)
        resultat->Ajouter(RayonContour(B, s.centre, static_cast<float>(2 * kPi * k / (Q - 1))));
    // Sharp vertices replace the nearest free ray point on their side.
    const t_polygone_2d& brut = *Contour(i);
    float ymin = 1e30f, ymax = -1e30f;
    for (std::int32_t k = 0; k < brut.Count(); ++k) {
        ymin = std::min(ymin, brut.get_element(k)[1]);
        ymax = std::max(ymax, brut.get_element(k)[1]);
    }
    struct Coin {
        float angle;
        t_vect2 P;
    };
    std::vector<Coin> coins;
    for (std::int32_t k = 1; k < B.Count() - 1; ++k) {
        const float a = std::fabs(B.AngleAuPoint(k, false, false));
        const t_vect2 P = B.get_element(k);
        if (a > kPi / 8 && std::fabs(P[1] - s.centre[1]) > (ymax - ymin) / 200.0f) coins.push_back({a, P});
    }
    std::stable_sort(coins.begin(), coins.end(),
                     [](const Coin& a, const Coin& b) { return a.angle > b.angle; });
    std::vector<bool> verrou(std::size_t(Q), false);
    verrou[0] = true;
    verrou[std::size_t(nint((Q - 1) / 2.0))] = true;
    for (const Coin& c : coins) {
        std::int32_t debut, fin;
        if (c.P[1] > s.centre[1]) {
            debut = 1;
            fin = Q / 2 - 1;
        } else {
            debut = Q - Q / 2;
            fin = Q - 2;
        }
        std::int32_t meilleur = -1;
        float dmin = 1e30f;
        for (std::int32_t k = debut; k <= fin; ++k) {
            if (k < 0 || k >= Q || verrou[std::size_t(k)]) continue;
            const float d = distance_2d(resultat->get_element(k), c.P);
            if (d < dmin) {
                dmin = d;
                meilleur = k;
            }
        }
        if (meilleur < 0) continue;
        resultat->set_element(meilleur, c.P);
        verrou[std::size_t(meilleur)] = true;
    }
    return resultat;
}

void ConstructeurSections::Construire(t_liste_polygone_2d& p_liste) {
    const std::int32_t n = p.f_sectionsTube.Count();
    // 1. Custom outlines run counter-clockwise.
    for (std::int32_t i = 0; i < p.f_listePolySections.Count(); ++i) {
        t_polygone_2d* c = p.f_listePolySections.get_element(i);
        if (c != nullptr && c->Count() >= 3 && !c->SensRotationIsTrigo()) c->inverser();
    }
    // 2. Cleaning.
    stations.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) Nettoyer(i);
    // 3-4. Half sections and corners.
    if (coinsUtilisables) {
        if (demiSections)
            for (Station& s : stations)
                if (s.B) CouperDemiSection(s);
        CalculerCoinsSections(0);
        std::int32_t nbPrecedent = -1;
        for (Station& s : stations) {
            if (!s.B) continue;
            // The matching gives every station the same corner list; the
            // outlines' own corners tell the user that shapes disagree.
            const std::int32_t nb = std::int32_t(s.coins.size());
            if (nbPrecedent >= 0 && s.nbCoinsPropres != nbPrecedent)
                tv::ShowUserMessage("Section optimization problem!");
            nbPrecedent = s.nbCoinsPropres;
            if (s.decalage > 0 && s.decalage < nb) {
                std::rotate(s.coins.begin(), s.coins.begin() + s.decalage, s.coins.end());
                std::rotate(s.descripteurs.begin(), s.descripteurs.begin() + s.decalage,
                            s.descripteurs.end());
            }
            s.decalage = 0;
        }
    }
    // 5. One outline per station.
    for (std::int32_t i = 0; i < n; ++i) {
        const t_polygone_2d* c = Contour(i);
        std::unique_ptr<t_polygone_2d> contour;
        Station& s = stations[std::size_t(i)];
        if (c == nullptr || c->Count() == 0) {
            contour = Ellipse(i);
            p_liste.Ajouter(std::move(contour));
            continue;
        }
        if (!Rediscretiser(i) || !s.B || s.B->Count() < 2) {
            contour = Brut(i);
            p_liste.Ajouter(std::move(contour));
            continue;
        }
        contour = coinsUtilisables ? Reechantillonne(s) : Rayons(i, s);
        const t_vect2 o = Offset(i);
        for (std::int32_t k = 0; k < contour->Count(); ++k) {
            const t_vect2 v = contour->get_element(k);
            contour->set_element(k, {v[0] + o[0], v[1] + o[1]});
        }
        p_liste.Ajouter(std::move(contour));
    }
}

}  // namespace

t_liste_reels LoiRepartitionGeometrique(std::int32_t p_n) {
    t_liste_reels loi;
    if (p_n <= 0) return loi;
    const std::int32_t c = std::min(nint(0.3 * p_n), p_n);
    double somme = 0.0;
    std::vector<double> poids;
    for (std::int32_t i = 0; i < c; ++i) poids.push_back(1.0);
    double w = 1.0;
    for (std::int32_t i = c; i < p_n; ++i) {
        w *= 0.85;
        poids.push_back(w);
    }
    for (const double x : poids) somme += x;
    for (auto it = poids.rbegin(); it != poids.rend(); ++it) loi.ajouter(static_cast<float>(*it / somme));
    return loi;
}

void t_Mat::CalculerSectionsTube(t_liste_polygone_2d& p_liste, std::int32_t p_Q) {
    ConstructeurSections constructeur(*f_pMat, std::max(p_Q, 3));
    constructeur.Construire(p_liste);
}
