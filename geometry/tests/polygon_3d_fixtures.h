#pragma once
// Small builders and checks shared by the t_polygone_3d tests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <initializer_list>
#include <vector>

#include "geometry/polygon_3d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace tv::test {

inline std::vector<t_vect3> Points(const t_liste_vect3& p) {
    return p.points();
}

// Element-wise ObjectNear of two point sequences, with an absolute floor.
inline testing::AssertionResult PointsNear(const std::vector<t_vect3>& got, const std::vector<t_vect3>& want,
                                           double eps = 1e-6) {
    if (got.size() != want.size())
        return testing::AssertionFailure() << "counts differ: " << got.size() << " vs " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
        auto r = ObjectNear(got[i], want[i], eps);
        if (!r) return testing::AssertionFailure() << "point " << i << ": " << r.message();
    }
    return testing::AssertionSuccess();
}

// Runs f on another thread; a run longer than the limit (a loop that does not
// end) fails the test and ends the test program, since the thread cannot be
// stopped.
template <class F>
void FinishesWithin(std::chrono::seconds limit, F f) {
    auto done = std::async(std::launch::async, f);
    if (done.wait_for(limit) == std::future_status::timeout) {
        ADD_FAILURE() << "still running after " << limit.count() << " s";
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    done.get();
}

}  // namespace tv::test
