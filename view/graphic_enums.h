#pragma once
// The one-byte enumerations of the picture view's records (ordinals kept).

#include <cstdint>

enum t_centrageTitreHoriz : std::uint8_t { CTH_Left, CTH_Center, CTH_Right };
enum t_centrageTitreVerti : std::uint8_t { CTV_Top, CTV_Center, CTV_Bottom };
enum t_typeAffichageCotation : std::uint8_t {
    COTATION_PERPENDICULAIRE,
    COTATION_HORIZONTALE,
    COTATION_VERTICALE
};
enum t_typeCentrageTextCotation : std::uint8_t { COTATION_CENTREE, COTATION_DROITE, COTATION_GAUCHE };
enum t_FormePoint : std::uint8_t { FP_Croix, FP_Rond, FP_Diamond };
// Line styles of the desktop pen; any style but psSolid draws dashed.
enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};
// Font styles: a set of the bits tv::kFontBold, kFontItalic, kFontUnderline,
// kFontStrikeOut (raster_target.h).
using TFontStyles = std::uint8_t;
