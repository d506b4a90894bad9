#pragma once
// Rotation matrices and quaternions. A quaternion is a t_vect4 (w, x, y, z),
// w first.

#include "foundation/mat44.h"
#include "foundation/value_types.h"

// Rotation matrix of a unit quaternion, no translation.
void mat44_quaternion_vers_matrice(const t_vect4& q, t_mat44& M);
// q = (sqrt(1 - |v|^2), v.x, v.y, v.z).
void mat44_quaternion_depuis_vecteur(const t_vect3& v, t_vect4& q);
// Quaternion of a rotation matrix by one of seven methods (0..6):
//   0  magnitudes from the diagonal, signs from the off-diagonal terms, one renormalisation step
//   1  from the trace, in the convention of the transposed matrix (gives the conjugate)
//   2  from the trace, threshold 1e-8, direct convention
//   3  re-orthogonalised, magnitudes from squared off-diagonal sums where the diagonal is weak
//   4  re-orthogonalised, eigenvector of the largest eigenvalue of the symmetric 4 x 4 matrix
//   5  from the trace when positive, else led by the largest diagonal element
//   6  as 5, led by the largest of the three diagonal sums
// Any other methode gives (0, 0, 0, 0).
void mat44_mat33_vers_quaternion(const t_mat33& R, int methode, t_vect4& q);
// The 3 x 3 matrix whose columns are X, Y, Z, then mat44_mat33_vers_quaternion.
void mat44_axes_vers_quaternion(const t_vect3& X, const t_vect3& Y, const t_vect3& Z, t_vect4& q,
                                int methode);
// r = (eigenvalue, eigenvector) for the largest real part of an eigenvalue
// of M (largest in absolute value when en_valeur_absolue). Five zeros for a
// null matrix or when the eigen-solver does not converge.
void mat44_vecteur_propre_max(const t_mat44& M, bool en_valeur_absolue, t_vect5& r);
