#pragma once
// Tables of a class's fields for the tests of its field-by-field copies and
// resets. Each entry gives a field of a new object the value of a round: for
// odd rounds a value no new object holds, for even rounds another one; and
// tells whether two objects hold the same value in it. A copy from a round-1
// object onto a round-2 one, or a reset of a round-1 object, that forgets a
// field then fails on that field's name.
//
// A table only sees the fields it lists: next to each table a test compares
// the class's size with a struct of the listed fields' types, so that a
// field added to the class without its entry fails too.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

template <class T>
struct Field {
    std::string name;
    // Applied to a new object, with a round n >= 1.
    std::function<void(T&, int)> set;
    std::function<bool(const T&, const T&)> same;
};

// The value of round n for the common kinds.
inline void SetRound(float& v, int n) {
    v = 1000.25f + static_cast<float>(n);
}
inline void SetRound(double& v, int n) {
    v = 1000.25 + n;
}
inline void SetRound(std::int32_t& v, int n) {
    v = 1000 + n;
}
// A Boolean has one other value: odd rounds turn it, even rounds keep it.
inline void SetRound(bool& v, int n) {
    if (n % 2 == 1) v = !v;
}
inline void SetRound(std::string& v, int n) {
    v = "text " + std::to_string(n);
}
inline void SetRound(std::vector<std::string>& v, int n) {
    v = {"first " + std::to_string(n), "second " + std::to_string(n)};
}

// An entry for a member of one of the common kinds.
template <class T, class M>
Field<T> MemberField(std::string name, M T::*member) {
    return {std::move(name), [member](T& o, int n) { SetRound(o.*member, n); },
            [member](const T& a, const T& b) { return a.*member == b.*member; }};
}

// Lists with Count() and an indexed read whose items compare with ==.
template <class List>
bool SameItems(const List& a, const List& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// The copy carries every field of the table: `copy(destination, source)`
// from a round-1 source onto a round-2 destination leaves them equal field
// by field. Checks first that the rounds differ from each other and round 1
// from a new object, so that a field the copy forgets cannot pass.
template <class T, class Make, class Copy>
void ExpectCopyCarriesEveryField(const std::vector<Field<T>>& fields, Make make, Copy copy) {
    const auto fresh = make();
    auto source = make();
    auto destination = make();
    for (const Field<T>& f : fields) {
        f.set(*source, 1);
        f.set(*destination, 2);
    }
    for (const Field<T>& f : fields) {
        EXPECT_FALSE(f.same(*source, *fresh)) << f.name << ": round 1 is a new object's value";
        EXPECT_FALSE(f.same(*source, *destination)) << f.name << ": rounds 1 and 2 are alike";
    }
    copy(*destination, *source);
    for (const Field<T>& f : fields) EXPECT_TRUE(f.same(*destination, *source)) << f.name << " is not copied";
}

// The reset gives every field of the table back its new object's value.
template <class T, class Make, class Reset>
void ExpectResetRestoresEveryField(const std::vector<Field<T>>& fields, Make make, Reset reset) {
    const auto fresh = make();
    auto changed = make();
    for (const Field<T>& f : fields) f.set(*changed, 1);
    for (const Field<T>& f : fields)
        EXPECT_FALSE(f.same(*changed, *fresh)) << f.name << ": round 1 is a new object's value";
    reset(*changed);
    for (const Field<T>& f : fields) EXPECT_TRUE(f.same(*changed, *fresh)) << f.name << " is not reset";
}

}  // namespace tv::test
