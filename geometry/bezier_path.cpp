/*
 * Keeps a Bezier path as an owned, ordered list of cubic elements and edits it either element by
 * element or through integer control-point codes. get_point_controle and set_point_controle decode
 * those codes, and writes at interior junctions go to set_point_controle_jonction so that
 * neighbouring elements stay joined. The list-editing and point-writing methods clear the two
 * cache flags through invalider_courbe. GetPolygone and GetPolygone_precis rebuild their sampled
 * polygons lazily when a flag is cleared or the elements' revision sum has changed. Length, area,
 * centre, the inside test and isFerme all read the cached polygon, and the parameter methods map a
 * path t onto an element index and a local t.
 */
#include "geometry/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/errors.h"
#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace {

using tv::F;

// The sum is taken in double and rounded back to float once by F.
t_vect2 plus(const t_vect2& a, const t_vect2& b) {
    return {F(double(a[0]) + b[0]), F(double(a[1]) + b[1])};
}

// Each coordinate is multiplied in double and then rounded back by F.
t_vect2 times(const t_vect2& v, double k) {
    return {F(v[0] * k), F(v[1] * k)};
}

}  // namespace

// Because transferer starts from an empty list here, every element is a fresh copy. f_precision
// and f_updateTangents are not transferred, so a copy keeps their defaults of 0 and true.
t_bezier::t_bezier(const t_bezier& p_source, bool p_copieSelection) {
    transferer(p_source, false, p_copieSelection);
}

// Only the flags are cleared: the old polygons stay allocated until the next Get call replaces
// them.
void t_bezier::invalider_courbe() {
    f_Polygone_ok = false;
    f_polygone_precis_ok = false;
}

// Checked access over [0, Count). Unlike get_element, it never clamps.
t_element_bezier& t_bezier::element(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return *f_elements[static_cast<std::size_t>(p_indice)];
}

void t_bezier::transferer(const t_bezier& p_source, bool p_transfertOnlyProperties, bool p_copieSelection) {
    // Transferring onto itself leaves everything as it is, including the selection and the caches.
    if (&p_source == this) return;
    if (!p_transfertOnlyProperties) {
        const std::size_t n = p_source.f_elements.size();
        // Existing element objects are reused for the shared prefix. With 5 elements here and 3 in
        // the source, three are overwritten and two are freed. With 2 here and 3 in the source,
        // two are overwritten and one copy is appended.
        const std::size_t common = std::min(n, f_elements.size());
        for (std::size_t i = 0; i < common; ++i) f_elements[i]->transferer(*p_source.f_elements[i]);
        f_elements.resize(common);
        for (std::size_t i = common; i < n; ++i)
            f_elements.push_back(std::make_unique<t_element_bezier>(*p_source.f_elements[i]));
    }
    f_ferme = p_source.f_ferme;
    f_BezierLayerIdent = p_source.f_BezierLayerIdent;
    f_width = p_source.f_width;
    f_couleur = p_source.f_couleur;
    if (p_copieSelection) f_ind_pt_select.transfererFrom(p_source.f_ind_pt_select);
    // The caches are cleared even when only properties were copied.
    invalider_courbe();
}

// ---- Elements ----

t_element_bezier* t_bezier::get_element(std::int32_t p_indice) const {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    if (f_elements.empty()) return nullptr;
    // Index 7 on a 3-element path returns element 2 rather than raising.
    if (p_indice >= Count()) return f_elements.back().get();
    return f_elements[static_cast<std::size_t>(p_indice)].get();
}

void t_bezier::set_element(std::int32_t i, std::unique_ptr<t_element_bezier> p_element) {
    if (i < 0) throw EListError::OutOfBounds(i);
    // Any index past the end appends, so i = 10 on 3 elements lands at index 3.
    if (i >= Count()) {
        f_elements.push_back(std::move(p_element));
    } else if (f_elements[static_cast<std::size_t>(i)].get() == p_element.get()) {
        // The same object handed back: it is already ours, keep one owner.
        (void)p_element.release();
    } else {
        // The assignment destroys the element that was stored here.
        f_elements[static_cast<std::size_t>(i)] = std::move(p_element);
    }
    invalider_courbe();
}

void t_bezier::ajoute(std::unique_ptr<t_element_bezier> p_element) {
    f_elements.push_back(std::move(p_element));
    invalider_courbe();
}

