#include "tools/sample/sample_scene.h"

#include <algorithm>
#include <cmath>

#include "foundation/single_precision.h"

namespace tv::sample {

namespace {

using tv::geom::kPi;
constexpr double kDeg = kPi / 180.0;
constexpr int kCurveSamples = 801;

struct Design {
    const char* id;
    double height, camber, draft;
};

// The sail's stripes, bottom up; the last one is the narrow head stripe.
constexpr Design kStripes[] = {
    {"20", 0.2, 0.095, 0.46}, {"40", 0.4, 0.12, 0.45},   {"60", 0.6, 0.125, 0.44},
    {"80", 0.8, 0.115, 0.43}, {"Head", 1.0, 0.06, 0.40},
};

double ChordAt(double h) {
    return 4.6 - 4.1 * h;
}
double TwistAt(double h) {
    return 3.0 + 15.0 * h;
}

}  // namespace

Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(const Vec3& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}
Vec3 Unit(const Vec3& a) {
    const double n = Norm(a);
    return n > 0.0 ? a * (1.0 / n) : a;
}
Vec3 TurnAboutZ(const Vec3& a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * a.x - s * a.y, s * a.x + c * a.y, a.z};
}

PinholeCamera PinholeCamera::LookingAt(const Vec3& position, const Vec3& target, double rollDeg,
                                       double viewAngleDeg, int width, int height) {
    PinholeCamera c;
    c.position = position;
    c.width = width;
    c.height = height;
    c.forward = Unit(target - position);
    const Vec3 worldUp{0.0, 1.0, 0.0};
    const Vec3 up0 = Unit(worldUp - c.forward * Dot(worldUp, c.forward));
    const Vec3 right0 = Cross(c.forward, up0);
    const double r = rollDeg * kDeg;
    c.up = Unit(up0 * std::cos(r) + right0 * std::sin(r));
    c.right = Cross(c.forward, c.up);
    c.focal = (height / 2.0) / std::tan(viewAngleDeg * kDeg / 2.0);
    return c;
}

bool PinholeCamera::Project(const Vec3& X, Point2& p) const {
    const Vec3 d = X - position;
    const double depth = Dot(d, forward);
    if (!(depth > 1e-9)) return false;
    p.x = width / 2.0 + focal * Dot(d, right) / depth;
    p.y = height / 2.0 + focal * Dot(d, up) / depth;
    return true;
}

Point2 PinholeCamera::CalibrationPixel(const Vec3& X) const {
    Point2 p;
    Project(X, p);
    return {p.x, height - p.y};
}

double TwoParabolaDepth(double t, double camber, double draft) {
    if (t <= 0.0 || t >= 1.0) return 0.0;
    const double u = t < draft ? (t - draft) / draft : (t - draft) / (1.0 - draft);
    return camber * (1.0 - u * u);
}

Vec3 SampleScene::TackPoint() const {
    return tackAnchor + Unit(headAnchor - tackAnchor) * tackMargin;
}

Vec3 SampleScene::HeadPoint() const {
    return headAnchor - Unit(headAnchor - tackAnchor) * headMargin;
}

Vec3 SampleScene::LuffPoint(double height) const {
    const Vec3 tack = TackPoint(), head = HeadPoint();
    const Vec3 straight = tack + (head - tack) * height;
    // Lateral sag: a parabola between the anchors, its depth a fraction of
    // their distance.
    const double L = Norm(headAnchor - tackAnchor);
    const double u = Dot(straight - tackAnchor, Unit(headAnchor - tackAnchor)) / L;
    return straight + Vec3{0.0, 0.0, 4.0 * options.luffLateralSag * L * u * (1.0 - u)};
}

namespace {

// Camber and draft (percent) of a picture polyline relative to its chord.
void CamberOfPolyline(const std::vector<Point2>& p, double& camber, double& draft) {
    const Point2 a = p.front(), b = p.back();
    const double cx = b.x - a.x, cy = b.y - a.y;
    const double L = std::hypot(cx, cy);
    double best = 0.0, at = 0.0;
    for (const Point2& q : p) {
        const double d = std::fabs((q.x - a.x) * cy - (q.y - a.y) * cx) / L;
        if (d > best) {
            best = d;
            at = ((q.x - a.x) * cx + (q.y - a.y) * cy) / (L * L);
        }
    }
    camber = 100.0 * best / L;
    draft = 100.0 * at;
}

// A band on the picture from a to b (fractions of the picture's width for
// both coordinates, so the slope does not depend on the picture's shape, from
// an origin at fractions of width and height) bulging to the left of a -> b
// by `camber` of its chord.
struct PictureBand {
    const char* id;
    double ax, ay;  // start: fractions of the width and of the height
    double dx, dy;  // chord: fractions of the width
    double camber, draft;
};

constexpr PictureBand kPictureBands[] = {
    {"Steep up", 0.64, 0.45, 0.12, 0.12, 0.05, 0.45},
    {"Steep down", 0.80, 0.93, 0.12, -0.12, 0.04, 0.50},
    {"Short", 0.84, 0.55, 0.029, 0.0075, 0.06, 0.45},
};

StripeTruth PictureStripe(const PictureBand& band, int width, int height) {
    StripeTruth t;
    t.id = band.id;
    const Point2 a{band.ax * width, band.ay * height};
    const double cx = band.dx * width, cy = band.dy * width;
    const double L = std::hypot(cx, cy);
    const Point2 normal{-cy / L, cx / L};
    for (int i = 0; i < kCurveSamples; ++i) {
        const double u = static_cast<double>(i) / (kCurveSamples - 1);
        const double depth = L * TwoParabolaDepth(u, band.camber, band.draft);
        t.projected.push_back({a.x + cx * u + normal.x * depth, a.y + cy * u + normal.y * depth});
    }
    return t;
}

// The picks a user would make on a stripe's picture curve.
void SuggestPicks(StripeTruth& t) {
    CamberOfPolyline(t.projected, t.camber2d, t.draft2d);
    const auto at = [&](double u) {
        return t.projected[static_cast<std::size_t>(std::lround(u * (kCurveSamples - 1)))];
    };
    t.start = at(0.0);
    t.middle = at(0.5);
    t.end = at(1.0);
    for (double u : {0.0, 0.08, 0.2, 0.32, 0.42, 0.5, 0.6, 0.72, 0.86, 1.0}) t.handPicks.push_back(at(u));
}

}  // namespace

