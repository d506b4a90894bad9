#pragma once
// A known sail seen through a known camera: the ground truth of the bundled
// sample and of the accuracy tests.
//
// The boat frame is the program's: metres, y up, x fore and aft (forward
// positive), z athwartships. A main sail hangs from a straight mast at x = 0,
// its luff from the tack point to the head point (the anchors of the boat
// file less the sails file's margins), optionally bent sideways by a known
// lateral sag. Each draft stripe lies in the plane through its luff point,
// horizontal turned by its tilt about the z axis, and has a two-parabola
// section of known camber and draft. A pinhole camera fixed on the boat
// looks at the sail; the picture convention is the program's (x from the
// left edge, y upwards from the bottom edge, pixel centres at integer
// coordinates, row = height - y).

#include <cstdint>
#include <string>
#include <vector>

namespace tv::sample {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};
Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, double k);
double Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
double Norm(const Vec3& a);
Vec3 Unit(const Vec3& a);
// a turned by angle (radians, right-hand rule) about the z axis.
Vec3 TurnAboutZ(const Vec3& a, double angle);

struct Point2 {
    double x = 0.0, y = 0.0;
};

// An ideal pinhole camera: optical axis through the picture centre, square
// pixels, no distortion.
struct PinholeCamera {
    Vec3 position;
    Vec3 forward;        // unit viewing direction
    Vec3 up;             // unit, perpendicular to forward: the picture's upward axis
    Vec3 right;          // forward x up
    double focal = 0.0;  // pixels
    int width = 0;
    int height = 0;

    // Looking from `position` at `target`, turned by `rollDeg` about the
    // viewing axis, with the vertical view angle `viewAngleDeg`.
    static PinholeCamera LookingAt(const Vec3& position, const Vec3& target, double rollDeg,
                                   double viewAngleDeg, int width, int height);
    // Picture point of X (y up); false when X is not in front of the camera.
    bool Project(const Vec3& X, Point2& p) const;
    // Calibration pixel of X: column from the left, row from the top.
    Point2 CalibrationPixel(const Vec3& X) const;
};

struct StripeDesign {
    std::string id;         // the sails file's stripe ID and the profile's name
    double height = 0.0;    // fraction of the luff, tack point to head point
    double chord = 0.0;     // metres
    double camber = 0.0;    // fraction of the chord
    double draft = 0.0;     // fraction of the chord from the luff
    double twistDeg = 0.0;  // chord direction from dead aft in the stripe's plane before the tilt
    double tiltDeg = 0.0;   // about the z axis
};

// What the program must find for one stripe.
struct StripeTruth {
    std::string id;
    double height = 0.0;
    double camber3d = 0.0;  // percent
    double draft3d = 0.0;   // percent
    double twist3dDeg = 0.0;
    double devLength = 0.0;  // metres
    Vec3 luff;               // the stripe's luff end
    double tiltDeg = 0.0;
    double camber2d = 0.0;          // percent, of the projected stripe on the picture
    double draft2d = 0.0;           // percent
    Point2 start, middle, end;      // suggested picks for the tracker
    std::vector<Point2> handPicks;  // points on the stripe for a hand-picked profile
    std::vector<Vec3> curve;        // dense 3D stripe, luff end first
    std::vector<Point2> projected;  // the same on the picture
};

struct SampleOptions {
    int width = 4000;
    int height = 3000;
    std::uint64_t seed = 1;
    double luffLateralSag = 0.015;  // lateral luff camber, fraction of the anchors' distance
    double tiltedStripeDeg = 4.0;   // tilt of the stripe at 0.6
};

struct SampleScene {
    SampleOptions options;
    PinholeCamera camera;
    Vec3 refA, refB;  // calibration points
    Vec3 mastBall, mastTop;
    Vec3 tackAnchor, headAnchor;
    double tackMargin = 0.0, headMargin = 0.0;
    std::vector<StripeDesign> stripes;
    std::vector<StripeTruth> truth;
    // Bands drawn on the sky beside the sail for the stripe tracker, whose
    // sail stripes are all nearly level: two steep ones (slopes near +1 and
    // -1) and a short one (about 120 pixels on the bundled picture). Only
    // their picture truth is known (no 3D curve, no luff point).
    std::vector<StripeTruth> pictureStripes;
    // The sail's outline on the picture (luff up, leech down), closed.
    std::vector<Point2> outline;

    // Luff point at a height fraction, with the lateral sag.
    Vec3 LuffPoint(double height) const;
    Vec3 TackPoint() const;
    Vec3 HeadPoint() const;
};

// Builds the scene; deterministic for the given options.
SampleScene BuildScene(const SampleOptions& options);

// Depth of a two-parabola section at chord fraction t (0 at the luff):
// 0 at both ends, `camber` at `draft`.
double TwoParabolaDepth(double t, double camber, double draft);

}  // namespace tv::sample