void t_bezier::insere_au_debut(std::unique_ptr<t_element_bezier> p_element) {
    // No point is moved, so the new element's end need not meet the former start.
    f_elements.insert(f_elements.begin(), std::move(p_element));
    invalider_courbe();
}

void t_bezier::insere_au_debut_sans_modifier(std::unique_ptr<t_element_bezier> p_element) {
    if (f_elements.empty()) {
        p_element->redresse();
        f_elements.push_back(std::move(p_element));
    } else {
        // Only the new element's P3 is moved; its P0 and handles stay as given, and it is not
        // straightened on a non-empty path.
        const t_vect2 from = premier().get_point_controle(0);
        p_element->set_point_controle(3, from);
        f_elements.insert(f_elements.begin(), std::move(p_element));
    }
    invalider_courbe();
}

void t_bezier::insere(std::int32_t p_indice, std::unique_ptr<t_element_bezier> p_element) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    // The reference is taken before the move empties p_element; the object itself lives on inside
    // f_elements.
    t_element_bezier& E = *p_element;
    // Any index past the last element appends at the current end point. An empty path receives the
    // element with its points untouched apart from the straightening.
    if (p_indice > Count() - 1) {
        if (p_indice != 0 && !f_elements.empty()) {
            const t_vect2 to = dernier().get_point_controle(3);
            E.set_point_controle(0, to);
            E.set_point_controle(3, to);
        }
        f_elements.push_back(std::move(p_element));
    } else {
        // With Count 3, insere(1, e) gives e both ends at element 1's P0, which is the junction it
        // is inserted in front of.
        const t_vect2 from = element(p_indice).get_point_controle(0);
        E.set_point_controle(0, from);
        E.set_point_controle(3, from);
        f_elements.insert(f_elements.begin() + p_indice, std::move(p_element));
    }
    E.redresse();
    invalider_courbe();
}

void t_bezier::AjouteBezier(const t_bezier& p_bezier, bool p_SensInverse) {
    // Copies first: p_bezier may be this path.
    std::vector<std::unique_ptr<t_element_bezier>> copies;
    const std::int32_t n = p_bezier.Count();
    for (std::int32_t k = 0; k < n; ++k) {
        // In reverse mode, n = 3 gives i = 2, 1, 0, and each copy is inverted so the appended
        // chain runs backwards. Its start is not moved onto this path's end.
        const std::int32_t i = p_SensInverse ? n - 1 - k : k;
        auto e = std::make_unique<t_element_bezier>(*p_bezier.f_elements[static_cast<std::size_t>(i)]);
        if (p_SensInverse) e->inverser();
        copies.push_back(std::move(e));
    }
    for (auto& e : copies) f_elements.push_back(std::move(e));
    invalider_courbe();
}

void t_bezier::InsereBezierAuDebut(const t_bezier& p_bezier, bool p_SensInverse) {
    std::vector<std::unique_ptr<t_element_bezier>> ahead;
    const std::int32_t n = p_bezier.Count();
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t i = p_SensInverse ? n - 1 - k : k;
        auto e = std::make_unique<t_element_bezier>(*p_bezier.f_elements[static_cast<std::size_t>(i)]);
        if (p_SensInverse) e->inverser();
        ahead.push_back(std::move(e));
    }
    // The existing elements are moved after the copies. The copies were taken first, so passing
    // this path as p_bezier still works.
    for (auto& e : f_elements) ahead.push_back(std::move(e));
    f_elements = std::move(ahead);
    invalider_courbe();
}

void t_bezier::initialise_from_poly(const t_polygone_2d& p_source) {
    f_elements.clear();
    const std::int32_t n = p_source.Count();
    // Only P0, P3 and the segment flag are set here; the handles keep the element's default
    // values.
    auto straight = [](const t_vect2& a, const t_vect2& b) {
        auto e = std::make_unique<t_element_bezier>();
        e->SetSegment(true);
        e->set_point_controle(0, a);
        e->set_point_controle(3, b);
        return e;
    };
    // One point gives one zero-length element, n points give n - 1 elements, and zero points leave
    // the path empty.
    if (n == 1) f_elements.push_back(straight(p_source[0], p_source[0]));
    f_elements.reserve(static_cast<std::size_t>(std::max(n - 1, 0)));
    for (std::int32_t i = 0; i + 1 < n; ++i) f_elements.push_back(straight(p_source[i], p_source[i + 1]));
    invalider_courbe();
}

