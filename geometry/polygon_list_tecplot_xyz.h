#pragma once
// Tecplot ASCII and XYZ text output of polygon lists, and XYZ input of a
// planar list. Files are written whole with CR LF line ends; a non-finite
// coordinate raises tv::NonFiniteCoordinateError before anything is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/liste_vect_series.h"
#include "geometry/polygon_lists.h"

namespace tv {

// One triangle zone per planar polygon (its first three points).
std::vector<std::string> TecplotLines(const t_liste_polygone_2d& p_liste, std::int32_t p_precision,
                                      const t_liste_vect7* p_listeParam,
                                      const std::vector<std::string>* p_listeParamNames);
// One line-segment zone per spatial polyline.
std::vector<std::string> TecplotLines(const t_liste_polygone_3d& p_liste, std::int32_t p_precision,
                                      const t_liste_vect7* p_listeParam,
                                      const std::vector<std::string>* p_listeParamNames);

// Reads XYZ lines into polygons appended to p_liste; returns the number of
// lines skipped ("#" comments and lines whose x or y is not a number).
std::int32_t ReadXYZText(t_liste_polygone_2d& p_liste, std::string_view p_text);

}  // namespace tv

void EcrireListeTrianglesDansFichierTecplot(const t_liste_polygone_2d& p_liste,
                                            const std::string& p_nomFichier, std::int32_t p_precision,
                                            const t_liste_vect7* p_listeParam,
                                            const std::vector<std::string>* p_listeParamNames);
void EcrireListePolyDansFichierTecplot(const t_liste_polygone_3d& p_liste, const std::string& p_nomFichier,
                                       std::int32_t p_precision, const t_liste_vect7* p_listeParam,
                                       const std::vector<std::string>* p_listeParamNames);

void SaveToXYZFile(const t_liste_polygone_3d& p_liste, const std::string& p_filename);
void SaveToXYZFile(const t_liste_polygone_2d& p_liste, const std::string& p_filename);
// Appends "#Nb element", the count, then the polygons as in the XYZ file.
void SaveToStringList(const t_liste_polygone_2d& p_liste, std::vector<std::string>& p_stringlist);
// Appends the polygons of an XYZ file (CR LF or LF); the list is not emptied.
// Returns the number of skipped lines. EFOpenError when it cannot be read.
std::int32_t LoadFromXYZFile(t_liste_polygone_2d& p_liste, const std::string& p_filename);
