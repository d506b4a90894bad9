#pragma once
// Records whose quantities are reached by name. Every quantity is a triple
// (value, units, quality); a record publishes each triple as up to three
// properties named X, X + "Units" and X + "Quality", listed in a static table
// in the record's published order. Names are compared ignoring case.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text_helpers.h"

namespace tv {

// One quantity: its value, the units text chosen by whoever wrote the data
// (the records convert nothing) and a quality figure, -1 when none is known.
struct QuantityTriple {
    float value = 0.0f;
    std::string units;
    float quality = -1.0f;
};

enum class QuantityPart : unsigned char { Value, Units, Quality };

template <class Record>
struct PublishedProperty {
    std::string_view name;
    QuantityTriple Record::*triple;
    QuantityPart part;
};

// A property written with a value of the wrong kind (a text into a real).
class EPropertyTypeError : public Error {
public:
    explicit EPropertyTypeError(std::string_view name)
        : Error("Invalid property type: " + std::string(name)) {}
};

template <class Record>
class PropertyTable {
public:
    constexpr explicit PropertyTable(std::span<const PublishedProperty<Record>> entries)
        : entries_(entries) {}

    std::size_t Count() const { return entries_.size(); }
    // The published names in declaration order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries_) names.emplace_back(entry.name);
        return names;
    }
    const PublishedProperty<Record>* Find(std::string_view name) const {
        for (const auto& entry : entries_)
            if (SameTextIgnoringCase(entry.name, name)) return &entry;
        return nullptr;
    }

    // A real property's value; empty when there is no real property of that name.
    std::optional<float> GetReal(const Record& record, std::string_view name) const {
        const auto* entry = Find(name);
        if (entry == nullptr || entry->part == QuantityPart::Units) return std::nullopt;
        const QuantityTriple& triple = record.*(entry->triple);
        return entry->part == QuantityPart::Value ? triple.value : triple.quality;
    }
    std::optional<std::string> GetText(const Record& record, std::string_view name) const {
        const auto* entry = Find(name);
        if (entry == nullptr || entry->part != QuantityPart::Units) return std::nullopt;
        return (record.*(entry->triple)).units;
    }

    // False when the record has no property of that name; EPropertyTypeError
    // when it has one of the other kind.
    bool SetReal(Record& record, std::string_view name, float value) const {
        const auto* entry = Find(name);
        if (entry == nullptr) return false;
        QuantityTriple& triple = record.*(entry->triple);
        switch (entry->part) {
            case QuantityPart::Value:
                triple.value = value;
                break;
            case QuantityPart::Quality:
                triple.quality = value;
                break;
            case QuantityPart::Units:
                throw EPropertyTypeError(entry->name);
        }
        return true;
    }
    bool SetText(Record& record, std::string_view name, std::string_view text) const {
        const auto* entry = Find(name);
        if (entry == nullptr) return false;
        if (entry->part != QuantityPart::Units) throw EPropertyTypeError(entry->name);
        (record.*(entry->triple)).units = std::string(text);
        return true;
    }

private:
    std::span<const PublishedProperty<Record>> entries_;
};

// The three properties of a published triple X, in the order X, XUnits, XQuality.
#define TV_PUBLISHED_TRIPLE(Record, X)                                                          \
    ::tv::PublishedProperty<Record>{#X, &Record::f_##X, ::tv::QuantityPart::Value},             \
        ::tv::PublishedProperty<Record>{#X "Units", &Record::f_##X, ::tv::QuantityPart::Units}, \
        ::tv::PublishedProperty<Record> {                                                       \
#X "Quality", &Record::f_##X, ::tv::QuantityPart::Quality                               \
    }

}  // namespace tv
