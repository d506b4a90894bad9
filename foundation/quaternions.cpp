/*
 * Converts between rotation matrices and quaternions held as (w, x, y, z). Seven numbered
 * matrix-to-quaternion methods are chosen through mat44_mat33_vers_quaternion. Arithmetic runs in
 * long double, and results are narrowed to float at the end. Methods 3 and 4 first rebuild the
 * matrix through Reorthogonalise; method 4 reads the quaternion off mat44_vecteur_propre_max,
 * which finds a dominant eigenvector with Eigen.
 */
#include "foundation/quaternions.h"

#include <Eigen/Eigenvalues>
#include <cmath>

namespace {

using Ext = long double;

t_vect4 Q(Ext w, Ext x, Ext y, Ext z) {
    return {static_cast<float>(w), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

Ext Sq(Ext v) {
    return v * v;
}

// The columns of R through mat44_repere_produits_vectoriels, back to 3 x 3.
t_mat33 Reorthogonalise(const t_mat33& R) {
    const t_vect3 X{R[0][0], R[1][0], R[2][0]};
    const t_vect3 Y{R[0][1], R[1][1], R[2][1]};
    const t_vect3 Z{R[0][2], R[1][2], R[2][2]};
    t_mat44 m;
    mat44_repere_produits_vectoriels(vect3_nul, X, Y, Z, m);
    t_mat33 r;
    mat44_vers_mat33(m, r);
    return r;
}

t_vect4 Method0(const t_mat33& R) {
    const Ext m00 = R[0][0], m01 = R[0][1], m02 = R[0][2];
    const Ext m10 = R[1][0], m11 = R[1][1], m12 = R[1][2];
    const Ext m20 = R[2][0], m21 = R[2][1], m22 = R[2][2];
    // For a rotation matrix, A, B, C and D are 4x², 4y², 4z² and 4w². Values under 1e-15,
    // including small negatives from rounding, are taken as 0 so the square roots stay real.
    // Example: the identity gives D = 4 and the rest 0, hence (1, 0, 0, 0).
    const auto floor0 = [](Ext v) { return v < 1e-15L ? Ext{0} : v; };
    const Ext A = floor0(1 + m00 - m11 - m22), B = floor0(1 - m00 + m11 - m22);
    const Ext C = floor0(1 - m00 - m11 + m22), D = floor0(1 + m00 + m11 + m22);
    float x = static_cast<float>(std::sqrt(A) / 2), y = static_cast<float>(std::sqrt(B) / 2);
    float z = static_cast<float>(std::sqrt(C) / 2), w = static_cast<float>(std::sqrt(D) / 2);
    // With w > 0, m21 - m12 = 4wx and its kin match the signs of x, y and z. With w = 0, the sums
    // 4xy and 4xz relate y and z to x; with x = 0 too, m21 + m12 = 4yz relates z to y.
    if (w > 0) {
        x = mat44_transferer_signe(x, static_cast<float>(m21 - m12));
        y = mat44_transferer_signe(y, static_cast<float>(m02 - m20));
        z = mat44_transferer_signe(z, static_cast<float>(m10 - m01));
    } else if (x > 0) {
        y = mat44_transferer_signe(y, static_cast<float>(m01 + m10));
        z = mat44_transferer_signe(z, static_cast<float>(m20 + m02));
    } else {
        z = mat44_transferer_signe(z, static_cast<float>(m21 + m12));
    }
    const Ext n = Sq(w) + Sq(x) + Sq(y) + Sq(z);
    // k = 1.5 - n/2 is one Newton step towards 1/sqrt(n). For n = 1.02, k = 0.99 and the squared
    // norm becomes about 0.9997.
    const Ext k = 1.5L - n / 2;  // one renormalisation step
    return Q(w * k, x * k, y * k, z * k);
}

// Methods 1 and 2: from the trace, with a fallback when w vanishes. Method 1
// reads the transposed matrix (threshold 1e-10), method 2 the matrix itself.
t_vect4 FromTrace(const t_mat33& R, bool transposed) {
    const Ext threshold = transposed ? 1e-10L : 1e-8L;
    // For a rotation matrix, reading it transposed gives the inverse rotation, so method 1 returns
    // the conjugate of method 2 whenever both take the same branch.
    const auto m = [&](int i, int j) -> Ext { return transposed ? R[j][i] : R[i][j]; };
    // M is w², since the trace of a rotation matrix is 4w² - 1. Each antisymmetric difference is
    // then 4w times one of x, y or z.
    const Ext M = (1 + m(0, 0) + m(1, 1) + m(2, 2)) / 4;
    if (M > threshold) {
        const Ext w = std::sqrt(M);
        return Q(w, (m(2, 1) - m(1, 2)) / (4 * w), (m(0, 2) - m(2, 0)) / (4 * w),
                 (m(1, 0) - m(0, 1)) / (4 * w));
    }
    // With w taken as 0, -(m11 + m22)/2 equals x² for a unit quaternion, and m10 and m20 are 2xy
    // and 2xz.
    const Ext N = -(m(1, 1) + m(2, 2)) / 2;
    if (N > threshold) {
        const Ext x = std::sqrt(N);
        return Q(0, x, m(1, 0) / (2 * x), m(2, 0) / (2 * x));
    }
    // With x also 0, (1 - m22)/2 is y² and m21 is 2yz. When all three tests fail, z = 1 is left.
    const Ext O = (1 - m(2, 2)) / 2;
    if (O > threshold) {
        const Ext y = std::sqrt(O);
        return Q(0, 0, y, m(2, 1) / (2 * y));
    }
    return Q(0, 0, 0, 1);
}

t_vect4 Method3(const t_mat33& R0) {
    const t_mat33 R = Reorthogonalise(R0);
    const Ext m00 = R[0][0], m01 = R[0][1], m02 = R[0][2];
    const Ext m10 = R[1][0], m11 = R[1][1], m12 = R[1][2];
    const Ext m20 = R[2][0], m21 = R[2][1], m22 = R[2][2];
    const Ext tr = m00 + m11 + m22;
    // Each component uses its diagonal formula when that is positive, and otherwise an
    // off-diagonal form. For w, the three squared differences sum to 16w²(1 - w²) and 3 - tr is
    // 4(1 - w²), so their quotient is 4w². The denominators in these branches are at least 3.
    const Ext w = tr > 0 ? std::sqrt(tr + 1) / 2
                         : std::sqrt((Sq(m21 - m12) + Sq(m02 - m20) + Sq(m10 - m01)) / (3 - tr)) / 2;
    const Ext dx = m00 - m11 - m22, dy = -m00 + m11 - m22, dz = -m00 - m11 + m22;
    const Ext x = dx > 0 ? std::sqrt(dx + 1) / 2
                         : std::sqrt((Sq(m21 - m12) + Sq(m01 + m10) + Sq(m20 + m02)) / (3 - dx)) / 2;
    const Ext y = dy > 0 ? std::sqrt(dy + 1) / 2
                         : std::sqrt((Sq(m02 - m20) + Sq(m01 + m10) + Sq(m12 + m21)) / (3 - dy)) / 2;
    const Ext z = dz > 0 ? std::sqrt(dz + 1) / 2
                         : std::sqrt((Sq(m10 - m01) + Sq(m20 + m02) + Sq(m12 + m21)) / (3 - dz)) / 2;
    // w is never negative here; x, y and z go through mat44_transferer_signe with the
    // antisymmetric differences, as in method 0.
    return {static_cast<float>(w),
            mat44_transferer_signe(static_cast<float>(x), static_cast<float>(m21 - m12)),
            mat44_transferer_signe(static_cast<float>(y), static_cast<float>(m02 - m20)),
            mat44_transferer_signe(static_cast<float>(z), static_cast<float>(m10 - m01))};
}

t_vect4 Method4(const t_mat33& R0) {
    const t_mat33 R = Reorthogonalise(R0);
    const Ext m00 = R[0][0], m01 = R[0][1], m02 = R[0][2];
    const Ext m10 = R[1][0], m11 = R[1][1], m12 = R[1][2];
    const Ext m20 = R[2][0], m21 = R[2][1], m22 = R[2][2];
    // For an exact rotation, the largest eigenvalue of this symmetric matrix is 3, with
    // eigenvector (x, y, z, w); the scale by 1/3 brings that eigenvalue to 1.
    const Ext k[4][4] = {{m00 - m11 - m22, m10 + m01, m20 + m02, m12 - m21},
                         {m10 + m01, m11 - m00 - m22, m12 + m21, m20 - m02},
                         {m20 + m02, m12 + m21, m22 - m00 - m11, m01 - m10},
                         {m12 - m21, m20 - m02, m01 - m10, m00 + m11 + m22}};
    t_mat44 K;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) K[i][j] = static_cast<float>(k[i][j] * 0.33333334f);
    t_vect5 r;
    mat44_vecteur_propre_max(K, false, r);
    // The eigenvector has w last, hence the reordering. A null matrix or a failed solve leaves r
    // at zero, and the quaternion becomes zero.
    return {r[4], r[1], r[2], r[3]};
}

// Methods 5 and 6: the trace when positive, else the strongest diagonal term leads.
t_vect4 Shepperd(const t_mat33& R, bool bySums) {
    const Ext m00 = R[0][0], m01 = R[0][1], m02 = R[0][2];
    const Ext m10 = R[1][0], m11 = R[1][1], m12 = R[1][2];
    const Ext m20 = R[2][0], m21 = R[2][1], m22 = R[2][2];
    const Ext tr = m00 + m11 + m22;
    // A positive trace makes S = 4w safe to divide by. Otherwise the largest of 4x², 4y² and 4z²
    // leads and sets S.
    if (tr > 0) {
        const Ext S = 2 * std::sqrt(tr + 1);
        return Q(S / 4, (m21 - m12) / S, (m02 - m20) / S, (m10 - m01) / S);
    }
    int lead;
    // Method 6 compares the three sums and method 5 the diagonal entries. Differences of the sums
    // are twice those of the entries, so the two methods differ only in how ties fall.
    if (bySums) {
        const Ext a = 1 + m00 - m11 - m22, b = 1 - m00 + m11 - m22, c = 1 - m00 - m11 + m22;
        lead = (a >= b && a >= c) ? 0 : (a <= b && b >= c) ? 1 : 2;
    } else {
        lead = (m00 > m11 && m00 > m22) ? 0 : (m11 > m22) ? 1 : 2;
    }
    if (lead == 0) {
        const Ext S = 2 * std::sqrt(1 + m00 - m11 - m22);
        return Q((m21 - m12) / S, S / 4, (m01 + m10) / S, (m02 + m20) / S);
    }
    if (lead == 1) {
        const Ext S = 2 * std::sqrt(1 + m11 - m00 - m22);
        return Q((m02 - m20) / S, (m01 + m10) / S, S / 4, (m12 + m21) / S);
    }
    const Ext S = 2 * std::sqrt(1 + m22 - m00 - m11);
    return Q((m10 - m01) / S, (m02 + m20) / S, (m12 + m21) / S, S / 4);
}

}  // namespace

void mat44_quaternion_vers_matrice(const t_vect4& q, t_mat44& M) {
    const Ext w = q[0], x = q[1], y = q[2], z = q[3];
    const auto f = [](Ext v) { return static_cast<float>(v); };
    // The rotation matrix of a unit quaternion, without normalisation, so a non-unit q does not
    // give a rotation. The last row and column are those of the identity.
    M = {{{f(1 - 2 * (y * y + z * z)), f(2 * (x * y - z * w)), f(2 * (x * z + y * w)), 0},
          {f(2 * (x * y + z * w)), f(1 - 2 * (z * z + x * x)), f(2 * (y * z - x * w)), 0},
          {f(2 * (x * z - y * w)), f(2 * (y * z + x * w)), f(1 - 2 * (x * x + y * y)), 0},
          {0, 0, 0, 1}}};
}

void mat44_quaternion_depuis_vecteur(const t_vect3& v, t_vect4& q) {
    const Ext x = v[0], y = v[1], z = v[2];
    // w is taken as non-negative. A vector longer than 1 makes the argument negative and w NaN.
    q = Q(std::sqrt(1 - x * x - y * y - z * z), x, y, z);
}

void mat44_mat33_vers_quaternion(const t_mat33& R, int methode, t_vect4& q) {
    switch (methode) {
        case 0:
            q = Method0(R);
            break;
        case 1:
            q = FromTrace(R, true);
            break;
        case 2:
            q = FromTrace(R, false);
            break;
        case 3:
            q = Method3(R);
            break;
        case 4:
            q = Method4(R);
            break;
        case 5:
            q = Shepperd(R, false);
            break;
        case 6:
            q = Shepperd(R, true);
            break;
        // Any other method number gives the zero quaternion.
        default:
            q = vect4_nul;
            break;
    }
}

void mat44_axes_vers_quaternion(const t_vect3& X, const t_vect3& Y, const t_vect3& Z, t_vect4& q,
                                int methode) {
    const t_mat33 R{{{X[0], Y[0], Z[0]}, {X[1], Y[1], Z[1]}, {X[2], Y[2], Z[2]}}};
    mat44_mat33_vers_quaternion(R, methode, q);
}

void mat44_vecteur_propre_max(const t_mat44& M, bool en_valeur_absolue, t_vect5& r) {
    r = {0, 0, 0, 0, 0};
    // r starts at zero, which is what every early return leaves. A matrix whose entries all lie
    // within 1e-8 of zero counts as null.
    bool null = true;
    Eigen::Matrix4d a;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a(i, j) = M[i][j];
            if (std::fabs(M[i][j]) > 1e-8f) null = false;
        }
    if (null) return;
    // Uses the general, non-symmetric solver; only the real parts of the eigenvalues and
    // eigenvectors are used.
    Eigen::EigenSolver<Eigen::Matrix4d> solver(a, true);
    if (solver.info() != Eigen::Success) return;
    const auto& values = solver.eigenvalues();
    // The first eigenvalue is the starting candidate, so that the choice by
    // absolute value works whatever the magnitudes; ties keep the earlier one.
    int chosen = 0;
    double best = values(0).real();
    for (int i = 1; i < 4; ++i) {
        const double e = values(i).real();
        if (en_valeur_absolue ? std::fabs(e) > std::fabs(best) : e > best) {
            best = e;
            chosen = i;
        }
    }
    const auto vectors = solver.eigenvectors();
    r = {static_cast<float>(best), static_cast<float>(vectors(0, chosen).real()),
         static_cast<float>(vectors(1, chosen).real()), static_cast<float>(vectors(2, chosen).real()),
         static_cast<float>(vectors(3, chosen).real())};
}
