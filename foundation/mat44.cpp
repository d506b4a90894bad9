/*
 * Implements the 4 x 4 transform helpers over row-major float matrices acting on column points.
 * Inputs are widened to long double (Ext), and each result element is rounded to float once.
 * Products and transposes are built in a local matrix before the output is assigned, so an output
 * may alias an input. Rotations, views and projections are built as matrices and combined with
 * mat44_multiplier. Inversion falls back on the dense t_matrice when its own elimination meets a
 * small diagonal element or pivot.
 */
#include "foundation/mat44.h"

#include <algorithm>
#include <cmath>

#include "foundation/matrice.h"

namespace {

using Ext = long double;

Ext Dot(const t_vect3& a, const t_vect3& b) {
    return static_cast<Ext>(a[0]) * b[0] + static_cast<Ext>(a[1]) * b[1] + static_cast<Ext>(a[2]) * b[2];
}

t_vect3 Cross(const t_vect3& a, const t_vect3& b) {
    return {static_cast<float>(static_cast<Ext>(a[1]) * b[2] - static_cast<Ext>(a[2]) * b[1]),
            static_cast<float>(static_cast<Ext>(a[2]) * b[0] - static_cast<Ext>(a[0]) * b[2]),
            static_cast<float>(static_cast<Ext>(a[0]) * b[1] - static_cast<Ext>(a[1]) * b[0])};
}

// Unit vector of v (NaN components for a null vector, as the divisions give).
t_vect3 Unit(const t_vect3& v) {
    const Ext n = std::sqrt(Dot(v, v));
    return {static_cast<float>(v[0] / n), static_cast<float>(v[1] / n), static_cast<float>(v[2] / n)};
}

}  // namespace

// The product is written into the local r and copied out at the end. If C is the same object as A
// or B, writing C[i][j] directly would change inputs that later elements still need.
void mat44_multiplier(const t_mat44& A, const t_mat44& B, t_mat44& C) {
    t_mat44 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            Ext s = 0;
            for (int k = 0; k < 4; ++k) s += static_cast<Ext>(A[i][k]) * B[k][j];
            r[i][j] = static_cast<float>(s);
        }
    C = r;
}

void mat44_multiplier_scalaire(const t_mat44& M, t_mat44& R, float k) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) R[i][j] = static_cast<float>(static_cast<Ext>(k) * M[i][j]);
}

void mat44_transposer(const t_mat44& M, t_mat44& R) {
    t_mat44 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r[j][i] = M[i][j];
    R = r;
}

void mat44_sans_translation(const t_mat44& M, t_mat44& R) {
    R = M;
    R[0][3] = R[1][3] = R[2][3] = 0.0f;
}

void mat44_vers_mat33(const t_mat44& M, t_mat33& R) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) R[i][j] = M[i][j];
}

// All four homogeneous components are formed before Q is written, which is what lets Q be P. A w
// of 0 gives the infinite or NaN quotients of the division.
void mat44_transformer_point(const t_mat44& M, const t_vect3& P, t_vect3& Q) {
    Ext h[4];
    for (int i = 0; i < 4; ++i)
        h[i] = static_cast<Ext>(M[i][0]) * P[0] + static_cast<Ext>(M[i][1]) * P[1] +
               static_cast<Ext>(M[i][2]) * P[2] + M[i][3];
    Q = {static_cast<float>(h[0] / h[3]), static_cast<float>(h[1] / h[3]), static_cast<float>(h[2] / h[3])};
}

void mat44_transformer_point_2d(const t_mat44& M, const t_vect2& P, t_vect2& Q) {
    const Ext x = static_cast<Ext>(M[0][0]) * P[0] + static_cast<Ext>(M[0][1]) * P[1] + M[0][3];
    const Ext y = static_cast<Ext>(M[1][0]) * P[0] + static_cast<Ext>(M[1][1]) * P[1] + M[1][3];
    const Ext w = static_cast<Ext>(M[3][0]) * P[0] + static_cast<Ext>(M[3][1]) * P[1] + M[3][3];
    Q = {static_cast<float>(x / w), static_cast<float>(y / w)};
}

void mat44_translation(const t_vect3& t, t_mat44& M) {
    M = mat44_identite;
    M[0][3] = t[0];
    M[1][3] = t[1];
    M[2][3] = t[2];
}

