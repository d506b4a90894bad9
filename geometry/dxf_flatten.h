#pragma once
// Flattening a DXF drawing: every insertion expanded with its block's base
// point, scale, rotation, translation and extrusion direction, nested
// insertions included, into plain 2D or 3D polylines with their layers,
// colours and facets. The operations themselves are members of
// t_fichierDxf2005 (dxf_model.h); here are the point mappings they use.

#include <memory>

#include "foundation/value_types.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_2d.h"

// The insertion mapping of a block point P: T + R (E (P - B)), with B the
// block's base point, E the scale factors, R the turn of p_rotation degrees
// counter-clockwise about z and T the translation, so the base point lands on
// the insertion point. The mirror flags are accepted and not applied.
t_vect3 TransformerPointInstance(const t_vect3& p_point, const t_vect3& p_basePoint,
                                 const t_vect3& p_translation, float p_rotation, const t_vect3& p_echelle,
                                 bool p_symX, bool p_symY);
// The same for a planar point taken at z = 0; x and y of the result.
t_vect2 TransformerPointInstance2D(const t_vect2& p_point, const t_vect3& p_basePoint,
                                   const t_vect3& p_translation, float p_rotation, const t_vect3& p_echelle,
                                   bool p_symX, bool p_symY);
// Every point of a list mapped into a new planar polyline.
std::unique_ptr<t_polygone_2d> TransformerListeInstance2D(const t_liste_vect3& p_points,
                                                          const t_vect3& p_basePoint,
                                                          const t_vect3& p_translation, float p_rotation,
                                                          const t_vect3& p_echelle, bool p_symX, bool p_symY);
