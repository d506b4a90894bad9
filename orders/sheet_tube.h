#pragma once
// The tube block of a measurement sheet's DES block (bowsprit, reference
// offsets, gaff, spinnaker pole): a straight square tube from one point to
// another, written by the rig's own tube element so that the block is the
// one the rig reader takes back.

#include <string>
#include <utility>
#include <vector>

#include "foundation/value_types.h"

namespace tv {

struct DesTube {
    DesTube(std::string p_name, const t_vect3& p_from, const t_vect3& p_to, float p_halfSize)
        : name(std::move(p_name)), from(p_from), to(p_to), halfSize(p_halfSize) {}

    std::string name;
    t_vect3 from{};
    t_vect3 to{};
    float halfSize = 0.01f;  // half the side of the square section
    t_coulRGB colour{50, 50, 50};
    std::string refPt1;  // the anchorage the tube's start hangs on, or empty
    // x offset of both sections (the gaff hangs aft of its throat by d).
    float sectionOffsetX = 0.0f;
    // Anchorages the tube offers, in its own frame (z along the tube).
    std::vector<std::pair<std::string, t_vect3>> inducedAnchorages;
};

// The tube's element angles (radians): 0 about x, a1 about y bringing +x to
// the direction's horizontal part, a2 about z tilting +y onto the direction,
// as mat44_rotation_euler composes them.
t_vect3 DesTubeAngles(const t_vect3& direction);

// Appends the tube's "[MAT" block.
void AppendDesTubeBlock(std::vector<std::string>& lines, const DesTube& tube);

}  // namespace tv
