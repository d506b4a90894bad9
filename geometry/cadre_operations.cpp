// Union of frames and point inclusion.
#include "geometry/cadre_operations.h"

#include <algorithm>

void agrandir_cadre(t_cadre& p_cadre, const t_cadre& p_autre) {
    p_cadre.minX = std::min(p_cadre.minX, p_autre.minX);
    p_cadre.minY = std::min(p_cadre.minY, p_autre.minY);
    p_cadre.MaxX = std::max(p_cadre.MaxX, p_autre.MaxX);
    p_cadre.MaxY = std::max(p_cadre.MaxY, p_autre.MaxY);
    p_cadre.hauteur = p_cadre.MaxY - p_cadre.minY;
    p_cadre.largeur = p_cadre.MaxX - p_cadre.minX;
}

bool est_dans_cadre(const t_cadre& p_cadre, const t_vect2& p_point) {
    return p_cadre.minX <= p_point[0] && p_point[0] <= p_cadre.MaxX && p_cadre.minY <= p_point[1] &&
           p_point[1] <= p_cadre.MaxY;
}
