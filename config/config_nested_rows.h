#pragma once
// Rows of a record held inside another record: the inner record's rows bound
// to the outer one through its member, each row's section taken below
// `prefix` (empty: the row's own section), so that a group's table can hold
// the stored values of its sub-records as ordinary rows.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/config_value_binding.h"

namespace tv {

template <class Outer, class Inner>
ValueBinding<Outer> NestedRow(Inner Outer::*member, const ValueBinding<Inner>& row,
                              const std::string& prefix = {}) {
    ValueBinding<Outer> nested;
    nested.section = JoinSection(prefix, row.section);
    nested.name = row.name;
    nested.kind = row.kind;
    nested.storage = row.storage;
    nested.atLeast = row.atLeast;
    nested.get = [member, get = row.get](const Outer& r) { return get(r.*member); };
    nested.set = [member, set = row.set](Outer& r, const ConfigValue& v) { set(r.*member, v); };
    nested.defaultOf = [member, def = row.defaultOf](const Outer& r) { return def(r.*member); };
    if (row.savedAs)
        nested.savedAs = [member, saved = row.savedAs](const Outer& r) { return saved(r.*member); };
    return nested;
}

// Appends every row of `rows` to `into`, bound through `member`.
template <class Outer, class Inner>
void AppendNestedRows(std::vector<ValueBinding<Outer>>& into, Inner Outer::*member,
                      const std::vector<ValueBinding<Inner>>& rows, const std::string& prefix = {}) {
    for (const ValueBinding<Inner>& row : rows) into.push_back(NestedRow(member, row, prefix));
}

// A row that is not stored: the loader sets the field to `value`, whatever
// the store holds (a value fixed by the group, overriding what a row before
// it has read).
template <class R, class T>
ValueBinding<R> ForcedByLoader(T R::*field, T value) {
    ValueBinding<R> row;
    row.kind = std::is_same_v<T, bool>          ? ValueKind::Bool
               : std::is_same_v<T, float>       ? ValueKind::Real
               : std::is_same_v<T, std::string> ? ValueKind::String
                                                : ValueKind::Int;
    row.storage = Storage::SetByLoader;
    row.get = [field](const R& r) { return ValueBinding<R>::ToConfigValue(r.*field); };
    row.set = [field, value](R& r, const ConfigValue&) { r.*field = value; };
    row.defaultOf = [value](const R&) { return ValueBinding<R>::ToConfigValue(value); };
    return row;
}

}  // namespace tv
