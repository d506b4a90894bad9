/*
 * Measures gaps between date-times as whole milliseconds or seconds and uses them to find the
 * entry of a t_liste_datetimes nearest a time. There is a linear scan for any order, and a forward
 * walk and an interpolation search, both expecting ascending entries from a start index. All
 * comparisons go through MilliSecondsBetween and SecondsBetween, so entries less than half a
 * millisecond apart count as the same time.
 */
#include "foundation/datetime_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tv {

namespace {
constexpr double kMilliSecondsPerDay = 86400000.0;

std::int64_t ToMilliSeconds(double dateTime) {
    // One millisecond is about 1.16e-8 of a day; 0.5 gives 43200000.
    const double ms = std::nearbyint(dateTime * kMilliSecondsPerDay);
    // Beyond any real date: keep the arithmetic defined.
    return static_cast<std::int64_t>(std::clamp(ms, -4e18, 4e18));
}
}  // namespace

std::int64_t MilliSecondsBetween(double a, double b) {
    // With both values clamped to 4e18, the difference stays within 8e18, inside the int64 range.
    return std::llabs(ToMilliSeconds(a) - ToMilliSeconds(b));
}
std::int64_t SecondsBetween(double a, double b) {
    // Integer division truncates: 1999 ms gives 1 s.
    return MilliSecondsBetween(a, b) / 1000;
}

int NearestTimeInterpolationSearch(const double* values, int count, double time, int start, int* probes) {
    // Every return path leaves *probes at the number of entries compared, 0 for the early answers.
    if (probes != nullptr) *probes = 0;
    if (count <= 0) return -1;
    if (count == 1) return 0;
    int hi = count - 1;
    int lo = std::min(std::max(start, 0), hi);
    // A time before the start entry gives index 0, not lo.
    if (values[lo] > time) return 0;  // as the record asks, even for a later start
    if (time > values[hi]) return count - 1;
    // A start on the last entry: nothing to search between.
    if (lo == hi) return hi;
    int k = lo;
    // At most 501 rounds; when they run out the last probe k is returned.
    for (int round = 0; round < 501; ++round) {
        const std::int64_t spanSeconds = SecondsBetween(values[lo], values[hi]);
        double span = 0.0;
        double offset = 0.0;
        // Spans under 100000 seconds are measured in milliseconds, wider ones in seconds; span and
        // offset always share the unit.
        if (spanSeconds < 100000) {
            span = static_cast<double>(MilliSecondsBetween(values[lo], values[hi]));
            offset = static_cast<double>(MilliSecondsBetween(values[lo], time));
        } else {
            span = static_cast<double>(spanSeconds);
            offset = static_cast<double>(SecondsBetween(values[lo], time));
        }
        if (span == 0.0) {
            // Entries lo..hi share one time (to the millisecond).
            if (values[lo] == time || MilliSecondsBetween(values[lo], time) == 0) return lo;
            k = lo + (hi - lo) / 2;
        } else {
            // Linear interpolation between the bounds: lo 0, hi 10, span 1000 ms and offset 250 ms
            // give 2.5, which rounds to even, 2.
            const double estimate = std::nearbyint(lo + static_cast<double>(hi - lo) / span * offset);
            k = static_cast<int>(std::clamp(estimate, static_cast<double>(lo), static_cast<double>(hi)));
        }
        // Moving k off a bound keeps each probe strictly inside the range when the bounds are two
        // or more apart, so every round narrows it.
        if (k == lo) {
            k = lo + 1;
        } else if (k == hi) {
            k = hi - 1;
        }
        if (probes != nullptr) ++*probes;
        if (values[k] == time) return k;
        if (time > values[k]) {
            lo = k;
        } else {
            hi = k;
        }
        if (hi - lo <= 1) {
            // The closer of the two entries around the time; a tie goes to lo.
            return MilliSecondsBetween(values[hi], time) < MilliSecondsBetween(values[lo], time) ? hi : lo;
        }
    }
    return k;
}

}  // namespace tv

void t_liste_datetimes::supprime(int p_indice) {
    // Nothing happens for an index outside the list.
    if (p_indice >= 0 && p_indice < Count()) items_.erase(items_.begin() + p_indice);
}

int t_liste_datetimes::indexTempsPlusProche(double p_time) const {
    // Entries 1e9 seconds or more away are never chosen.
    std::int64_t best = 1000000000;
    int result = -1;
    for (int i = 0; i < Count(); ++i) {
        const std::int64_t s = tv::SecondsBetween(items_[static_cast<std::size_t>(i)], p_time);
        // The strict comparison keeps the first entry on ties.
        if (s < best) {
            best = s;
            result = i;
        }
    }
    return result;
}

int t_liste_datetimes::indexTempsPlusProcheListeChronologique(double p_time, int p_index) const {
    std::int64_t bestSeconds = 1000000000;
    std::int64_t bestMilliSeconds = 10000;
    int result = -1;
    for (int i = std::max(p_index, 0); i < Count(); ++i) {
        const double entry = items_[static_cast<std::size_t>(i)];
        const std::int64_t s = tv::SecondsBetween(entry, p_time);
        if (s < bestSeconds) {
            bestSeconds = s;
            bestMilliSeconds = tv::MilliSecondsBetween(entry, p_time);
            result = i;
        } else if (s == bestSeconds) {
            const std::int64_t ms = tv::MilliSecondsBetween(entry, p_time);
            if (ms < bestMilliSeconds) {
                bestMilliSeconds = ms;
                result = i;
            }
        } else {
            // In ascending order the gap only grows once entries pass the time, so the walk stops
            // at the first entry farther away in seconds.
            break;
        }
    }
    return result;
}

int t_liste_datetimes::indexTempsPlusProcheListeChronologiqueDicho(double p_time, int p_index) const {
    // Probes are not counted here.
    return tv::NearestTimeInterpolationSearch(items_.data(), Count(), p_time, p_index, nullptr);
}
