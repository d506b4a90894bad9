#pragma once
// Tables of a sheet's keys: each XML key with the field it holds, the field's
// kind and the value the sheet's reset gives it, so that a sheet writes,
// reads, copies and resets its values from one list instead of four
// hand-kept ones. Fields copied and reset but not stored sit in tables of
// keys without a name. Keys are written in table order; a reader takes the
// child whose name equals a key exactly.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "orders/sheet_value.h"
#include "orders/sheet_xml.h"

namespace tv {

enum class SheetKeyKind { Real, Integer, Boolean, Text };

template <class Sheet>
struct SheetKey {
    const char* name;
    SheetKeyKind kind;
    float Sheet::*real = nullptr;
    std::int32_t Sheet::*integer = nullptr;
    bool Sheet::*boolean = nullptr;
    std::string Sheet::*text = nullptr;
    // The value a real key reads from an empty or malformed text.
    float readDefault = 0.0f;
    // The value the sheet's reset (raz) gives a real, integer or Boolean
    // field (non-zero is true); a text field is emptied.
    double resetValue = 0.0;

    // The same key with another reset value.
    constexpr SheetKey ResetTo(double p_value) const {
        SheetKey key = *this;
        key.resetValue = p_value;
        return key;
    }
};

template <class Sheet>
constexpr SheetKey<Sheet> RealKey(const char* name, float Sheet::*field) {
    return {name, SheetKeyKind::Real, field, nullptr, nullptr, nullptr};
}
// A real key whose field reads p_default, not 0, from an empty or malformed
// text, and is reset to it.
template <class Sheet>
constexpr SheetKey<Sheet> RealKeyWithDefault(const char* name, float Sheet::*field, float p_default) {
    return {name, SheetKeyKind::Real, field, nullptr, nullptr, nullptr, p_default, p_default};
}
template <class Sheet>
constexpr SheetKey<Sheet> IntegerKey(const char* name, std::int32_t Sheet::*field) {
    return {name, SheetKeyKind::Integer, nullptr, field, nullptr, nullptr};
}
template <class Sheet>
constexpr SheetKey<Sheet> BooleanKey(const char* name, bool Sheet::*field) {
    return {name, SheetKeyKind::Boolean, nullptr, nullptr, field, nullptr};
}
template <class Sheet>
constexpr SheetKey<Sheet> TextKey(const char* name, std::string Sheet::*field) {
    return {name, SheetKeyKind::Text, nullptr, nullptr, nullptr, field};
}

// What a reader does with a number that is not one (or an empty text): most
// sheets read it as the key's read default (0 unless the key gives one);
// some keep the value the field already holds.
enum class MalformedNumber { ReadsZero, KeepsField };

template <class Sheet>
void WriteSheetKeys(pugi::xml_node node, const Sheet& sheet, std::span<const SheetKey<Sheet>> keys) {
    for (const SheetKey<Sheet>& k : keys) {
        switch (k.kind) {
            case SheetKeyKind::Real:
                AddSheetInfo(node, k.name, SheetRealText(sheet.*k.real));
                break;
            case SheetKeyKind::Integer:
                AddSheetInfo(node, k.name, SheetIntegerText(sheet.*k.integer));
                break;
            case SheetKeyKind::Boolean:
                AddSheetInfo(node, k.name, sheet.*k.boolean ? "1" : "0");
                break;
            case SheetKeyKind::Text:
                AddSheetInfo(node, k.name, sheet.*k.text);
                break;
        }
    }
}

// True when the name is one of the table's keys (its field then read).
bool ReadSheetReal(std::string_view text, MalformedNumber malformed, float& field);
bool ReadSheetInteger(std::string_view text, MalformedNumber malformed, std::int32_t& field);

template <class Sheet>
bool ReadSheetKey(Sheet& sheet, std::span<const SheetKey<Sheet>> keys, std::string_view name,
                  std::string_view data, MalformedNumber malformed = MalformedNumber::ReadsZero) {
    for (const SheetKey<Sheet>& k : keys) {
        if (name != k.name) continue;
        switch (k.kind) {
            case SheetKeyKind::Real:
                if (!ReadSheetReal(data, MalformedNumber::KeepsField, sheet.*k.real) &&
                    malformed == MalformedNumber::ReadsZero)
                    sheet.*k.real = k.readDefault;
                break;
            case SheetKeyKind::Integer:
                ReadSheetInteger(data, malformed, sheet.*k.integer);
                break;
            case SheetKeyKind::Boolean:
                sheet.*k.boolean = data == "1";
                break;
            case SheetKeyKind::Text:
                sheet.*k.text = std::string(data);
                break;
        }
        return true;
    }
    return false;
}

template <class Sheet>
void CopySheetKeys(Sheet& destination, const Sheet& source, std::span<const SheetKey<Sheet>> keys) {
    for (const SheetKey<Sheet>& k : keys) {
        switch (k.kind) {
            case SheetKeyKind::Real:
                destination.*k.real = source.*k.real;
                break;
            case SheetKeyKind::Integer:
                destination.*k.integer = source.*k.integer;
                break;
            case SheetKeyKind::Boolean:
                destination.*k.boolean = source.*k.boolean;
                break;
            case SheetKeyKind::Text:
                destination.*k.text = source.*k.text;
                break;
        }
    }
}

// Every key's field set to its reset value.
template <class Sheet>
void ResetSheetKeys(Sheet& sheet, std::span<const SheetKey<Sheet>> keys) {
    for (const SheetKey<Sheet>& k : keys) {
        switch (k.kind) {
            case SheetKeyKind::Real:
                sheet.*k.real = static_cast<float>(k.resetValue);
                break;
            case SheetKeyKind::Integer:
                sheet.*k.integer = static_cast<std::int32_t>(k.resetValue);
                break;
            case SheetKeyKind::Boolean:
                sheet.*k.boolean = k.resetValue != 0.0;
                break;
            case SheetKeyKind::Text:
                (sheet.*k.text).clear();
                break;
        }
    }
}

// The field as a spreadsheet value: reals as double, integers and booleans as
// 32-bit integers, texts as ANSI text.
template <class Sheet>
SheetValue SheetKeyValue(const Sheet& sheet, const SheetKey<Sheet>& k) {
    switch (k.kind) {
        case SheetKeyKind::Real:
            return static_cast<double>(sheet.*k.real);
        case SheetKeyKind::Integer:
            return sheet.*k.integer;
        case SheetKeyKind::Boolean:
            return std::int32_t{sheet.*k.boolean ? 1 : 0};
        case SheetKeyKind::Text:
            break;
    }
    return AnsiText{sheet.*k.text};
}

// True when every key's field holds the same value in both sheets (reals
// compared exactly), the keys named in `skipped` left out.
template <class Sheet>
bool SameSheetKeys(const Sheet& a, const Sheet& b, std::span<const SheetKey<Sheet>> keys,
                   std::initializer_list<std::string_view> skipped = {}) {
    for (const SheetKey<Sheet>& k : keys) {
        bool skip = false;
        for (std::string_view name : skipped) skip = skip || name == k.name;
        if (skip) continue;
        switch (k.kind) {
            case SheetKeyKind::Real:
                if (!(a.*k.real == b.*k.real)) return false;
                break;
            case SheetKeyKind::Integer:
                if (a.*k.integer != b.*k.integer) return false;
                break;
            case SheetKeyKind::Boolean:
                if (a.*k.boolean != b.*k.boolean) return false;
                break;
            case SheetKeyKind::Text:
                if (a.*k.text != b.*k.text) return false;
                break;
        }
    }
    return true;
}

}  // namespace tv
