#pragma once
// Small builders shared by the Bezier tests.

#include <memory>

#include "geometry/bezier_element.h"
#include "geometry/bezier_path.h"

namespace tv::test {

inline std::unique_ptr<t_element_bezier> Element(const t_vect2& p0, const t_vect2& p1, const t_vect2& p2,
                                                 const t_vect2& p3, bool segment = false) {
    auto e = std::make_unique<t_element_bezier>();
    if (segment) e->SetSegment(true);
    e->set_point_controle(0, p0);
    e->set_point_controle(1, p1);
    e->set_point_controle(2, p2);
    e->set_point_controle(3, p3);
    return e;
}

// A chained path of curved elements through the given junctions, handles at
// the thirds of each chord turned slightly so they are not on the chord.
inline t_bezier PathThrough(std::initializer_list<t_vect2> junctions) {
    t_bezier b;
    const t_vect2* prev = nullptr;
    for (const t_vect2& p : junctions) {
        if (prev) {
            const t_vect2 a = *prev;
            const float dx = p[0] - a[0], dy = p[1] - a[1];
            b.ajoute(Element(a, {a[0] + dx / 3 - dy / 6, a[1] + dy / 3 + dx / 6},
                             {a[0] + 2 * dx / 3 - dy / 6, a[1] + 2 * dy / 3 + dx / 6}, p));
        }
        prev = &p;
    }
    return b;
}

// A closed circle-like path of four curved elements centred on the origin.
inline t_bezier Circle(float r) {
    const float k = 0.5522847f * r;
    t_bezier b;
    b.ajoute(Element({r, 0}, {r, k}, {k, r}, {0, r}));
    b.ajoute(Element({0, r}, {-k, r}, {-r, k}, {-r, 0}));
    b.ajoute(Element({-r, 0}, {-r, -k}, {-k, -r}, {0, -r}));
    b.ajoute(Element({0, -r}, {k, -r}, {r, -k}, {r, 0}));
    b.set_ferme(true);
    return b;
}

}  // namespace tv::test
