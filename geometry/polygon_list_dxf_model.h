#pragma once
// DXF export of a list of spatial polylines through the DXF drawing model and
// its writer, so the file carries the writer's HEADER extents and TABLES.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/polygon_lists.h"

// One polyline entity per polygon, on layer p_listeLayers[i] when given, else
// i in decimal when p_useIdPolyForIdLayer, else "0"; reals with p_precision
// decimals, never capped. The list is left as it was. Raises EFCreateError
// when the file cannot be written, tv::NonFiniteCoordinateError (nothing
// written) for a coordinate that is not a number.
void SaveToDXFFile(const t_liste_polygone_3d& p_liste, const std::string& p_filename,
                   bool p_useIdPolyForIdLayer, std::int32_t p_precision,
                   const std::vector<std::string>* p_listeLayers);
