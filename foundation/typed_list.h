#pragma once
// The contract shared by the system's typed lists of plain values: values
// held contiguously and copied in and out, indices 0..Count - 1, every access
// checked (an index outside the list raises "List index out of bounds (%d)"),
// setting or inserting past the end appends.

#include "foundation/errors.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace tv {

template <typename T>
class TypedList {
public:
    TypedList() = default;
    TypedList(std::initializer_list<T> values) : items_(values) {}
    explicit TypedList(std::vector<T> values) : items_(std::move(values)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    int Capacity() const { return static_cast<int>(items_.capacity()); }
    void Reserve(int capacity) {
        if (capacity > 0) items_.reserve(static_cast<std::size_t>(capacity));
    }

    const T& At(int index) const {
        Check(index);
        return items_[static_cast<std::size_t>(index)];
    }
    T& At(int index) {
        Check(index);
        return items_[static_cast<std::size_t>(index)];
    }

    // Overwrites in place; an index past the end appends one value.
    void SetAt(int index, const T& value) {
        if (index < 0) throw EListError::OutOfBounds(index);
        if (index >= Count()) {
            items_.push_back(value);
        } else {
            items_[static_cast<std::size_t>(index)] = value;
        }
    }
    int Append(const T& value) {
        items_.push_back(value);
        return Count() - 1;
    }
    // Inserts before the index; an index past the end appends.
    void InsertAt(int index, const T& value) {
        if (index < 0) throw EListError::OutOfBounds(index);
        if (index >= Count()) {
            items_.push_back(value);
        } else {
            items_.insert(items_.begin() + index, value);
        }
    }
    void RemoveAt(int index) {
        Check(index);
        items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    void CopyFrom(const TypedList& source) {
        if (&source != this) items_.assign(source.items_.begin(), source.items_.end());
    }

    std::span<const T> Values() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const TypedList&, const TypedList&) = default;

protected:
    void Check(int index) const {
        if (index < 0 || index >= Count()) throw EListError::OutOfBounds(index);
    }
    std::vector<T> items_;
};

}  // namespace tv
