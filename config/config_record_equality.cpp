// Equality of the string-sail export settings, with the tolerances the
// settings dialogs use to tell a changed setting from an unchanged one.

#include <cmath>

#include "config/config_record.h"

namespace {

// Within tolerance; a NaN difference is never within.
bool Near(float a, float b, double tolerance) {
    // The subtraction runs in double, so floats near the ends of float range cannot overflow it;
    // two equal infinities give a NaN difference and so are not near. Example: 1.000001f and
    // 1.000008f differ by about 7e-6, near under kCoarse but not under kFine.
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < tolerance;
}

// kCoarse serves every float of t_loopSettings except ArcLoopsAccuracy; kFine serves that one and
// every float of the scrim and batten settings.
constexpr double kCoarse = 1e-5;
constexpr double kFine = 1e-6;

}  // namespace

// Names, flags and modes match exactly and floats within tolerance; because of the tolerance this
// equality is not transitive, so a==b and b==c need not give a==c.
bool operator==(const t_loopSettings& a, const t_loopSettings& b) {
    return a.Name == b.Name && Near(a.MachineHeadWidth, b.MachineHeadWidth, kCoarse) &&
           Near(a.MachineCurvRadius, b.MachineCurvRadius, kCoarse) &&
           Near(a.MaxDistForConnection, b.MaxDistForConnection, kCoarse) &&
           Near(a.PanelExtension, b.PanelExtension, kCoarse) &&
           Near(a.FixedExtension, b.FixedExtension, kCoarse) && Near(a.TableLength, b.TableLength, kCoarse) &&
           Near(a.TableWidth, b.TableWidth, kCoarse) &&
           Near(a.StraightConMaxAngle, b.StraightConMaxAngle, kCoarse) &&
           Near(a.StraightConUTurnAngle, b.StraightConUTurnAngle, kCoarse) &&
           Near(a.StraightConUTurnSquareSize, b.StraightConUTurnSquareSize, kCoarse) &&
           Near(a.StraightConUTurnPtDistance, b.StraightConUTurnPtDistance, kCoarse) &&
           Near(a.StraightConMaxPtDistForTwistedConnection, b.StraightConMaxPtDistForTwistedConnection,
                kCoarse) &&
           Near(a.ArcLoopsAccuracy, b.ArcLoopsAccuracy, kFine) &&
           a.PathExtDueToHeadWidth == b.PathExtDueToHeadWidth &&
           a.MachineConstrainedHeadRotation == b.MachineConstrainedHeadRotation &&
           a.AllowConnectionOverPanel == b.AllowConnectionOverPanel && a.LoopType == b.LoopType &&
           a.LoopMode == b.LoopMode && a.AddPathStartAndEndExtensions == b.AddPathStartAndEndExtensions &&
           a.PathLimitsOnBottomEdge == b.PathLimitsOnBottomEdge && a.OptimizeSavedPath == b.OptimizeSavedPath;
}

// Name and ScrimMode must match exactly; all five floats use kFine.
bool operator==(const t_AddScrimGroupSettings& a, const t_AddScrimGroupSettings& b) {
    return a.Name == b.Name && Near(a.ScrimSpace, b.ScrimSpace, kFine) &&
           Near(a.ScrimMargin, b.ScrimMargin, kFine) && Near(a.ScrimAngle1Rd, b.ScrimAngle1Rd, kFine) &&
           Near(a.ScrimAngle2Rd, b.ScrimAngle2Rd, kFine) && Near(a.ScrimAngle3Rd, b.ScrimAngle3Rd, kFine) &&
           a.ScrimMode == b.ScrimMode;
}

// The pass count and the two Add flags must match exactly; the four float measures use kFine, and
// the chain stops at the first mismatch.
bool operator==(const t_AddBattenGroupSettings& a, const t_AddBattenGroupSettings& b) {
    return a.Name == b.Name && a.BattenNumberOfPasses == b.BattenNumberOfPasses &&
           Near(a.BattenMaxCamber, b.BattenMaxCamber, kFine) &&
           Near(a.BattenMaxPosition, b.BattenMaxPosition, kFine) &&
           Near(a.BattenMinimumWidth, b.BattenMinimumWidth, kFine) &&
           Near(a.BattenExtensions, b.BattenExtensions, kFine) &&
           a.AddBattenPassesBelow == b.AddBattenPassesBelow &&
           a.AddBattenPassesAbove == b.AddBattenPassesAbove;
}
