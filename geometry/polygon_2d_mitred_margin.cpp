// The mitred margin of a t_polygone_2d (get_polygone_marge): the path of the
// centre of a disk of radius |marge| along the outline on one side without
// crossing it. It walks the source edge by edge, slides along the offset of
// the current edge until the disk first touches another edge and jumps to
// it; corners are mitred, and a concave outline's self-contacts are cut off
// instead of making loops. It works on a copy: the source is never changed.
// Contact searches look at most 51 segments ahead.
//
// The walk and its exact tests are in polygon_2d_mitred_contacts.h; here are
// its contact searches, which give the exact test only to the segments the
// bounds of polygon_2d_mitred_refusals.h leave.
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/processor_features.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_mitred_contacts.h"
#include "geometry/polygon_2d_mitred_refusals.h"

using namespace tv::poly2d;
using namespace tv::margins;

namespace {

// The walk's arrays, in storage kept per thread between calls up to
// kKeptPoints points, so that a call neither allocates nor touches fresh
// pages (every entry is written before it is read).
constexpr std::int32_t kKeptPoints = std::int32_t{1} << 17;

struct MitredStorage {
    std::vector<D2> directions;
    std::vector<double> lengths;
    OutlineArrays outline;
};

// The contact searches of the walk. Each looks at a window of at most
// kSegmentsExamined segments after its edge (segment j runs from P[j] to
// P[j + 1], the last back to P[0]) and keeps the first of equal contacts in
// window order. The window is walked in that order; a segment is only given
// the exact contact test when neither its run, nor its frame and the bounds
// on its contact, refuse it. The bounds are asked four segments or runs at a
// time where the processor has AVX2, two at a time elsewhere, to the same
// answers.
class WindowSearches {
public:
    WindowSearches(const MitredMarginWalk& p_walk, const OutlineArrays& p_outline)
        : w_(p_walk), outline_(p_outline), avx2_(tv::ProcessorHasAvx2()) {}

    HeldContact slide(std::int32_t i, const SlideStrip& strip) const {
        const std::int32_t n = w_.n();
        const tv::SegmentBox frame{strip.minX - strip.slack, strip.minY - strip.slack,
                                   strip.maxX + strip.slack, strip.maxY + strip.slack};
        HeldContact contact;
        // A contact beyond the edge's end is refused; once a contact is held,
        // one beyond it by more than the tie allowance could not replace it.
        const auto threshold = [&] {
            return contact.index >= 0 ? std::min(strip.L, contact.travel + 1e-5) : strip.L;
        };
        SlideRefusal refusal(strip, outline_.largest);
        refusal.set_threshold(threshold());
        const SlideBounds bounds{strip, refusal, frame, outline_};
        const std::int32_t count = std::min(kSegmentsExamined, n);
        // The per-segment tests of segment j, the k-th of the window, but
        // its frame and the quick refusal when `asked` (the window's walk has
        // asked them); true when its contact was offered (which may move the
        // threshold).
        const auto examine = [&](std::int32_t k, std::int32_t j, bool asked) {
            if (j == i) return false;
            const t_vect2 C = w_.P[static_cast<std::size_t>(j)],
                          D = w_.P[static_cast<std::size_t>(w_.next(j))];
            const D2& V = (*w_.directions)[static_cast<std::size_t>(j)];
            const double l = (*w_.lengths)[static_cast<std::size_t>(j)];
            // The next segment starts where the edge ends, so the bounds on
            // its travel hardly ever refuse it: whether it turns away is asked
            // first. The refusals are independent of one another; their order
            // only changes which one refuses.
            const auto neighbour_refused = [&] {
                return SameWithinFloatTolerance(D, strip.A) || strip.neighbour_turns_away(C, D);
            };
            if (k == 0 && neighbour_refused()) return false;
            if (!asked && SlideSegmentsRefused<double>(bounds, j, 1) != 0) return false;
            if (BeyondThreshold(strip, d2(C), d2(D), V, l, threshold())) return false;
            if (k != 0 && neighbour_refused()) return false;
            if (CanCrossStrip(strip, d2(C), d2(D)))
                contact.offer(contact_marge_segment(strip, C, D, V, l, true, threshold()), j);
            refusal.set_threshold(threshold());
            return true;
        };
        // The next segment is tested alone. After it, the positions the runs
        // and the groups' refusal leave are tested one by one, in window order
        // (see SlideWindowLeft). A run starting with the next segment holds
        // the edge's end point, which lies in the strip and before the
        // threshold: it is hardly ever passed over, so it is not tried (its
        // segments are then tested one by one, to the same outcome). Once a
        // contact is offered the threshold may move (a later contact within
        // the tie allowance replaces it), so the rest of its group is refused
        // again with it (the later groups are refused with it when reached).
        examine(0, w_.next(i), false);
        const auto left = [&](std::int32_t k, std::int32_t end, std::int32_t& after) -> std::uint64_t {
            std::int32_t j = i + 1 + k;
            if (j >= n) j -= n;
            return SlideWindowLeftInLanes(avx2_, bounds, k, j, end, after);
        };
        for (std::int32_t k = 1; k < count;) {
            std::int32_t after = count;
            for (std::uint64_t kept = left(k, count, after); kept != 0;) {
                const std::int32_t t = std::countr_zero(kept);
                kept &= kept - 1;
                std::int32_t j = i + 1 + t;
                if (j >= n) j -= n;
                // The rest of the group, again with the threshold moved.
                std::int32_t groupEnd = after;
                if (examine(t, j, true)) kept = left(t + 1, after, groupEnd);
            }
            k = after;
        }
        return contact;
    }

