#pragma once
// ASCII DXF (R12 entities) output of polygon lists, CR LF line ends. The
// whole file is built in memory and replaces the target at once; a
// non-finite coordinate raises tv::NonFiniteCoordinateError naming the
// polygon, before anything is written. Layer and block names go out in
// Windows-1252, the code page a DXF without $DWGCODEPAGE is read in (the
// HEADER stays empty): a character it lacks becomes "_", a control
// character a blank.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/colour_lists.h"
#include "geometry/polygon_lists.h"

namespace tv {

// A DXF coordinate: fixed point with p_precision decimals right-aligned in 10
// characters (longer when needed); scientific "d.dE+dddd" for a negative
// precision or a magnitude above 1e35.
std::string DxfCoordinate(double p_value, std::int32_t p_precision);

// The 3D export as text. p_listeLayers and p_listeColors may be null.
std::string DxfText3D(const t_liste_polygone_3d& p_liste, bool p_useBlock, const std::string& p_layerName,
                      bool p_addLayerIndex, const std::vector<std::string>* p_listeLayers,
                      std::int32_t p_precision, const t_liste_CoulRGB* p_listeColors);
// The 2D export as text; null polygons are skipped (their index is kept).
std::string DxfText2D(const t_liste_polygone_2d& p_liste, std::int32_t p_precision,
                      const std::vector<std::string>* p_listePolyIdentSuffix);

}  // namespace tv

// Writes the 3D export. Empty polygons are skipped (layer numbering by index
// is kept). Raises EFCreateError when the file cannot be written.
void EcrireDansFichierDXF(const t_liste_polygone_3d& p_liste, const std::string& p_nomFichier,
                          bool p_useBlock, const std::string& p_layerName, bool p_addLayerIndex,
                          const std::vector<std::string>* p_listeLayers, std::int32_t p_precision,
                          const t_liste_CoulRGB* p_listeColors);
void EcrireDansFichierDXF(const t_liste_polygone_2d& p_liste, const std::string& p_nomFichier,
                          std::int32_t p_precision, const std::vector<std::string>* p_listePolyIdentSuffix);