void t_bezier::fermer() {
    const t_vect2 from = get_point_controle(0), to = get_point_controle(1);
    // The end (code 1) is joined back to the start (code 0) by a straight element only when they
    // are more than 1e-9 apart. The flag is set even on an empty path.
    if (!f_elements.empty() && distance_2d(from, to) > 1e-9f) {
        auto e = std::make_unique<t_element_bezier>();
        e->SetSegment(true);
        e->set_point_controle(0, to);
        e->set_point_controle(3, from);
        ajoute(std::move(e));
    }
    f_ferme = true;
}

void t_bezier::StartBezierWithElem(std::int32_t p_idElem) {
    if (f_elements.empty() || p_idElem <= 0) return;
    // This is a left rotation by p_idElem modulo Count: with 4 elements and 6, k = 2 gives the
    // order 2, 3, 0, 1. Points are not adjusted, so on an open path the former last and first
    // elements become neighbours without being joined.
    const auto k = static_cast<std::size_t>(p_idElem) % f_elements.size();
    std::rotate(f_elements.begin(), f_elements.begin() + static_cast<std::ptrdiff_t>(k), f_elements.end());
    invalider_courbe();
}

// ---- Selection ----

void t_bezier::tout_select() {
    f_ind_pt_select.vider();
    // The four end codes are followed by three codes for each interior junction. With 3 elements
    // that gives 4 + 2 × 3 = 10 codes, which is the 3 × Count + 1 that tout_est_select expects.
    for (std::int32_t c : {0, 1, 3, 4}) f_ind_pt_select.ajouter(c);
    for (std::int32_t i = 1; i < Count(); ++i) {
        f_ind_pt_select.ajouter(i * 10);
        f_ind_pt_select.ajouter(i * 10 + 1);
        f_ind_pt_select.ajouter(i * 10 + 2);
    }
}

bool t_bezier::tout_est_select() const {
    // Only the size of the selection is compared, not which codes it holds.
    return f_ind_pt_select.Count() == 3 * Count() + 1;
}

// ---- Codes ----

t_vect2 t_bezier::get_point_controle(std::int32_t p_indice) const {
    if (p_indice >= 0 && p_indice < 10) {
        if (f_elements.empty()) return {0.0f, 0.0f};
        // Codes 2, 6, 7 and 9 name no point and read (0, 0).
        switch (p_indice) {
            case 0:
            case 5:
                return premier().get_point_controle(0);
            case 1:
            case 8:
                return dernier().get_point_controle(3);
            case 3:
                return premier().get_point_controle(1);
            case 4:
                return dernier().get_point_controle(2);
            default:
                return {0.0f, 0.0f};
        }
    }
    // Division truncates, so 23 gives i = 2 and s = 3, which reads (0, 0). -15 gives i = -1 and s
    // = -5 and raises.
    const std::int32_t i = p_indice / 10, s = p_indice % 10;
    if (i < 0 || s < 0 || f_elements.empty()) throw EListError::OutOfBounds(i < 0 ? i : i - 1);
    // Past the last junction the code names the end. Its handle-after reads the first element's
    // P1, as on a closed path that wraps; for example, with 3 elements code 32 reads premier's P1.
    if (i >= Count()) {
        switch (s) {
            case 0:
            case 5:
                return dernier().get_point_controle(3);
            case 1:
            case 6:
                return dernier().get_point_controle(2);
            case 2:
            case 7:
                return premier().get_point_controle(1);
            default:
                return {0.0f, 0.0f};
        }
    }
    switch (s) {
        case 0:
        case 5:
            return element(i).get_point_controle(0);
        case 1:
        case 6:
            // i is at least 1 here, so the element before always exists.
            return element(i - 1).get_point_controle(2);
        case 2:
        case 7:
            return element(i).get_point_controle(1);
        default:
            return {0.0f, 0.0f};
    }
}

