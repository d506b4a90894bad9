/*
 * Computes triangle measures from side lengths or vertices and tests points against triangles and
 * axis-aligned rectangles, using the vector routines of vector_geometry. Side-length formulas run
 * in double and round to float through F once at the end. The rectangle routines share one region
 * code: the point test asks whether it is 0, and the segment clipper recomputes it after each move
 * until both ends score 0, the ends share an outside bit, or the move bound is reached.
 */
#include "foundation/triangles_rectangles.h"

#include <cmath>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace {

using tv::F;

double HeronArea(double a, double b, double c) {
    // Semi-perimeter: sides 3, 4, 5 give s = 6 and a product of 6 * 3 * 2 * 1 = 36, so the area is
    // 6. For positive sides that cannot close a triangle, one factor is zero or negative, and the
    // guard returns 0 rather than a NaN.
    const double s = (a + b + c) * 0.5;
    const double p = s * (s - a) * (s - b) * (s - c);
    return p > 0.0 ? std::sqrt(p) : 0.0;
}

constexpr float kTwoThirds = 0.6666667f;
constexpr float kOneThird = 0.33333334f;
constexpr int kMaxClipMoves = 8;

}  // namespace

float aire_triangle_cotes(float a, float b, float c) {
    return F(HeronArea(a, b, c));
}

float hauteur_triangle_cotes(float a, float b, float c, float base) {
    if (base == 0.0f) return 0.0f;
    return F(2.0 * aire_triangle_cotes(a, b, c) / base);
}

void hauteur_et_pied_triangle_cotes(float& hauteur, float& pied, float& reste, float base, float cote1,
                                    float cote2) {
    if (base == 0.0f) {
        hauteur = 0.0f;
        pied = 0.0f;
    } else {
        hauteur = F(2.0 * aire_triangle_cotes(base, cote1, cote2) / base);
        // Law of cosines: base 5, cote1 3 and cote2 4 give (25 + 9 - 16) / 10 = 1.8, so reste is
        // 3.2 and the height is 2 * 6 / 5 = 2.4.
        pied = F((double(base) * base + double(cote1) * cote1 - double(cote2) * cote2) / (2.0 * base));
    }
    reste = F(double(base) - pied);
}

float cote_triangle_rectangle(float cote, float hypotenuse) {
    if (hypotenuse > cote) return F(std::sqrt(double(hypotenuse) * hypotenuse - double(cote) * cote));
    return 0.0f;
}

float aire_triangle_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C) {
    return aire_triangle_cotes(distance_3d(A, B), distance_3d(B, C), distance_3d(C, A));
}

t_vect2 centre_gravite_triangle_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
    // Two thirds of the way from C to the middle of AB: A (0,0), B (6,0) and C (0,3) give middle
    // (3,0), step (3,-3) * 2/3 = (2,-2) and centroid (2,1).
    return point_sur_droite_2d(C, vecteur_2d(C, milieu_2d(A, B)), kTwoThirds);
}

t_vect3 centre_gravite_triangle_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C) {
    return point_sur_droite_3d(C, vecteur_3d(C, milieu_3d(A, B)), kTwoThirds);
}

bool point_dans_triangle_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, const t_vect2& C,
                            float& distance_centre) {
    const t_vect2 centre = multiplier_2d(somme_2d(somme_2d(A, B), C), kOneThird);
    distance_centre = distance_2d(P, centre);
    // P is inside when the signed angles from each edge to P share one sign, a zero counting for
    // either sign, so both clockwise and counter-clockwise ABC are accepted.
    const float g1 = angle_signe_2d(vecteur_2d(A, B), vecteur_2d(A, P));
    const float g2 = angle_signe_2d(vecteur_2d(B, C), vecteur_2d(B, P));
    const float g3 = angle_signe_2d(vecteur_2d(C, A), vecteur_2d(C, P));
    return (g1 <= 0.0f && g2 <= 0.0f && g3 <= 0.0f) || (g1 >= 0.0f && g2 >= 0.0f && g3 >= 0.0f);
}

int code_region_rectangle(const t_vect2& min, const t_vect2& max, float x, float y) {
    // The x and y bits are chosen independently: a point left of min.x and above max.y scores 1 +
    // 8 = 9.
    int code = 0;
    if (x < min[0])
        code = 1;
    else if (x > max[0])
        code = 2;
    if (y < min[1])
        code += 4;
    else if (y > max[1])
        code += 8;
    return code;
}

bool point_dans_rectangle_2d(const t_vect2& P, const t_vect2& min, const t_vect2& max) {
    return code_region_rectangle(min, max, P[0], P[1]) == 0;
}

bool decouper_segment_rectangle_2d(t_vect2& P1, t_vect2& P2, const t_vect2& min, const t_vect2& max,
                                   float marge, bool& P1_dedans, bool& P2_dedans) {
    int c1 = code_region_rectangle(min, max, P1[0], P1[1]);
    int c2 = code_region_rectangle(min, max, P2[0], P2[1]);
    P1_dedans = c1 == 0;
    P2_dedans = c2 == 0;
    int moves = 0;
    while (c1 != 0 || c2 != 0) {
        // A shared bit puts both ends beyond the same edge, so no part of the segment can enter
        // the rectangle.
        if ((c1 & c2) != 0) return false;
        if (moves == kMaxClipMoves) return false;
        ++moves;
        const bool first = c1 != 0;
        const int code = first ? c1 : c2;
        const double x1 = P1[0], y1 = P1[1], x2 = P2[0], y2 = P2[1];
        double x = 0.0, y = 0.0;
        // One edge is handled per pass, in the order top, bottom, right, left, and the crossing is
        // taken on the line through both ends. With min (0,0), max (10,10), P1 (-5,5), P2 (5,5)
        // and marge 0, P1 moves to (0,5) and its code becomes 0.
        if (code & 8) {
            x = x1 + (x2 - x1) * (double(max[1]) - y1) / (y2 - y1);
            y = double(max[1]) - marge;
        } else if (code & 4) {
            x = x1 + (x2 - x1) * (double(min[1]) - y1) / (y2 - y1);
            y = double(min[1]) + marge;
        } else if (code & 2) {
            y = y1 + (y2 - y1) * (double(max[0]) - x1) / (x2 - x1);
            x = double(max[0]) - marge;
        } else {
            y = y1 + (y2 - y1) * (double(min[0]) - x1) / (x2 - x1);
            x = double(min[0]) + marge;
        }
        t_vect2& moved = first ? P1 : P2;
        moved = {F(x), F(y)};
        (first ? c1 : c2) = code_region_rectangle(min, max, moved[0], moved[1]);
    }
    return true;
}