// T is leftmost, so a point is turned about z first, then y, then x, and is translated last. Each
// mat44_multiplier call writes r in place, which its local temporary allows.
void mat44_rotation_euler(const t_vect3& a, const t_vect3& t, bool y_direct, t_mat44& M) {
    const float cx = std::cos(a[0]), sx = std::sin(a[0]);
    const float cy = std::cos(a[1]), sy = y_direct ? std::sin(a[1]) : -std::sin(a[1]);
    const float cz = std::cos(a[2]), sz = std::sin(a[2]);
    const t_mat44 rx{{{1, 0, 0, 0}, {0, cx, -sx, 0}, {0, sx, cx, 0}, {0, 0, 0, 1}}};
    const t_mat44 ry{{{cy, 0, sy, 0}, {0, 1, 0, 0}, {-sy, 0, cy, 0}, {0, 0, 0, 1}}};
    const t_mat44 rz{{{cz, -sz, 0, 0}, {sz, cz, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    t_mat44 r;
    mat44_translation(t, r);
    mat44_multiplier(r, rx, r);
    mat44_multiplier(r, ry, r);
    mat44_multiplier(r, rz, r);
    M = r;
}

// M[0][2] of T x Rx x Ry x Rz is sin(y), with its sign flipped when y_direct is false. The clamp
// keeps asin defined when rounding pushes the value past 1. y lies in [-pi/2, pi/2], so c is never
// negative and dividing by it keeps each atan2 quadrant.
void mat44_angles_euler(const t_mat44& M, bool y_direct, t_vect3& a) {
    const Ext s = std::clamp(static_cast<Ext>(M[0][2]), Ext{-1}, Ext{1});
    const Ext y = y_direct ? std::asin(s) : -std::asin(s);
    const Ext c = std::cos(y);
    Ext x = 0, z = 0;
    if (std::fabs(c) > 0.005L) {
        x = std::atan2(-M[1][2] / c, M[2][2] / c);
        z = std::atan2(-M[0][1] / c, M[0][0] / c);
    } else {  // gimbal lock: x and z turn about the same axis
        // At y = pi/2, row 1 reduces to (sin(x + z), cos(x + z)), so only the sum can be
        // recovered: x stays 0 and z takes the sum. The 0.005 threshold on c is about 0.29 degrees
        // from the pole.
        z = std::atan2(static_cast<Ext>(M[1][0]), static_cast<Ext>(M[1][1]));
    }
    a = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Rodrigues' rotation matrix. The diagonal x * x + c * (1 - x * x) equals t * x * x + c only for a
// unit axis. Example: axis (0, 0, 1) and angle pi/2 give rows (0, -1, 0) and (1, 0, 0), turning
// (1, 0, 0) into (0, 1, 0).
void mat44_rotation_axe(const t_vect3& axe, t_mat44& M, float angle) {
    const Ext c = std::cos(static_cast<Ext>(angle)), s = std::sin(static_cast<Ext>(angle));
    const Ext x = axe[0], y = axe[1], z = axe[2];
    const Ext t = 1 - c;
    const auto f = [](Ext v) { return static_cast<float>(v); };
    M = {{{f(x * x + c * (1 - x * x)), f(t * x * y - s * z), f(t * x * z + s * y), 0},
          {f(t * x * y + s * z), f(y * y + c * (1 - y * y)), f(t * y * z - s * x), 0},
          {f(t * x * z - s * y), f(t * y * z + s * x), f(z * z + c * (1 - z * z)), 0},
          {0, 0, 0, 1}}};
}

bool mat44_inverser(const t_mat44& M, t_mat44& R) {
    // The direct path starts only when every diagonal element is at least 1e-9. A pivot under
    // 1e-11 met during the elimination also abandons it, and the fallback then starts again from
    // M.
    bool direct = true;
    for (int i = 0; i < 4; ++i)
        if (std::fabs(M[i][i]) < 1e-9f) direct = false;
    if (direct) {
        double a[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) a[i][j] = M[i][j];
        // In-place Gauss-Jordan without row exchanges.
        for (int i = 0; i < 4 && direct; ++i) {
            const double g = a[i][i];
            if (std::fabs(g) < 1e-11) {
                direct = false;
                break;
            }
            // Inversion is done in place. Setting the pivot to 1 before dividing the row leaves
            // 1/g in its slot, and zeroing a[j][i] before subtracting leaves -f/g there, so after
            // four steps a holds the inverse. Example: a diagonal element of 2 becomes 0.5.
            a[i][i] = 1.0;
            for (int k = 0; k < 4; ++k) a[i][k] /= g;
            for (int j = 0; j < 4; ++j) {
                if (j == i) continue;
                const double f = a[j][i];
                a[j][i] = 0.0;
                for (int k = 0; k < 4; ++k) a[j][k] -= f * a[i][k];
            }
        }
        if (direct) {
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) R[i][j] = static_cast<float>(a[i][j]);
            return true;
        }
    }
    // Fallback: the dense matrix, with row exchanges.
    t_matrice m;
    m.remplir(4, 4, 0.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.SET_valeur(i, j, M[i][j]);
    std::int32_t error = 0;
    const auto inverse = m.InverserMatrice(error);
    if (error != 0) return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) R[i][j] = inverse->GET_valeur(i, j);
    return true;
}

void mat44_regarder_vers(const t_vect3& oeil, const t_vect3& cible, const t_vect3& haut, t_mat44& M) {
    t_vect3 f{static_cast<float>(static_cast<Ext>(cible[0]) - oeil[0]),
              static_cast<float>(static_cast<Ext>(cible[1]) - oeil[1]),
              static_cast<float>(static_cast<Ext>(cible[2]) - oeil[2])};
    if (std::fabs(f[0]) <= 1e-4f && std::fabs(f[1]) <= 1e-4f && std::fabs(f[2]) <= 1e-4f) return;
    f = Unit(f);
    const t_vect3 s = Unit(Cross(f, haut));
    const t_vect3 u = Cross(s, f);
    // The rows are the side, up and backward axes, and the last column moves the eye to the
    // origin. Example: oeil (0, 0, 5), cible (0, 0, 0) and haut (0, 1, 0) give s = (1, 0, 0), u =
    // (0, 1, 0) and a third row of (0, 0, 1, -5). A haut parallel to f makes the cross product
    // null and s NaN.
    M = {{{s[0], s[1], s[2], static_cast<float>(-Dot(s, oeil))},
          {u[0], u[1], u[2], static_cast<float>(-Dot(u, oeil))},
          {-f[0], -f[1], -f[2], static_cast<float>(Dot(f, oeil))},
          {0, 0, 0, 1}}};
}

namespace {

// Two bounds are equal when they differ by at most max(1e-4, 1e-4 x the smaller magnitude).
bool SameBound(float a, float b) {
    // Example: for 1000 and 1000.05 the tolerance is 0.1, so the two bounds match. Near zero, the
    // floor of 1e-4 applies.
    const Ext tol = std::max(
        Ext{1e-4L}, Ext{1e-4L} * std::min(std::fabs(static_cast<Ext>(a)), std::fabs(static_cast<Ext>(b))));
    return std::fabs(static_cast<Ext>(a) - b) <= tol;
}

}  // namespace

void mat44_ortho(const t_mat44& M, t_mat44& R, float gauche, float droite, float bas, float haut,
                 float proche, float loin) {
    if (SameBound(gauche, droite) || SameBound(bas, haut) || SameBound(proche, loin)) return;
    const Ext dx = static_cast<Ext>(droite) - gauche;
    const Ext dy = static_cast<Ext>(haut) - bas;
    const Ext dz = static_cast<Ext>(loin) - proche;
    t_mat44 o = mat44_nulle;
    o[0][0] = static_cast<float>(2 / dx);
    o[0][3] = static_cast<float>(-(static_cast<Ext>(droite) + gauche) / dx);
    o[1][1] = static_cast<float>(2 / dy);
    o[1][3] = static_cast<float>(-(static_cast<Ext>(haut) + bas) / dy);
    // The -2 maps z = -proche to -1 and z = -loin to +1. With proche 0 and loin 10, o[2][2] is
    // -0.2 and o[2][3] is -1.
    o[2][2] = static_cast<float>(-2 / dz);
    o[2][3] = static_cast<float>(-(static_cast<Ext>(loin) + proche) / dz);
    o[3][3] = 1.0f;
    mat44_multiplier(o, M, R);
}

void mat44_repere_produits_vectoriels(const t_vect3& t, const t_vect3& X, const t_vect3& Y, const t_vect3& Z,
                                      t_mat44& M) {
    // For a right-handed orthonormal frame, Y x Z = X, Z x X = Y and X x Y = Z, so the columns are
    // the axes themselves. The unit axes give the identity rotation.
    const t_vect3 c0 = Cross(Y, Z), c1 = Cross(Z, X), c2 = Cross(X, Y);
    M = {{{c0[0], c1[0], c2[0], t[0]},
          {c0[1], c1[1], c2[1], t[1]},
          {c0[2], c1[2], c2[2], t[2]},
          {0, 0, 0, 1}}};
}

float mat44_transferer_signe(float x, float signe) {
    // A signe of -0.0 counts as non-negative and gives abs(x). A NaN signe fails the test and
    // gives -abs(x).
    return signe >= 0.0f ? std::fabs(x) : -std::fabs(x);
}