void t_bezier::set_point_controle(std::int32_t p_indice, const t_vect2& p_position) {
    if (p_indice >= 0 && p_indice < 10) {
        if (f_elements.empty()) return;
        switch (p_indice) {
            // The start and its handle move by the same offset. Start (0,0) with handle (1,0),
            // moved to (2,2), puts the handle at (3,2).
            case 0: {
                t_element_bezier& e = premier();
                const t_vect2 d = vecteur_2d(e.get_point_controle(0), p_position);
                const t_vect2 h = plus(e.get_point_controle(1), d);
                e.set_point_controle(0, p_position);
                e.set_point_controle(1, h);
                break;
            }
            case 1: {
                t_element_bezier& e = dernier();
                const t_vect2 d = vecteur_2d(e.get_point_controle(3), p_position);
                const t_vect2 h = plus(e.get_point_controle(2), d);
                e.set_point_controle(3, p_position);
                e.set_point_controle(2, h);
                break;
            }
            case 3:
                premier().set_point_controle(1, p_position);
                break;
            case 4:
                dernier().set_point_controle(2, p_position);
                break;
            case 5:
                premier().set_point_controle(0, p_position);
                break;
            case 8:
                dernier().set_point_controle(3, p_position);
                break;
            default:
                // Unused codes return before invalider_courbe, so nothing is recomputed.
                return;
        }
        invalider_courbe();
        return;
    }
    const std::int32_t i = p_indice / 10, s = p_indice % 10;
    // Writing accepts i == Count, which maps onto the end codes, but anything beyond Count raises.
    if (i < 0 || s < 0 || f_elements.empty() || i > Count()) throw EListError::OutOfBounds(i < 0 ? i : i - 1);
    if (i == Count()) {
        switch (s) {
            case 0:
                set_point_controle(1, p_position);
                break;
            case 1:
            case 6:
                set_point_controle(4, p_position);
                break;
            case 2:
            case 7:
                set_point_controle(3, p_position);
                break;
            case 5:
                set_point_controle(8, p_position);
                break;
            default:
                break;
        }
        return;
    }
    // Only interior junctions, 1 <= i < Count, reach here.
    set_point_controle_jonction(i, s, p_position);
}

void t_bezier::set_point_controle_jonction(std::int32_t p_junction, std::int32_t p_subCode,
                                           const t_vect2& N) {
    // A ends at the junction and B starts there.
    t_element_bezier& A = element(p_junction - 1);
    t_element_bezier& B = element(p_junction);
    switch (p_subCode) {
        case 0: {
            // The junction and both adjoining handles move by the same offset d, which keeps the
            // local tangent shape.
            const t_vect2 d = vecteur_2d(A.get_point_controle(3), N);
            const t_vect2 a2 = plus(A.get_point_controle(2), d);
            const t_vect2 b1 = plus(B.get_point_controle(1), d);
            A.set_point_controle(2, a2);
            A.set_point_controle(3, N);
            B.set_point_controle(0, N);
            B.set_point_controle(1, b1);
            break;
        }
        case 1:
        case 2: {
            // u and v are the two handle offsets before the move. The opposite handle is rebuilt
            // from the moved one, rotated by the old angle between them and scaled by their old
            // length ratio. For collinear handles u = (-1,0) and v = (2,0), moving the
            // handle-before to offset (0,-1) rotates it by π and doubles it, giving B's handle
            // offset (0,2).
            const t_vect2 u = vecteur_2d(A.get_point_controle(3), A.get_point_controle(2));
            const t_vect2 v = vecteur_2d(B.get_point_controle(0), B.get_point_controle(1));
            const double la = norme_2d(u), lb = norme_2d(v);
            if (p_subCode == 1) {
                // w is taken from B's P0 but applied from A's P3; both are the junction point
                // while the chain holds.
                const t_vect2 w = vecteur_2d(B.get_point_controle(0), N);
                A.set_point_controle(2, plus(A.get_point_controle(3), w));
                // A zero-length moved handle gives no ratio: the opposite one stays.
                if (la > 0.0)
                    B.set_point_controle(1, plus(B.get_point_controle(0),
                                                 times(rotation_2d_copie(w, angle_signe_2d(u, v)), lb / la)));
            } else {
                const t_vect2 w = vecteur_2d(A.get_point_controle(3), N);
                B.set_point_controle(1, plus(B.get_point_controle(0), w));
                if (lb > 0.0)
                    A.set_point_controle(2, plus(A.get_point_controle(3),
                                                 times(rotation_2d_copie(w, angle_signe_2d(v, u)), la / lb)));
            }
            break;
        }
        case 5:
            A.set_point_controle(3, N);
            B.set_point_controle(0, N);
            break;
        case 6:
            A.set_point_controle(2, N);
            break;
        case 7:
            B.set_point_controle(1, N);
            break;
        default:
            return;
    }
    invalider_courbe();
}

