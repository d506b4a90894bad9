#pragma once
// Small fixed-size value types shared by every subsystem: vectors of 2 to 8
// single-precision reals, 4 x 4 matrices, colours, the camera view point and
// the nine-byte version tag, with their builders, typed constants and colour
// converters. Everything here is a plain value, copied on assignment.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Index subranges of the vectors and of both dimensions of t_mat44.
using t_coordonnee_2D = int;   // 0..1
using t_coordonnee_3D = int;   // 0..2
using t_coordo_3D_homo = int;  // 0..3

// Vectors: v[0] is x, v[1] is y, v[2] is z.
using t_vect2 = std::array<float, 2>;
using t_vect3 = std::array<float, 3>;
using t_vect4 = std::array<float, 4>;
using t_vect5 = std::array<float, 5>;
using t_vect7 = std::array<float, 7>;
using t_vect8 = std::array<float, 8>;

// 4 x 4 matrix, row-major: m[i][j] is row i, column j, the (4i + j)-th real.
using t_mat44 = std::array<std::array<float, 4>, 4>;

// Colours: R, G, B, A.
using t_coul4 = std::array<float, 4>;
using t_coul4Byte = std::array<std::uint8_t, 4>;

struct t_coulRGB {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const t_coulRGB&, const t_coulRGB&) = default;
};

using t_arrayOfVect3 = std::vector<t_vect3>;
using ptr_entier = std::int32_t*;
using ptr_vect3 = t_vect3*;
using ptr_arrayOfVect3 = t_arrayOfVect3*;

// One-byte enumerations; their ordinals are stored in files and streams.
enum t_ReelTypeEnum : std::uint8_t { rtSingle = 0, rtDouble = 1, rtExtended = 2 };
enum t_modeProjection : std::uint8_t { MPPerspective = 0, MPOrtho = 1 };
enum t_BELightingMethod : std::uint8_t { Phong = 0, BlinnPhong = 1 };
enum t_BELanguage : std::uint8_t { bl_legacy = 0, bl_en_US = 1 };
// Measurement units of displayed values.
enum t_Unite : std::uint8_t {
    TU_MM = 0,
    TU_M,
    TU_INCH,
    TU_FOOT,
    TU_YARD,
    TU_NOUNIT,
    TU_RADIAN,
    TU_DEGRE,
    TU_FOOT_IMPERIAL,
    TU_INCH_IMPERIAL,
    TU_PERCENT,
    TU_KNOT,
    TU_KMH,
    TU_MS,
    TU_CM,
    TU_MASS_GR,
    TU_MASS_KG,
    TU_MASS_OZ,
    TU_MASS_LBS,
    TU_FORCE_NEWTON,
    TU_FORCE_LBF,
};

struct t_viewPoint {
    t_modeProjection modeProjection = MPPerspective;
    t_vect3 posOeil{};
    t_vect3 posVisee{};
    t_vect3 posHaut{};
    float largeurChampOrtho = 0.0f;
    float anglePerspectiveY = 0.0f;
    friend bool operator==(const t_viewPoint&, const t_viewPoint&) = default;
};

// Version tag: a length byte then up to eight characters, the date of a
// format version as DDMMYYYY. Nine bytes in memory and on every stream.
struct t_chaine8 {
    std::array<char, 9> bytes{};
    friend bool operator==(const t_chaine8&, const t_chaine8&) = default;
};

// Builds a tag from its text; characters past the eighth are dropped.
t_chaine8 CreerChaine8(std::string_view text);
// The text the tag holds (characters 1..length byte).
std::string TextOfChaine8(const t_chaine8& tag);

// Typed constants.
inline constexpr t_ReelTypeEnum reel_type_defaut = rtSingle;
inline constexpr float tolerance_pivot = 1e-10f;
inline constexpr float tolerance_defaut = 1e-5f;
inline constexpr std::array<std::int32_t, 2> entiers2_nul{0, 0};
inline constexpr t_vect2 vect2_nul{0.0f, 0.0f};
inline constexpr t_vect2 vect2_X{1.0f, 0.0f};
inline constexpr t_vect2 vect2_Y{0.0f, 1.0f};
inline constexpr t_vect3 vect3_nul{0.0f, 0.0f, 0.0f};
inline constexpr t_vect3 vect3_X{1.0f, 0.0f, 0.0f};
inline constexpr t_vect3 vect3_Y{0.0f, 1.0f, 0.0f};
inline constexpr t_vect3 vect3_Z{0.0f, 0.0f, 1.0f};
inline constexpr t_vect4 vect4_nul{};
inline constexpr t_vect7 vect7_nul{};
inline constexpr t_vect8 vect8_nul{};
inline constexpr t_mat44 mat44_identite{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
inline constexpr t_mat44 mat44_nulle{};

// Builders.
inline constexpr t_vect2 CreerVect2(float x, float y) {
    return {x, y};
}
inline constexpr t_vect3 CreerVect3(float x, float y, float z) {
    return {x, y, z};
}
inline constexpr t_vect4 CreerVect4(float a, float b, float c, float d) {
    return {a, b, c, d};
}
inline constexpr t_vect5 CreerVect5(float a, float b, float c, float d, float e) {
    return {a, b, c, d, e};
}
inline constexpr t_coulRGB CreerCoulRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b};
}
inline void SwapVect2(t_vect2& v) {
    std::swap(v[0], v[1]);
}

// Colour converters.
// Each channel x 255 in double, rounded to nearest with ties to even, clamped
// to 0..255; a NaN channel gives 0.
t_coul4Byte Coul4ToCoul4Byte(const t_coul4& c);
// Each byte / 255, clamped to [0, 1].
t_coul4 Coul4ByteToCoul4(const t_coul4Byte& b);
// (R / 255, G / 255, B / 255, alpha), alpha copied as given.
t_coul4 CoulRGBToCoul4(const t_coulRGB& rgb, float alpha);
bool IsIdentiqueCoul4Byte(const t_coul4Byte& a, const t_coul4Byte& b);

// Process-wide number separators. The program sets "." and no thousands
// separator (code 0) at start-up; every text routine of the system formats
// with "." whatever these hold, so they only matter to code that asks.
void SET_SeparateurDecimal(char c);
char GET_SeparateurDecimal();
void SET_SeparateurMilliers(char c);
char GET_SeparateurMilliers();
