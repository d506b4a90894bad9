/*
 * Converts values between the record's kinds and the store's calls. Reals travel as integers
 * counting millionths, byte values keep their low 8 bits, and sections are joined with a
 * backslash. ReadConfigValue and WriteConfigValue each pick one store call per kind. LoadRows and
 * SaveRows in the header call them once for each row.
 */
#include "config/config_value_binding.h"

#include <cmath>
#include <limits>

namespace tv {

std::int32_t RealToStored(float value, std::int32_t fallback) {
    if (!std::isfinite(value)) return fallback;
    // Exact in double: a float times 1e6 needs at most 24 + 20 bits.
    const double product = static_cast<double>(value) * 1000000.0;
    // For example, 0.25f gives 250000, and 3000.0f gives 3e9, which the next lines clamp to
    // 2147483647.
    const double rounded = std::nearbyint(product);  // default mode: ties to even
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // The clamp runs before the cast because converting a double outside the int32 range is
    // undefined behaviour.
    if (rounded <= lo) return std::numeric_limits<std::int32_t>::min();
    if (rounded >= hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

float StoredToReal(std::int32_t stored) {
    // For example, a stored 17453 comes back as 0.017453.
    return static_cast<float>(static_cast<double>(stored) / 1000000.0);
}

std::string JoinSection(const std::string& prefix, const std::string& section) {
    if (prefix.empty()) return section;
    if (section.empty()) return prefix;
    return prefix + "\\" + section;
}

namespace {

// The stored integer of a real default; a default that is not finite stores 0.
std::int32_t StoredDefault(const ConfigValue& def) {
    // The default must hold a float, or std::get throws bad_variant_access.
    return RealToStored(std::get<float>(def), 0);
}

}  // namespace

ConfigValue ReadConfigValue(t_QuendalIniFile& store, const std::string& section, const std::string& name,
                            ValueKind kind, const ConfigValue& def) {
    switch (kind) {
        case ValueKind::Bool:
            return store.ReadBool(section, name, std::get<bool>(def));
        case ValueKind::Int:
            return store.ReadInteger(section, name, std::get<std::int32_t>(def));
        case ValueKind::Byte:
            // Only the low byte survives, so a stored 0x1FF loads as 255.
            return static_cast<std::int32_t>(store.ReadInteger(section, name, std::get<std::int32_t>(def)) &
                                             0xFF);
        case ValueKind::Real:
            // The default goes in already in stored form, so a missing value returns the same
            // real: a default of 0.2f becomes 200000, then 0.2.
            return StoredToReal(store.ReadInteger(section, name, StoredDefault(def)));
        case ValueKind::String:
            return store.ReadString(section, name, std::get<std::string>(def));
    }
    // This is reached only for a kind outside the enumerators.
    return def;
}

void WriteConfigValue(t_QuendalIniFile& store, const std::string& section, const std::string& name,
                      ValueKind kind, const ConfigValue& value, const ConfigValue& def) {
    switch (kind) {
        case ValueKind::Bool:
            store.WriteBool(section, name, std::get<bool>(value));
            return;
        case ValueKind::Int:
        case ValueKind::Byte:
            store.WriteInteger(section, name, std::get<std::int32_t>(value));
            return;
        case ValueKind::Real:
            // A NaN or infinite field is written as the default's integer. If the default is not
            // finite either, 0 is written.
            store.WriteInteger(section, name, RealToStored(std::get<float>(value), StoredDefault(def)));
            return;
        case ValueKind::String:
            store.WriteString(section, name, std::get<std::string>(value));
            return;
    }
}

}  // namespace tv
