#pragma once
// A small known scene for the 3D tests: a vertical luff, a camera near the
// mast foot looking up at the sail, and stripes of known shape that are
// projected into the camera's picture as picked control points.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "picking/boat_settings.h"
#include "picking/measurement_tool.h"
#include "picking/sails_file.h"
#include "picking/tests/synthetic_camera.h"

namespace tv::test {

inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Depth of a stripe of camber c with its deepest point at chord fraction d.
inline double StripeDepth(double s, double c, double d) {
    const double u = s <= d ? (d - s) / d : (s - d) / (1.0 - d);
    return c * (1.0 - u * u);
}

struct StripeShape {
    double height = 0.4;
    double chord = 4.0;     // metres
    double camber = 0.12;   // fraction of the chord
    double draft = 0.45;    // fraction of the chord
    double twistDeg = 8.0;  // from the fore-and-aft direction, counter-clockwise seen from above (x, -z)
    double tiltDeg = 0.0;   // plane normal turned about the z axis
    Vec luffShift{};        // the stripe's luff end moved off the straight luff
};

struct Scene {
    SyntheticCamera camera;
    t_TWPicking3DSettings settings;
    Vec tack{0, 1, 0}, head{0, 16, 0};

    Scene() {
        const Vec position{-2.0, 0.5, -3.0};
        const Vec aim = Vec{-1.8, 8.0, 0.0} - position;
        camera = SyntheticCamera::Make(position, std::atan2(aim.z, aim.x),
                                       std::atan2(aim.y, std::hypot(aim.x, aim.z)), 0.05, 2000.0);
        camera.position = FromF(ToF(camera.position));
        const Vec A = FromF(ToF(camera.PointAt({800, 2400}, 12))),
                  B = FromF(ToF(camera.PointAt({3300, 700}, 9)));
        settings.f_CamSettingsList.push_back(camera.Calibrated(A, B, 0));
        settings.AddSailCategory("Main", 0, ToF(tack), ToF(head));
        settings.f_SailTackPtPosFinal = ToF(tack);
        settings.f_SailHeadPtPosFinal = ToF(head);
        settings.f_SailTackAncPosFinal = ToF(tack);
        settings.f_SailHeadAncPosFinal = ToF(head + Vec{0, 0.3, 0});
    }

    Vec LuffPoint(double h) const { return tack + (head - tack) * h; }

    // Points of the stripe from luff to leech, in its (possibly tilted) plane.
    std::vector<Vec> Stripe(const StripeShape& s, int n) const {
        const double t = s.tiltDeg * kDegToRad, w = s.twistDeg * kDegToRad;
        const Vec normal{-std::sin(t), std::cos(t), 0.0};
        // Chord direction in the horizontal plane, then laid into the tilted
        // plane by the same turn about z.
        const Vec flat{-std::cos(w), 0.0, std::sin(w)};
        const Vec chordDir = Unit(Vec{flat.x * std::cos(t), flat.x * std::sin(t), flat.z});
        const Vec depthDir = Unit(Cross(normal, chordDir));
        const Vec O = LuffPoint(s.height) + s.luffShift;
        std::vector<Vec> out;
        for (int i = 0; i < n; ++i) {
            const double u = double(i) / (n - 1);
            out.push_back(O + chordDir * (u * s.chord) +
                          depthDir * (StripeDepth(u, s.camber, s.draft) * s.chord));
        }
        return out;
    }

    static double Length(const std::vector<Vec>& pts) {
        double l = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) l += Norm(pts[i] - pts[i - 1]);
        return l;
    }

    // A stripe profile picked along the projected stripe.
    std::unique_ptr<t_outilMesure> Profile(const StripeShape& s, int controlPoints = 50) const {
        auto p = std::make_unique<t_outilMesure>();
        p->f_typeOutil = t_outilMesure::type_profil;
        p->f_hauteur = float(s.height);
        for (const Vec& X : Stripe(s, controlPoints)) p->f_poly.Ajouter(camera.Picture(X));
        return p;
    }
};

// A library with one sail "S1" whose stripes have the given heights and lengths.
inline void FillLibrary(t_SailConfigLibrary& lib, const std::vector<std::pair<float, float>>& stripes,
                        float tackMargin = 0, float headMargin = 0) {
    auto sail = std::make_unique<t_SailConfigData>();
    sail->f_Identificateur = "S1";
    sail->f_SailCategory = "Main";
    sail->f_Measurements_TackMargin = tackMargin;
    sail->f_Measurements_HeadMargin = headMargin;
    for (const auto& [h, l] : stripes) {
        auto st = std::make_unique<t_SailStripeConfigData>();
        st->f_LuffHeight = h;
        st->f_Length = l;
        sail->f_SailStripeConfigDataList.Ajouter(std::move(st));
    }
    lib.Ajouter(std::move(sail));
}

}  // namespace tv::test
