/*
 * Tests a list of timestamps and its three searches for the entry nearest a wanted time. The plain
 * search takes any order and compares whole seconds. The chronological walk assumes ascending
 * times and stops once entries move away. The interpolation search over a sorted list is
 * cross-checked against the walk on a generated record. Writing past the end appends, while
 * reading past it throws EListError.
 */
#include "foundation/datetime_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One second as a fraction of a day.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kTen = 46000.0 + 10.0 / 24.0;  // some day at 10:00:00

// The offsets are added in the order given, so lists need not be sorted.
t_liste_datetimes At(std::initializer_list<double> secondsAfterTen) {
    t_liste_datetimes l;
    for (double s : secondsAfterTen) l.Ajouter(kTen + s * kSecond);
    return l;
}

TEST(DateTimeList, NearestInAnyOrderGoesByWholeSeconds) {
    EXPECT_EQ(At({}).indexTempsPlusProche(kTen), -1);
    // Offsets of 0.3 s and 0.8 s are both 0 whole seconds away, so the tie goes to the first
    // index.
    EXPECT_EQ(At({0.3, 0.8}).indexTempsPlusProche(kTen), 0) << "both are 0 whole seconds away";
    // The entry at -4 s is nearer than those at 5 s and 30 s.
    EXPECT_EQ(At({30, -4, 5}).indexTempsPlusProche(kTen), 1);
    EXPECT_EQ(tv::SecondsBetween(kTen, kTen + 5 * kSecond), 5);
    // The distance is unsigned: 0.25 s gives 250 with the arguments in either order.
    EXPECT_EQ(tv::MilliSecondsBetween(kTen + 0.25 * kSecond, kTen), 250);
}

TEST(DateTimeList, ChronologicalWalk) {
    struct Case {
        t_liste_datetimes list;
        double at;
        int start;
        int expected;
    };
    // The walk stops once the distance grows, so {1, 2, 3} searched for 0 gives index 0. Within
    // the same whole second, fewer milliseconds win. A start past the end gives -1, while a
    // negative start begins at 0.
    const Case cases[] = {
        {At({-10}), 0, 0, 0},         {At({0, 5, 9}), 10, 0, 2},
        {At({1, 2, 3}), 0, 0, 0},      // moving away after the first
        {At({0.9, 0.2, 5}), 0, 0, 1},  // same second, fewer milliseconds
        {At({0, 5, 9}), 10, 3, -1},    // start beyond the end
        {At({0, 5, 9}), 1, -4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list.indexTempsPlusProcheListeChronologique(kTen + c.at * kSecond, c.start), c.expected)
            << c.at << " from " << c.start;
    }
}

TEST(DateTimeList, InterpolationSearch) {
    struct Case {
        t_liste_datetimes list;
        double at;
        int start;
        int expected;
    };
    // Unlike the walk, a start past the end still finds the last entry. In {0, 10, 20, 30}, 21 is
    // nearest to 20 (index 2) and 26 to 30 (index 3).
    const Case cases[] = {
        {At({}), 0, 0, -1},
        {At({7}), 0, 0, 0},
        {At({0, 10, 20, 30}), 21, 0, 2},
        {At({0, 10, 20, 30}), 26, 0, 3},
        {At({0, 10, 20, 30}), 20, 0, 2},
        {At({0, 10, 20, 30}), -5, 2, 0},  // before entry p_index: 0, whatever the start
        {At({0, 10, 20, 30}), 99, 0, 3},
        {At({0, 10, 20, 30}), 30, 3, 3},  // start on the last entry: no read past it
        {At({0, 10, 20, 30}), 30, 9, 3},
        {At({5, 5, 5, 5}), 5, 0, 0},  // lo..hi share the wanted time: lo, no division by zero
        {At({0, 5, 5, 5}), 5, 1, 1},
        {At({0, 5, 5, 5, 9}), 5, 1, 2},                // the first entry probed that holds the time
        {At({0, 0.0001, 0.0002, 10}), 0.00015, 0, 1},  // within one millisecond: the lower one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list.indexTempsPlusProcheListeChronologiqueDicho(kTen + c.at * kSecond, c.start),
                  c.expected)
            << c.at << " from " << c.start;
    }
}

TEST(DateTimeList, InterpolationSearchAgreesWithTheWalkOnARecord) {
    std::vector<double> times;
    t_liste_datetimes l;
    double t = kTen;
    for (int i = 0; i < 2000; ++i) {
        // (i * 7919) % 13 cycles through 0 to 12, so steps range over 0.1 to 1.3 s and the list
        // strictly increases, averaging 0.7 s per entry, about 1400 s in all.
        t += (1 + (i * 7919) % 13) * 0.1 * kSecond;  // uneven steps of 0.1 .. 1.3 s
        l.Ajouter(t);
    }
    for (int q = 0; q < 200; ++q) {
        // Queries go every 10.37 s up to about 2064 s, so roughly the last third lie past the
        // final entry and exercise the end of the list.
        const double wanted = kTen + (q * 10.37) * kSecond;
        const int walk = l.indexTempsPlusProcheListeChronologique(wanted, 0);
        const int dicho = l.indexTempsPlusProcheListeChronologiqueDicho(wanted, 0);
        // The interpolation result may be up to one second farther in milliseconds than the
        // walk's, but must agree in whole seconds.
        EXPECT_LE(tv::MilliSecondsBetween(l[dicho], wanted), tv::MilliSecondsBetween(l[walk], wanted) + 1000)
            << q;
        EXPECT_EQ(tv::SecondsBetween(l[dicho], wanted), tv::SecondsBetween(l[walk], wanted)) << q;
    }
}

TEST(DateTimeList, Editing) {
    t_liste_datetimes l = At({1, 2});
    l.supprime(5);
    l.inserer(kTen, 0);
    l.SET_valeur(9, kTen + 3 * kSecond);
    // Two entries, one insertion and one write at index 9 that appends rather than fills up to it
    // give 4. The removal at index 5 changed nothing.
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.GET_valeur(0), kTen);
    // Reading past the end throws, unlike writing.
    EXPECT_THROW(l.GET_valeur(4), EListError);
}

}  // namespace
