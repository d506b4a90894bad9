#pragma once
// Flattening a DXF drawing: every insertion expanded with its block's base
// point, scale, rotation, translation and extrusion direction, nested
// insertions included, into plain 2D or 3D polylines with their layers,
// colours and facets. The operations themselves are members of
// t_fichierDxf2005 (dxf_model.h); here are the point mappings they use and
// the walk they share. Every flattening first checks the drawing's limits
// (tv::DxfFlattenLimits) and raises tv::DxfFlattenError, with nothing
// produced, when the expansion would pass one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors.h"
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

namespace tv {

// Which limit of tv::DxfFlattenLimits a flattening would pass.
enum class DxfFlattenLimit { Depth, Points, Polylines };

// A drawing whose flattening would pass one of its limits; the message says
// which limit and names the block where it was reached. Raised before any
// output is produced.
class DxfFlattenError : public Error {
public:
    DxfFlattenError(const std::string& p_message, DxfFlattenLimit p_limit, std::string p_block)
        : Error(p_message), f_limit(p_limit), f_block(std::move(p_block)) {}
    DxfFlattenLimit limit() const { return f_limit; }
    const std::string& block() const { return f_block; }

private:
    DxfFlattenLimit f_limit;
    std::string f_block;
};

// The insertions that place an element, outermost first.
using DxfInsertionChain = std::vector<const t_instanceBloc*>;

// A block point placed by every insertion of the chain, innermost first,
// each with its block's base point, scale, rotation, translation and
// extrusion direction.
t_vect3 PlaceThroughChain(const DxfInsertionChain& p_chain, const t_vect3& p_point);

// Calls p_visit, in flattening order, for every visible element of the
// insertion's block that is not a block reference, nested insertions
// expanded in place, with the chain of insertions that places it. A block is
// not expanded inside itself (p_ancestors: blocks already being expanded by
// the caller, may be null). No recursion on the machine stack.
void ForEachPlacedElement(
    const t_instanceBloc& p_root, const std::vector<const t_blocDxf2005*>* p_ancestors,
    const std::function<void(const t_elementDxf2005&, const DxfInsertionChain&)>& p_visit);

// What a flattening gives: points (insertions included) and polylines.
struct DxfFlattenCount {
    std::int64_t points = 0;
    std::int64_t polylines = 0;
};

// Raises DxfFlattenError when expanding these insertions together would pass
// the drawing's limits; otherwise what they give. p_planar counts a point
// element twice, as the 2D flattening gives it.
DxfFlattenCount CheckFlattenLimits(const t_fichierDxf2005& p_dxf,
                                   const std::vector<const t_instanceBloc*>& p_roots,
                                   const std::vector<const t_blocDxf2005*>* p_ancestors, bool p_planar);

}  // namespace tv