void t_bezier::reconstruireElements() {
    if (f_elements.empty()) return;
    // Rewriting each coupled code with its own value snaps each earlier element's P3 onto the
    // following element's P0, shifting its handle by the same gap. The start and end are
    // unchanged.
    set_point_controle(0, get_point_controle(0));
    set_point_controle(1, get_point_controle(1));
    for (std::int32_t i = 1; i < Count(); ++i) set_point_controle(i * 10, get_point_controle(i * 10));
}

t_vect2 t_bezier::pointLePlusProche(const t_vect2& p_point) const {
    // Only element ends are compared, not points along the curve. An empty path returns (1e10,
    // 1e10), and ties keep the first end found.
    t_vect2 best{1e10f, 1e10f};
    float dmin = 1e10f;
    for (const auto& e : f_elements) {
        for (std::int32_t k : {0, 3}) {
            const t_vect2 P = e->get_point_controle(k);
            const float d = distance_2d(p_point, P);
            if (d < dmin) {
                dmin = d;
                best = P;
            }
        }
    }
    return best;
}

std::int32_t t_bezier::indicePointLePlusProche(const t_vect2& p_point) const {
    double dmin = 1e15;
    std::int32_t best = 0;
    for (std::int32_t i = 0; i < Count(); ++i) {
        // Squared distances give the same order without a square root. Only each element's P0 is
        // compared, so the end (code 1) is never returned, and an empty path gives 0.
        const double d = distance_carre_2d(p_point, element(i).get_point_controle(0));
        if (d < dmin) {
            dmin = d;
            best = i;
        }
    }
    return best * 10;
}

std::int32_t t_bezier::IndicePtPrecedent(std::int32_t p_indice, bool p_bezierFerme) const {
    // With 4 elements, code 30 gives 20, and 10 gives 0, the start. The start's predecessor is the
    // last junction when closed and the end otherwise.
    if (p_indice == 0) return p_bezierFerme ? (Count() - 1) * 10 : 1;
    if (p_indice == 1) return (Count() - 1) * 10;
    return (p_indice / 10 - 1) * 10;
}

std::int32_t t_bezier::IndicePtSuivant(std::int32_t p_indice, bool p_bezierFerme) const {
    // With 3 elements, 0 gives 10, 10 gives 20, and 20 gives 1. The end's successor is 10 when
    // closed and 0 when open.
    if (p_indice == 1) return p_bezierFerme ? 10 : 0;
    const std::int32_t i = p_indice / 10;
    return i + 1 < Count() ? (i + 1) * 10 : 1;
}

void t_bezier::FillPolyWithControlPoints(t_polygone_2d& p_polyDest) const {
    // Appends the start and each junction, then the end: Count + 1 points, without clearing
    // p_polyDest. An empty path appends only the (0, 0) read for code 1.
    for (std::int32_t i = 0; i < Count(); ++i) p_polyDest.Ajouter(get_point_controle(i * 10));
    p_polyDest.Ajouter(get_point_controle(1));
}

void t_bezier::FindElementsAdjacentsAuPoint(std::int32_t p_idPtControle, t_element_bezier*& pv_elemAv,
                                            t_element_bezier*& pv_elemAp) const {
    pv_elemAv = nullptr;
    pv_elemAp = nullptr;
    if (f_elements.empty()) return;
    const std::int32_t c = p_idPtControle;
    if (c == 0 || c == 5) {
        // The geometric isFerme test decides the wrap, not the f_ferme flag. Handle codes leave
        // both pointers null.
        pv_elemAv = isFerme() ? &dernier() : nullptr;
        pv_elemAp = &premier();
    } else if (c == 1 || c == 6) {
        pv_elemAv = &dernier();
        pv_elemAp = isFerme() ? &premier() : nullptr;
    } else if (c >= 10 && (c % 10 == 0 || c % 10 == 5)) {
        const std::int32_t i = c / 10;
        // For the junction code i = Count (the end), only the element before is found.
        if (i >= 1 && i <= Count()) pv_elemAv = &element(i - 1);
        if (i < Count()) pv_elemAp = &element(i);
    }
}

