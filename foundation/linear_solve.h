#pragma once
// Direct solve of a square linear system held in a t_matrice.
//
// The elimination is the one of t_matrice::InverserMatriceOld restricted to
// what one right-hand side needs: the same pivot rule (a pivot below
// tolerance_pivot is exchanged with the first lower row above it), the same
// division of the pivot row and the same row updates rounded to single
// precision, but only below the pivot, followed by a back substitution.
// Where InverserMatriceOld finds the matrix singular, so does this solve; a
// solution differs from inverse x right-hand side only by rounding. It costs
// about a sixth of the inversion.

#include <cstdint>
#include <span>
#include <vector>

class t_matrice;

namespace tv {

// Solves p_matrix x = p_secondMember. A right-hand side shorter than the
// matrix is padded with zeros; a longer one raises EIndexMatriceInvalid.
// pv_error: 0 solved; 1 empty matrix (empty result); 2 singular or not
// square (result of zeros, one per row).
std::vector<float> SolveByElimination(const t_matrice& p_matrix, std::span<const float> p_secondMember,
                                      std::int32_t& pv_error);

}  // namespace tv
