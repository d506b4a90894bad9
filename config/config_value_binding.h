#pragma once
// The table-driven binding between the configuration record and the
// key/value store: one row per stored value says where it lives (section and
// value name inside the open key), its kind, its default (a constant or a
// field loaded just before) and whether it is loaded, saved, both or neither.
// Load and save walk the same rows, so what one writes the other reads, and
// every deliberate asymmetry is a row flag rather than code elsewhere.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "config/config_environment.h"
#include "config/quendal_ini_file.h"

namespace tv {

// How a value is stored (the kinds b, i, y, r, s of the record's key lists).
enum class ValueKind : std::uint8_t {
    Bool,    // a Boolean value of the store
    Int,     // a signed 32-bit integer
    Byte,    // one byte or a one-byte enumeration; the loader keeps the low 8 bits
    Real,    // a single real stored as the integer value x 1,000,000
    String,  // a text
};

// Which of load and save handle a row.
enum class Storage : std::uint8_t {
    LoadAndSave,
    LoadOnly,     // read but never written (legacy values)
    SaveOnly,     // written but not read: the loader sets the default
    SetByLoader,  // not stored: the loader sets the default
    NeverStored,  // not stored and left alone by the loader
};

using ConfigValue = std::variant<bool, std::int32_t, float, std::string>;

// A real as stored: value x 1,000,000 rounded to the nearest integer, ties to
// even. A product beyond the 32-bit range is clamped to it; NaN and the
// infinities give `fallback`.
std::int32_t RealToStored(float value, std::int32_t fallback = 0);
// The stored integer back as a real: integer / 1,000,000.
float StoredToReal(std::int32_t stored);

// One stored value of a record of type R.
template <class R>
struct ValueBinding {
    std::string section;  // sub-key of the open key; empty: the open key itself
    std::string name;     // value name
    ValueKind kind = ValueKind::Int;
    Storage storage = Storage::LoadAndSave;
    std::function<ConfigValue(const R&)> get;
    std::function<void(R&, const ConfigValue&)> set;
    // The default when the value is missing; may look at fields loaded before.
    std::function<ConfigValue(const R&)> defaultOf;
    // A loaded integer below this is raised to it.
    std::optional<std::int32_t> atLeast;
    // What the save writes instead of the field (a constant), when set.
    std::function<ConfigValue(const R&)> savedAs;

    ValueBinding LoadOnly() && {
        storage = Storage::LoadOnly;
        return std::move(*this);
    }
    ValueBinding SaveOnly() && {
        storage = Storage::SaveOnly;
        return std::move(*this);
    }
    ValueBinding SetByLoader() && {
        storage = Storage::SetByLoader;
        return std::move(*this);
    }
    ValueBinding NeverStored() && {
        storage = Storage::NeverStored;
        return std::move(*this);
    }
    ValueBinding AtLeast(std::int32_t minimum) && {
        atLeast = minimum;
        return std::move(*this);
    }
    // The default is the value of another field of the same record.
    template <class T>
    ValueBinding DefaultFrom(T R::*other) && {
        defaultOf = [other](const R& r) { return ToConfigValue(r.*other); };
        return std::move(*this);
    }
    // The default is computed from the record as loaded so far.
    ValueBinding DefaultBy(std::function<ConfigValue(const R&)> f) && {
        defaultOf = std::move(f);
        return std::move(*this);
    }
    ValueBinding SavedAs(ConfigValue constant) && {
        savedAs = [constant](const R&) { return constant; };
        return std::move(*this);
    }