// ---- Parameters ----

t_vect2 t_bezier::coordonnees(float p_param) const {
    if (f_elements.empty()) return {0.0f, 0.0f};
    if (std::fabs(double(p_param) - 1.0) < 1e-10) return dernier().coordonnees(1.0f);
    // Parameters within 1e-10 of 0 or 1 return the exact end points.
    if (std::fabs(double(p_param)) < 1e-10) return premier().coordonnees(0.0f);
    // With 4 elements, t = 0.6 gives x = 2.4, so element 2 at local 0.4. t = 1.2 gives x = 4.8,
    // clamped to element 3 at local 1.8.
    const double x = double(Count()) * p_param;
    // Outside [0, 1] the nearest end element extrapolates.
    const std::int64_t k = std::clamp<std::int64_t>(tronquer_tolerant(x), 0, Count() - 1);
    return element(static_cast<std::int32_t>(k)).coordonnees(F(x - double(k)));
}

float t_bezier::temps_correspondant(const t_vect2& p_point) const {
    constexpr std::int32_t n = precision_defaut_bezier * 500;
    double best = 1e10;
    std::int32_t kBest = 0;
    // This is a brute-force search over n + 1 evenly spaced parameters. The result has a
    // resolution of 1/n, and ties keep the smallest parameter.
    for (std::int32_t k = 0; k <= n; ++k) {
        const double d = distance_2d(p_point, coordonnees(F(double(k) / n)));
        if (d < best) {
            best = d;
            kBest = k;
        }
    }
    return F(double(kBest) / n);
}

std::int32_t t_bezier::IndiceEtTempsElementCorrespondant(float p_param, float& p_tcorresp) const {
    const double n = Count();
    // With 4 elements and p_param 0.6, the quotient is 2.4, so k = 2 and the local time is 0.4. A
    // negative p_param yields a negative index.
    const std::int64_t k = tronquer_tolerant(double(p_param) / (1.0 / n));
    if (k < Count()) {
        p_tcorresp = F(double(p_param) * n - double(k));
        return static_cast<std::int32_t>(k);
    }
    // From 1 upward, the result is the last element at 0.999 rather than 1.
    p_tcorresp = 0.999f;
    return Count() - 1;
}

std::int32_t t_bezier::diviser(float p_param) {
    float s = 0.0f;
    const std::int32_t k = IndiceEtTempsElementCorrespondant(p_param, s);
    t_element_bezier& E = element(k);  // raises on an empty path or a negative parameter
    const t_4_points Q = E.points();
    const bool segment = E.Segment();
    // The placeholder is inserted first, then both halves are overwritten.
    insere(k + 1, std::make_unique<t_element_bezier>());
    const double a = 1.0 - s, b = s;
    auto lerp = [&](const t_vect2& p, const t_vect2& q) -> t_vect2 {
        return {F(a * p[0] + b * q[0]), F(a * p[1] + b * q[1])};
    };
    // De Casteljau at s = 0.5 on the line (0,0), (1,0), (2,0), (3,0) gives M = (1.5, 0), the left
    // half x = 0, 0.5, 1, 1.5 and the right half x = 1.5, 2, 2.5, 3.
    const t_vect2 R1 = lerp(Q[0], Q[1]), R2 = lerp(Q[1], Q[2]), R3 = lerp(Q[2], Q[3]);
    const t_vect2 S1 = lerp(R1, R2), S2 = lerp(R2, R3);
    const t_vect2 M = lerp(S1, S2);
    t_element_bezier& G = element(k);
    t_element_bezier& D = element(k + 1);
    const t_4_points gauche{Q[0], R1, S1, M}, line{M, S2, R3, Q[3]};
    for (std::int32_t i = 0; i < 4; ++i) G.set_point_controle(i, gauche[static_cast<std::size_t>(i)]);
    for (std::int32_t i = 0; i < 4; ++i) D.set_point_controle(i, line[static_cast<std::size_t>(i)]);
    if (segment) {
        G.SetSegment(true);
        D.SetSegment(true);
    }
    invalider_courbe();
    // The code returned is that of the new junction M.
    return (k + 1) * 10;
}

