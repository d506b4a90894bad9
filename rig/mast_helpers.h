#pragma once
// Free routines of the mast used by its structural-model build and queries:
// the mass and centre of a polyline of varying linear mass, a linear
// interpolation of 2D points and the enclosing reference-frame search.

#include "foundation/value_types.h"

class t_polygone_3d;
class t_listeSectionProperties;
class t_element3D;

// Mass and centre of a polyline whose linear mass varies linearly along each
// segment: the Sec_ML of the records parallel to the points (the last record
// for points beyond the list), or p_masseLineique everywhere when p_props is
// null. Each segment is summed over 10 equal parts; segments shorter than
// 1e-9 carry nothing. The centre is the first point (or the origin) when the
// mass is 1e-5 or less.
void CalculerMasseEtCentrePolyligne(const t_polygone_3d& p_poly, const t_listeSectionProperties* p_props,
                                    float p_masseLineique, float& pv_masse, t_vect3& pv_centre);

// A + (B - A) (t - t0) / (t1 - t0), component by component.
t_vect2 InterpolerVect2(const t_vect2& A, const t_vect2& B, float t, float t0, float t1);

// The enclosing reference-frame composite of an element. This system has no
// reference-frame composite class, so the answer is always null.
t_element3D* TrouverRepereComplexeParent(t_element3D* p_element);
