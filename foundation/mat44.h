#pragma once
// 4 x 4 transform helpers. Matrices are row-major and act on column points:
// (x, y, z, 1) is transformed as M times that column, so the translation is
// in elements 3, 7 and 11. Intermediate arithmetic is in extended precision,
// results are stored in single precision.

#include <array>

#include "foundation/value_types.h"

// 3 x 3 matrix, row-major: m[i][j] is the (3i + j)-th real.
using t_mat33 = std::array<std::array<float, 3>, 3>;

// C = A x B. C may be A or B.
void mat44_multiplier(const t_mat44& A, const t_mat44& B, t_mat44& C);
void mat44_multiplier_scalaire(const t_mat44& M, t_mat44& R, float k);
void mat44_transposer(const t_mat44& M, t_mat44& R);
// Copy of M with elements 3, 7 and 11 set to 0.
void mat44_sans_translation(const t_mat44& M, t_mat44& R);
void mat44_vers_mat33(const t_mat44& M, t_mat33& R);
// Q = M (P, 1) after the homogeneous divide. Q may be P.
void mat44_transformer_point(const t_mat44& M, const t_vect3& P, t_vect3& Q);
// The same for (P.x, P.y, 0, 1). Q may be P.
void mat44_transformer_point_2d(const t_mat44& M, const t_vect2& P, t_vect2& Q);
void mat44_translation(const t_vect3& t, t_mat44& M);
// M = T(t) x Rx(a.x) x Ry(+-a.y) x Rz(a.z); y_direct false turns about y by -a.y.
void mat44_rotation_euler(const t_vect3& a, const t_vect3& t, bool y_direct, t_mat44& M);
// The angles of mat44_rotation_euler back from a rotation matrix.
void mat44_angles_euler(const t_mat44& M, bool y_direct, t_vect3& a);
// Rotation by angle about the unit axis through the origin.
void mat44_rotation_axe(const t_vect3& axe, t_mat44& M, float angle);
// R = inverse of M: elimination in double without row exchanges, or the
// dense-matrix inversion when a diagonal element or a pivot is too small.
// Returns false, leaving R unchanged, when M is singular.
bool mat44_inverser(const t_mat44& M, t_mat44& R);
// View matrix from oeil towards cible; M is left as it was when the two coincide.
void mat44_regarder_vers(const t_vect3& oeil, const t_vect3& cible, const t_vect3& haut, t_mat44& M);
// R = O x M with O the OpenGL orthographic projection; nothing is done when a
// pair of bounds is equal. R may be M.
void mat44_ortho(const t_mat44& M, t_mat44& R, float gauche, float droite, float bas, float haut,
                 float proche, float loin);
// Axis columns Y x Z, Z x X, X x Y, translation column t, last row (0, 0, 0, 1).
void mat44_repere_produits_vectoriels(const t_vect3& t, const t_vect3& X, const t_vect3& Y, const t_vect3& Z,
                                      t_mat44& M);
// abs(x) with the sign of signe (signe >= 0 gives abs(x)).
float mat44_transferer_signe(float x, float signe);