    template <class T>
    static ConfigValue ToConfigValue(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v;
        else if constexpr (std::is_same_v<T, float>)
            return v;
        else if constexpr (std::is_same_v<T, std::string>)
            return v;
        else
            return static_cast<std::int32_t>(v);  // integers, bytes, one-byte enumerations
    }
};

// Row builders. The field's C++ type must match the kind.

// A field held as the ConfigValue alternative of its own type.
template <class R, class T>
ValueBinding<R> PlainValue(T R::*field, std::string section, std::string name, ValueKind kind, T def) {
    return {std::move(section),
            std::move(name),
            kind,
            Storage::LoadAndSave,
            [field](const R& r) { return ConfigValue(r.*field); },
            [field](R& r, const ConfigValue& v) { r.*field = std::get<T>(v); },
            [def = std::move(def)](const R&) { return ConfigValue(def); },
            std::nullopt,
            nullptr};
}

template <class R>
ValueBinding<R> BoolValue(bool R::*field, std::string section, std::string name, bool def = false) {
    return PlainValue(field, std::move(section), std::move(name), ValueKind::Bool, def);
}

template <class R>
ValueBinding<R> IntValue(std::int32_t R::*field, std::string section, std::string name,
                         std::int32_t def = 0) {
    return PlainValue(field, std::move(section), std::move(name), ValueKind::Int, def);
}

// A byte or a one-byte enumeration.
template <class R, class E>
ValueBinding<R> ByteValue(E R::*field, std::string section, std::string name, E def = E{}) {
    static_assert(sizeof(E) == 1, "a byte value is one byte wide");
    return {std::move(section),
            std::move(name),
            ValueKind::Byte,
            Storage::LoadAndSave,
            [field](const R& r) { return ConfigValue(static_cast<std::int32_t>(r.*field)); },
            [field](R& r, const ConfigValue& v) {
                r.*field = static_cast<E>(static_cast<std::uint8_t>(std::get<std::int32_t>(v) & 0xFF));
            },
            [def](const R&) { return ConfigValue(static_cast<std::int32_t>(def)); },
            std::nullopt,
            nullptr};
}

template <class R>
ValueBinding<R> RealValue(float R::*field, std::string section, std::string name, float def = 0.0f) {
    return PlainValue(field, std::move(section), std::move(name), ValueKind::Real, def);
}

template <class R>
ValueBinding<R> StringValue(std::string R::*field, std::string section, std::string name,
                            std::string def = {}) {
    return PlainValue(field, std::move(section), std::move(name), ValueKind::String, std::move(def));
}

// Reads one value of the given kind; `def` holds the kind's type.
ConfigValue ReadConfigValue(t_QuendalIniFile& store, const std::string& section, const std::string& name,
                            ValueKind kind, const ConfigValue& def);
// Writes one value; a real that is not finite is written as `def`.
void WriteConfigValue(t_QuendalIniFile& store, const std::string& section, const std::string& name,
                      ValueKind kind, const ConfigValue& value, const ConfigValue& def);

// "prefix\section", or either alone when the other is empty.
std::string JoinSection(const std::string& prefix, const std::string& section);

// Loads the rows into `record` from the open key, in table order; each row's
// section is taken below `prefix` (empty: the open key).
template <class R>
void LoadRows(t_QuendalIniFile& store, const std::vector<ValueBinding<R>>& rows, R& record,
              const std::string& prefix = {}) {
    for (const ValueBinding<R>& row : rows) {
        switch (row.storage) {
            case Storage::NeverStored:
                break;
            case Storage::SaveOnly:
            case Storage::SetByLoader:
                row.set(record, row.defaultOf(record));
                break;
            case Storage::LoadAndSave:
            case Storage::LoadOnly: {
                ConfigValue v = ReadConfigValue(store, JoinSection(prefix, row.section), row.name, row.kind,
                                                row.defaultOf(record));
                if (row.atLeast && std::get<std::int32_t>(v) < *row.atLeast) v = *row.atLeast;
                row.set(record, v);
                break;
            }
        }
    }
}

// Writes the rows of `record` into the open key, in table order.
template <class R>
void SaveRows(t_QuendalIniFile& store, const std::vector<ValueBinding<R>>& rows, const R& record,
              const std::string& prefix = {}) {
    for (const ValueBinding<R>& row : rows) {
        if (row.storage != Storage::LoadAndSave && row.storage != Storage::SaveOnly) continue;
        const ConfigValue value = row.savedAs ? row.savedAs(record) : row.get(record);
        WriteConfigValue(store, JoinSection(prefix, row.section), row.name, row.kind, value,
                         row.defaultOf(record));
    }
}

// Everything one load or save of the configuration works with.
struct ConfigStoreContext {
    t_QuendalIniFile& store;
    std::string root;  // "Software\qzm\Tervane2K\", with its trailing separator
    const ConfigEnvironment& env;
    bool isViewer = false;  // the family's viewer edition loads

    // Opens root + key (created when missing; the result is not needed:
    // reads in a key that cannot be opened give defaults).
    void OpenGroupKey(const std::string& key) {
        store.CloseKey();
        store.OpenKey(root + key, true);
    }
    void CloseGroupKey() { store.CloseKey(); }
    void Report(const std::string& text) const {
        if (env.report) env.report(text);
    }
};

// The rows of one group, stored in the group key root + `key`, with an
// optional step after the rows are read (fill-in rules) done with the key
// closed.
template <class G>
struct GroupTable {
    std::string key;
    std::vector<ValueBinding<G>> rows;
    void (*afterLoad)(ConfigStoreContext&, G&) = nullptr;
};

template <class G>
void LoadGroup(ConfigStoreContext& ctx, const GroupTable<G>& table, G& group) {
    ctx.OpenGroupKey(table.key);
    LoadRows(ctx.store, table.rows, group);
    ctx.CloseGroupKey();
    if (table.afterLoad) table.afterLoad(ctx, group);
}

template <class G>
void SaveGroup(ConfigStoreContext& ctx, const GroupTable<G>& table, const G& group) {
    ctx.OpenGroupKey(table.key);
    SaveRows(ctx.store, table.rows, group);
    ctx.CloseGroupKey();
}

}  // namespace tv
