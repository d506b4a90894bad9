// Union of frames and point inclusion.
#include "geometry/cadre_operations.h"

#include <algorithm>

// Each bound takes the min or max of both frames, so the order of the two frames does not matter.
// A frame left at its zero defaults acts as the point (0, 0), so a union started from it always
// reaches the origin.
void agrandir_cadre(t_cadre& p_frame, const t_cadre& p_autre) {
    p_frame.minX = std::min(p_frame.minX, p_autre.minX);
    p_frame.minY = std::min(p_frame.minY, p_autre.minY);
    p_frame.MaxX = std::max(p_frame.MaxX, p_autre.MaxX);
    p_frame.MaxY = std::max(p_frame.MaxY, p_autre.MaxY);
    // Height and width are recomputed from the new bounds so they stay equal to MaxY - minY and
    // MaxX - minX.
    p_frame.hauteur = p_frame.MaxY - p_frame.minY;
    p_frame.largeur = p_frame.MaxX - p_frame.minX;
}

// A point with a NaN coordinate fails every comparison and is reported outside.
bool est_dans_cadre(const t_cadre& p_frame, const t_vect2& p_point) {
    return p_frame.minX <= p_point[0] && p_point[0] <= p_frame.MaxX && p_frame.minY <= p_point[1] &&
           p_point[1] <= p_frame.MaxY;
}