void t_bezier::supprimer_point(std::int32_t p_indice) {
    // Paths with fewer than two elements are never shortened.
    if (Count() < 2) return;
    if (p_indice == 0) {
        // Removing the first element makes former junction 1 the start.
        f_elements.erase(f_elements.begin());
    } else if (p_indice == 1) {
        f_elements.pop_back();
    } else if (p_indice >= 10 && (p_indice % 10 == 0 || p_indice % 10 == 5)) {
        const std::int32_t i = p_indice / 10;
        if (i >= Count()) return;
        t_element_bezier& A = element(i - 1);
        const t_element_bezier& B = element(i);
        // Element i is merged into element i - 1, which takes its end and end handle and keeps its
        // own start and first handle. With 3 elements, code 20 leaves 2 elements.
        A.set_point_controle(3, B.get_point_controle(3));
        A.set_point_controle(2, B.get_point_controle(2));
        f_elements.erase(f_elements.begin() + i);
    } else {
        return;
    }
    invalider_courbe();
}

// ---- Queries ----

float t_bezier::distanceP(const t_vect2& p_point) const {
    float d = 1e10f;
    // An empty path gives 1e10, and fmin skips a NaN distance.
    for (const auto& e : f_elements) d = std::fmin(d, e->distanceP(p_point));
    return d;
}

bool t_bezier::EstInterieur(const t_vect2& p_point) const {
    // Uses the coarse polygon, so the result near the curve depends on its sampling.
    return GetPolygone().est_interieur(p_point);
}

bool t_bezier::isFerme() const {
    const t_cadre c = GetPolygone().cadre(true);
    // The tolerance follows the frame's larger side: with a 200-wide frame, ends within 0.2 count
    // as closed. The 1e-8 floor keeps a degenerate frame from giving a zero tolerance.
    float m = std::max(c.hauteur, c.largeur);
    if (m < 1e-8f) m = 1e-8f;
    return distance_2d(get_point_controle(0), get_point_controle(1)) < m / 1000.0f;
}

float t_bezier::Creux_at(float p_t) const {
    const t_polygone_2d& poly = GetPolygone_precis();
    if (poly.Count() < 2) return 0.0f;
    // The depth is measured against the straight chord between the precise polygon's first and
    // last samples, not against the control points.
    const t_vect2 M = poly.PointaPos(p_t, true);
    const t_vect2 Fp = poly.premier(), L = poly.dernier();
    t_vect2 n = perpendiculaire_2d(vecteur_2d(Fp, L), true);
    const float c = normaliser_2d(n);
    if (c == 0.0f) return 0.0f;  // no chord to measure against
    return F(double(produit_scalaire_2d(vecteur_2d(Fp, M), n)) / c);
}

float t_bezier::AngleAuPoint(std::int32_t p_idPtControle, bool p_bezierClosed) const {
    const std::int32_t n = Count();
    // Code 1 is treated as junction n; any other code uses its junction index. On an open path the
    // start and end give 0.
    const std::int32_t j = p_idPtControle == 1 ? n : p_idPtControle / 10;
    if ((j <= 0 || j >= n) && !p_bezierClosed) return 0.0f;
    if (n == 0) return 0.0f;
    const std::int32_t prev = j == 0 ? (n - 1) * 10 : (j - 1) * 10;
    const std::int32_t cur = j == n ? 1 : j * 10;
    // With 3 elements and j = 2 the neighbours are 10 and 1. With j = n (the end), the next point
    // wraps to 10.
    const std::int32_t next = j + 1 == n ? 1 : (j == n ? 10 : (j + 1) * 10);
    const t_vect2 A = get_point_controle(prev), B = get_point_controle(cur), C = get_point_controle(next);
    return angle_signe_2d(vecteur_2d(A, B), vecteur_2d(B, C));
}

float t_bezier::AngleTangentesAuPoint(std::int32_t p_idPtControle) const {
    if (p_idPtControle == 0 || p_idPtControle == 1) {
        // At the ends the f_ferme flag decides, not the geometric isFerme test. The angle is
        // measured from the end handle, through the start, to the start handle.
        if (!f_ferme) return 0.0f;
        const t_vect2 P = get_point_controle(0);
        return angle_signe_2d(vecteur_2d(get_point_controle(4), P), vecteur_2d(P, get_point_controle(3)));
    }
    // Any sub-code maps to its junction, so 37 is measured at 30 with handles 31 and 32.
    const std::int32_t b = (p_idPtControle / 10) * 10;
    const t_vect2 P = get_point_controle(b);
    return angle_signe_2d(vecteur_2d(get_point_controle(b + 1), P), vecteur_2d(P, get_point_controle(b + 2)));
}

