/*
 * Implements the copying, sorting, joining and centroid operations of the three owning polygon
 * lists. Copies go through DeepCopy, which clones each polygon and keeps null entries null. The
 * planar sorts compute each key once, pair it with its pointer and stable-sort the pairs. Joining
 * spatial polylines pulls indices from a queue of unused entries, grows one copied polyline at a
 * time at its ends, and appends each finished polyline to a destination list.
 */
#include "geometry/polygon_lists.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

template <class X>
std::vector<std::unique_ptr<X>> DeepCopy(const std::vector<std::unique_ptr<X>>& p_source) {
    std::vector<std::unique_ptr<X>> out;
    out.reserve(p_source.size());
    // Each non-null entry is cloned through X's copy constructor, so the copy shares no polygon
    // with the source.
    for (const auto& item : p_source) out.push_back(item ? std::make_unique<X>(*item) : nullptr);
    return out;
}

// Null entries sort after every polygon so a sort never dereferences them.
template <class Key>
void SortDecreasing(std::vector<std::unique_ptr<t_polygone_2d>>& p_items, Key p_key) {
    std::vector<std::pair<float, std::unique_ptr<t_polygone_2d>>> keyed;
    keyed.reserve(p_items.size());
    for (auto& item : p_items) {
        // A null entry gets the key -INFINITY, so a decreasing sort places it after every real
        // key; each key is computed once per item.
        const float key = item ? p_key(*item) : -INFINITY;
        keyed.emplace_back(key, std::move(item));
    }
    // stable_sort keeps equal keys in their incoming order, so null entries also stay in their
    // relative order at the end.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    p_items.clear();
    for (auto& k : keyed) p_items.push_back(std::move(k.second));
}

float AngleBetween(const t_vect3& a, const t_vect3& b) {
    const double na = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
    const double count = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1] + double(b[2]) * b[2]);
    // A zero-length vector gives angle 0, which is below any positive threshold, so a degenerate
    // direction never blocks a join.
    if (na == 0.0 || count == 0.0) return 0.0f;
    double c = (double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]) / (na * count);
    // Rounding can push the cosine slightly outside [-1, 1], where acos would return NaN; e.g.
    // a=(1,0,0) and b=(0,1,0) give c=0 and an angle of pi/2.
    c = std::clamp(c, -1.0, 1.0);
    return static_cast<float>(std::acos(c));
}

float Dist2(const t_vect3& a, const t_vect3& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    // A squared distance, compared against the squared threshold so no square root is needed.
    return dx * dx + dy * dy + dz * dz;
}