    HeldContact roll(std::int32_t i, const RollArc& arc, std::int32_t k0, std::int32_t count) const {
        HeldContact contact;
        // A roll turning the wrong way accepts no contact.
        if (!arc.turnsTowardsMargin) return contact;
        const std::int32_t n = w_.n();
        const t_vect2& T1 = arc.T1;
        const double r = arc.r;
        const double largest = std::max<double>({outline_.largest, std::fabs(T1[0]), std::fabs(T1[1])});
        // Wider than the frame BeyondRollDisk refuses beyond.
        const double reach = 2 * r + 1e-5 * (r + largest) + 1e-5 + 1e-6;
        tv::SegmentBox frame{T1[0] - reach, T1[1] - reach, T1[0] + reach, T1[1] + reach};
        if (arc.bounded) {
            // Within the reach of the arc's chord (see FarFromRollChord).
            const double far = arc.reach + arc.halfChord + RollArc::slack(largest, r);
            frame = {arc.middle.x - far, arc.middle.y - far, arc.middle.x + far, arc.middle.y + far};
        }
        const RollBounds bounds{arc, frame, IsFiniteBox(frame), outline_};
        std::uint64_t kept = RollWindowKeptInLanes(avx2_, bounds, k0, count);
        for (; kept != 0; kept &= kept - 1) {
            std::int32_t j = k0 + std::countr_zero(kept);
            if (j >= n) j -= n;
            if (j == i) continue;
            const t_vect2 C = w_.P[static_cast<std::size_t>(j)],
                          D = w_.P[static_cast<std::size_t>(w_.next(j))];
            if (IsShortVector(d2(D) - d2(C)) || (arc.bounded && FarFromRollArc(arc, d2(C), d2(D))) ||
                BeyondRollDisk(arc, C, D))
                continue;
            contact.offer(contact_arrondi_sommet(arc, C, D), j);
        }
        return contact;
    }

private:
    const MitredMarginWalk& w_;
    const OutlineArrays& outline_;
    bool avx2_;
};

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge(float p_marge, bool p_interieur,
                                                                 bool p_polyFerme) const {
    auto result = std::make_unique<t_polygone_2d>();
    // The source copy, with room for the start point find_start inserts,
    // in storage kept per thread as the walk's arrays, so that neither the
    // copy nor the insertion touches fresh pages.
    thread_local std::vector<t_vect2> sharedCopy;
    std::vector<t_vect2> localCopy;
    std::vector<t_vect2>& copy =
        f_points.size() < static_cast<std::size_t>(kKeptPoints) ? sharedCopy : localCopy;
    copy.reserve(f_points.size() + 1);
    copy.assign(f_points.begin(), f_points.end());
    MitredMarginWalk w{copy};
    if (w.n() < 2) return result;
    w.m = std::fabs(static_cast<double>(p_marge));
    if (p_interieur) w.m = -w.m;
    if (!std::isfinite(w.m)) return result;
    if (w.m == 0.0) {
        // A zero margin is the outline itself (the contact tests divide by it).
        result->transfererFrom(*this);
        return result;
    }
    w.g = p_polyFerme ? w.interior_on_left(*this) : true;
    w.S = (w.m > 0) != w.g;

    const std::int32_t c = w.find_start();
    if (c < 0) return result;

    const std::int32_t n = w.n();
    thread_local MitredStorage shared;
    MitredStorage local;
    MitredStorage& storage = n <= kKeptPoints ? shared : local;
    storage.directions.resize(static_cast<std::size_t>(n));
    storage.lengths.resize(static_cast<std::size_t>(n));
    w.take_directions(storage.directions, storage.lengths);
    storage.outline.fill(w.P, storage.directions, storage.lengths);
    WindowSearches searches(w, storage.outline);

    // The margin's points are appended straight to the result's storage;
    // the closing point appended at the end through Ajouter drops the
    // result's cached measures once for all.
    std::vector<t_vect2>& points = result->f_points;
    points.reserve(static_cast<std::size_t>(n) + 8);
    w.walk(c, searches, points);

    if (result->Count() > 0) {
        result->Ajouter(result->premier());
        result->retirerPointes(0.017453292f, false);
    }
    return result;
}
