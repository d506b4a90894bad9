#pragma once
// Keeping a window inside the work area of its monitor.

namespace tv {

// Work area of a monitor in screen pixels; right and bottom are exclusive edges.
struct WorkArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace tv

// Moves the window (top haut, left gauche, size hauteur x largeur) back into
// the work area with a tolerance of 4 pixels: bottom, then top, then right,
// then left, so the top and left edges win for a window larger than the area.
void garder_fenetre_dans_ecran(const tv::WorkArea& moniteur, int& haut, int& gauche, int hauteur,
                               int largeur);
