#pragma once
// Bounding frame of a polygon or a set of points.

struct t_cadre {
    float minX = 0.0f;
    float minY = 0.0f;
    float MaxX = 0.0f;
    float MaxY = 0.0f;
    float hauteur = 0.0f;  // MaxY - minY
    float largeur = 0.0f;  // MaxX - minX
};