bool t_bezier::IsPoint(float p_eps) const {
    // Only single-element paths can be points, and p_eps is squared before being passed to the
    // element.
    return Count() == 1 && premier().IsPoint(p_eps * p_eps);
}

bool t_bezier::IsSimilar(const t_bezier& p_source, float p_seuilDist) const {
    if (Count() != p_source.Count()) return false;
    // Elements are compared in order, so a reversed or rotated copy of the same shape fails.
    for (std::int32_t i = 0; i < Count(); ++i)
        if (!element(i).IsSimilar(p_source.element(i), p_seuilDist)) return false;
    return true;
}

// ---- Polygons and measures ----

std::unique_ptr<t_polygone_2d> t_bezier::calculer_polygone(bool p_precise) const {
    auto poly = std::make_unique<t_polygone_2d>();
    bool firstPoint = true;
    for (const auto& e : f_elements) {
        const t_polygone_2d& p = p_precise ? e->GetPolygone_precis() : e->GetPolygone();
        const auto& pts = p.points();
        // Elements with no samples are skipped.
        if (pts.empty()) continue;
        if (firstPoint) {
            poly->Ajouter(pts.front());
            firstPoint = false;
        }
        // Each later element's first sample repeats the previous last one and is dropped, so two
        // elements of 5 samples give 9 points.
        for (std::size_t k = 1; k < pts.size(); ++k) poly->Ajouter(pts[k]);
    }
    return poly;
}

std::uint64_t t_bezier::revision_elements() const {
    std::uint64_t r = 0;
    for (const auto& e : f_elements) r += e->revision();
    return r;
}

const t_polygone_2d& t_bezier::GetPolygone() const {
    const std::uint64_t r = revision_elements();
    // The polygon is rebuilt when the flag is cleared, the polygon was never built, or the
    // revision sum has moved. The returned reference points into f_Polygone, which a rebuild
    // replaces, so it should not be held across edits.
    if (!f_Polygone_ok || !f_Polygone || r != f_revision_polygone) {
        f_Polygone = calculer_polygone(false);
        f_Polygone_ok = true;
        f_revision_polygone = r;
    }
    return *f_Polygone;
}

const t_polygone_2d& t_bezier::GetPolygone_precis() const {
    const std::uint64_t r = revision_elements();
    if (!f_polygone_precis_ok || !f_polygone_precis || r != f_revision_precis) {
        f_polygone_precis = calculer_polygone(true);
        f_polygone_precis_ok = true;
        f_revision_precis = r;
    }
    return *f_polygone_precis;
}

float t_bezier::GetLdev() const {
    const auto& pts = GetPolygone().points();
    double s = 0.0;
    // This is the length of the coarse polygon, summed in double, not the exact arc length.
    for (std::size_t k = 1; k < pts.size(); ++k) s += distance_2d(pts[k - 1], pts[k]);
    return F(s);
}

float t_bezier::Getsurface() const {
    // Deliberately without a closing term: a closed path's polygon repeats its first point.
    const auto& pts = GetPolygone().points();
    double s = 0.0;
    // Shoelace sum: the square (0,0), (1,0), (1,1), (0,1), (0,0) gives terms 0, 1, 1, 0, so s = 2
    // and the area is 1. The absolute value makes the winding direction irrelevant.
    for (std::size_t k = 1; k < pts.size(); ++k)
        s += double(pts[k - 1][0]) * pts[k][1] - double(pts[k - 1][1]) * pts[k][0];
    return F(std::fabs(s) / 2.0);
}

t_vect2 t_bezier::Getcentre() const {
    const auto& pts = GetPolygone().points();
    if (pts.size() < 2) return {0.0f, 0.0f};
    double x = 0.0, y = 0.0;
    // This is the mean of every point but the last, which on a closed path repeats the first; the
    // square above gives (0.5, 0.5). It is a vertex average, not an area centroid.
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        x += pts[k][0];
        y += pts[k][1];
    }
    const double n = double(pts.size() - 1);
    return {F(x / n), F(y / n)};
}