t_vect3 Minus(const t_vect3& a, const t_vect3& b) {
    return t_vect3{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

// ---- Planar list --------------------------------------------------------

t_liste_polygone_2d::t_liste_polygone_2d(const t_liste_polygone_2d& p_source) {
    f_items = DeepCopy(p_source.f_items);
}

void t_liste_polygone_2d::transfererFrom(const t_liste_polygone_2d& p_source) {
    if (&p_source == this) return;
    f_items = DeepCopy(p_source.f_items);
}

void t_liste_polygone_2d::CopyFrom(const t_liste_polygone_2d& p_source) {
    // Returns with no change when asked to copy from itself.
    if (&p_source == this) return;
    const std::size_t n = p_source.f_items.size();
    // Surplus own entries are freed first; missing ones are created empty and then filled like the
    // others.
    if (f_items.size() > n) f_items.resize(n);
    while (f_items.size() < n) f_items.push_back(std::make_unique<t_polygone_2d>());
    for (std::size_t i = 0; i < n; ++i) {
        if (!p_source.f_items[i]) {
            f_items[i].reset();
            continue;
        }
        if (!f_items[i]) f_items[i] = std::make_unique<t_polygone_2d>();
        // The polygon objects already at these indices are kept and filled in place, so pointers
        // to them stay valid; a null source entry frees the own one.
        f_items[i]->transfererFrom(*p_source.f_items[i]);
    }
}

void t_liste_polygone_2d::concatener(const t_liste_polygone_2d& p_autre) {
    // Copies are taken before anything is appended, so concatenating a list with itself doubles it
    // instead of looping over its own growth.
    auto copies = DeepCopy(p_autre.f_items);
    for (auto& c : copies) f_items.push_back(std::move(c));
}

void t_liste_polygone_2d::TrierSelonCritereTri() {
    SortDecreasing(f_items, [](const t_polygone_2d& p) { return p.CritereTri(); });
}

void t_liste_polygone_2d::TrierSelonLongueurDev() {
    SortDecreasing(f_items, [](const t_polygone_2d& p) { return p.longueur_dev(); });
}

// ---- Spatial list -------------------------------------------------------

t_liste_polygone_3d::t_liste_polygone_3d(const t_liste_polygone_3d& p_source) {
    f_items = DeepCopy(p_source.f_items);
}

void t_liste_polygone_3d::transfererFrom(const t_liste_polygone_3d& p_source) {
    if (&p_source == this) return;
    f_items = DeepCopy(p_source.f_items);
}

t_vect3 t_liste_polygone_3d::BaryPoints() const {
    // Each polyline's barycentre is weighted by its point count and summed in double, e.g. 2
    // points centred at x=0 and 6 at x=4 give x=3.
    double sx = 0, sy = 0, sz = 0;
    std::int64_t n = 0;
    for (const auto& p : f_items) {
        if (!p || p->Count() == 0) continue;
        const t_vect3 b = p->BaryPoints();
        sx += double(b[0]) * p->Count();
        sy += double(b[1]) * p->Count();
        sz += double(b[2]) * p->Count();
        n += p->Count();
    }
    if (n == 0) return t_vect3{0, 0, 0};
    return t_vect3{float(sx / double(n)), float(sy / double(n)), float(sz / double(n))};
}

void t_liste_polygone_3d::ConnecterPolys(t_liste_polygone_3d& p_dest, float p_seuilAngle,
                                         float p_seuilDistance, bool p_modeConnectionDirecte) const {
    // pool holds the indices not yet used, in list order; each entry is consumed once, either as a
    // seed or as a piece joined onto one.
    std::deque<std::int32_t> pool;
    for (std::int32_t i = 0; i < Count(); ++i) pool.push_back(i);
    const float d2 = p_seuilDistance * p_seuilDistance;
    while (!pool.empty()) {
        const std::int32_t first = pool.front();
        pool.pop_front();
        const t_polygone_3d* source = f_items[std::size_t(first)].get();
        // A null seed becomes an empty polyline, so p_dest still gets one entry for it.
        auto current = source ? std::make_unique<t_polygone_3d>(*source) : std::make_unique<t_polygone_3d>();
        t_polygone_3d& P = *current;
        // P refers to the heap object now owned by p_dest, so every later change to P lands in
        // p_dest.
        p_dest.Ajouter(std::move(current));
        // A seed with fewer than two points has no end direction and is never extended.
        bool joined = P.Count() >= 2;
        while (joined && !pool.empty()) {
            joined = false;
            // Direct mode tries only the start side of P and only the front of the pool; otherwise
            // both ends against the whole pool. After a join the loop starts over with P's new
            // ends.
            for (int side = 0; side < (p_modeConnectionDirecte ? 1 : 2) && !joined; ++side) {
                const std::int32_t n = P.Count();
                const bool atStart = side == 0;
                const t_vect3 E = atStart ? P[0] : P[n - 1];
                const t_vect3 N = atStart ? P[1] : P[n - 2];
                // e points outward from P at the end E, e.g. P=(0,0)->(1,0) at its end gives
                // E=(1,0) and e=(1,0,0).
                const t_vect3 e = Minus(E, N);
                const std::size_t limit =
                    p_modeConnectionDirecte ? std::min<std::size_t>(1, pool.size()) : pool.size();
                for (std::size_t k = 0; k < limit; ++k) {
                    const t_polygone_3d* Q = f_items[std::size_t(pool[k])].get();
                    if (!Q || Q->Count() < 2) continue;
                    const auto& q = Q->points();
                    const std::size_t last = q.size() - 1;
                    bool byStart = false, byEnd = false;
                    // Q joins when one of its ends lies within the distance threshold of E and its
                    // direction, leaving that end into Q, is within p_seuilAngle of e; its start
                    // end is tried first.
                    if (Dist2(q[0], E) < d2 && AngleBetween(Minus(q[1], q[0]), e) < p_seuilAngle)
                        byStart = true;
                    else if (Dist2(q[last], E) < d2 &&
                             AngleBetween(Minus(q[last - 1], q[last]), e) < p_seuilAngle)
                        byEnd = true;
                    if (!byStart && !byEnd) continue;
                    // Q's points in the order they continue P outward from E.
                    std::vector<t_vect3> outward;
                    if (byStart)
                        outward.assign(q.begin() + 1, q.end());
                    else
                        for (std::size_t j = last; j-- > 0;) outward.push_back(q[j]);
                    std::vector<t_vect3> pts;
                    pts.reserve(P.points().size() + outward.size());
                    if (atStart) {
                        // At P's start the outward points are reversed so the merged polyline
                        // still runs in P's direction.
                        pts.assign(outward.rbegin(), outward.rend());
                        pts.insert(pts.end(), P.points().begin(), P.points().end());
                    } else {
                        pts = P.points();
                        pts.insert(pts.end(), outward.begin(), outward.end());
                    }
                    t_liste_vect3 merged;
                    merged.reserver(static_cast<std::int32_t>(pts.size()));
                    for (const auto& v : pts) merged.ajouter(v);
                    P.transfererFrom(merged);
                    // The joined index leaves the pool so it is never used again; break restarts
                    // the search from the new ends.
                    pool.erase(pool.begin() + std::ptrdiff_t(k));
                    joined = true;
                    break;
                }
            }
        }
    }
}

void t_liste_polygone_3d::FusionnerPolysJointifs(float p_seuilAngle, float p_seuilDistance,
                                                 bool p_modeConnectionDirecte) {
    t_liste_polygone_3d joined;
    // The joined polylines are built in a separate list, then taken over; the old entries are
    // freed when f_items is replaced.
    ConnecterPolys(joined, p_seuilAngle, p_seuilDistance, p_modeConnectionDirecte);
    f_items = joined.viderSansDetruire();
}

// ---- List of planar lists -----------------------------------------------

t_liste_liste_polygone_2d::t_liste_liste_polygone_2d(const t_liste_liste_polygone_2d& p_source) {
    f_items = DeepCopy(p_source.f_items);
}

void t_liste_liste_polygone_2d::transfererFrom(const t_liste_liste_polygone_2d& p_source) {
    if (&p_source == this) return;
    f_items = DeepCopy(p_source.f_items);
}

t_polygone_2d* t_liste_liste_polygone_2d::get_poly(std::int32_t i, std::int32_t j) const {
    const t_liste_polygone_2d* list = get_element(i);
    // A null inner list is reported as an out-of-bounds j; an invalid i throws from get_element.
    if (!list) throw EListError::OutOfBounds(j);
    return list->get_element(j);
}

void t_liste_liste_polygone_2d::set_poly(std::int32_t i, std::int32_t j,
                                         std::unique_ptr<t_polygone_2d> p_valeur) {
    t_liste_polygone_2d* list = get_element(i);
    if (!list) throw EListError::OutOfBounds(j);
    list->set_element(j, std::move(p_valeur));
}

std::int32_t t_liste_liste_polygone_2d::NbPolyTotal() const {
    std::int32_t n = 0;
    for (const auto& l : f_items)
        if (l) n += l->Count();
    return n;
}