SampleScene BuildScene(const SampleOptions& options) {
    SampleScene s;
    s.options = options;
    s.mastBall = {0.0, 0.5, 0.0};
    s.mastTop = {0.0, 16.0, 0.0};
    s.tackAnchor = {0.0, 1.2, 0.0};
    s.headAnchor = {0.0, 15.2, 0.0};
    s.tackMargin = 0.3;
    s.headMargin = 0.0;
    s.refA = {0.0, 13.5, 0.0};  // a mark high on the mast
    s.refB = {-4.6, 1.6, 0.0};  // the boom end
    s.camera = PinholeCamera::LookingAt({-6.0, 1.2, -10.0}, {-2.0, 8.5, 0.0}, 2.0, 70.0, options.width,
                                        options.height);

    for (const Design& d : kStripes) {
        StripeDesign st;
        st.id = d.id;
        st.height = d.height;
        st.chord = ChordAt(d.height);
        st.camber = d.camber;
        st.draft = d.draft;
        st.twistDeg = TwistAt(d.height);
        st.tiltDeg = d.height == 0.6 ? options.tiltedStripeDeg : 0.0;
        s.stripes.push_back(st);
    }

    for (const StripeDesign& st : s.stripes) {
        StripeTruth t;
        t.id = st.id;
        t.height = st.height;
        t.tiltDeg = st.tiltDeg;
        const double tilt = st.tiltDeg * kDeg;
        const double theta = st.twistDeg * kDeg;
        const Vec3 normal = TurnAboutZ({0.0, 1.0, 0.0}, tilt);
        const Vec3 chordDir = TurnAboutZ({-std::cos(theta), 0.0, std::sin(theta)}, tilt);
        // The side the sail bulges to on port tack, where the program's
        // camber is positive.
        const Vec3 depthDir = Unit(Cross(normal, chordDir));
        const Vec3 O = s.LuffPoint(st.height);
        for (int i = 0; i < kCurveSamples; ++i) {
            const double u = static_cast<double>(i) / (kCurveSamples - 1);
            t.curve.push_back(O + chordDir * (st.chord * u) +
                              depthDir * (st.chord * TwoParabolaDepth(u, st.camber, st.draft)));
        }
        t.luff = O;
        t.camber3d = 100.0 * st.camber;
        t.draft3d = 100.0 * st.draft;
        // Twist: from dead aft to the chord, seen from above, counter-clockwise
        // on the axes x and -z.
        const Vec3 chord = t.curve.back() - t.curve.front();
        // (-1, 0) to (chord.x, -chord.z): cross product chord.z, dot product -chord.x.
        t.twist3dDeg = std::atan2(chord.z, -chord.x) / kDeg;
        for (std::size_t i = 1; i < t.curve.size(); ++i) t.devLength += Norm(t.curve[i] - t.curve[i - 1]);
        for (const Vec3& X : t.curve) {
            Point2 p;
            s.camera.Project(X, p);
            t.projected.push_back(p);
        }
        SuggestPicks(t);
        s.truth.push_back(std::move(t));
    }
    for (const PictureBand& band : kPictureBands) {
        StripeTruth t = PictureStripe(band, options.width, options.height);
        SuggestPicks(t);
        s.pictureStripes.push_back(std::move(t));
    }

    // The sail's outline: up the luff, down the leech of untilted stripes.
    for (int i = 0; i <= 50; ++i) {
        Point2 p;
        s.camera.Project(s.LuffPoint(i / 50.0), p);
        s.outline.push_back(p);
    }
    for (int i = 50; i >= 0; --i) {
        const double h = i / 50.0;
        const double theta = TwistAt(h) * kDeg;
        Point2 p;
        s.camera.Project(s.LuffPoint(h) + Vec3{-std::cos(theta), 0.0, std::sin(theta)} * ChordAt(h), p);
        s.outline.push_back(p);
    }
    s.outline.push_back(s.outline.front());
    return s;
}

}  // namespace tv::sample
