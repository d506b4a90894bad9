/*
 * Clamps a window's position to a monitor work area, letting each edge overhang it by up to four
 * pixels.
 */
#include "foundation/window_placement.h"

void garder_fenetre_dans_ecran(const tv::WorkArea& moniteur, int& haut, int& gauche, int hauteur,
                               int largeur) {
    constexpr int tolerance = 4;
    // E.g. bottom 1000, hauteur 300, haut 710: 1010 exceeds 1004, so haut becomes 704.
    if (haut + hauteur > moniteur.bottom + tolerance) haut = moniteur.bottom - hauteur + tolerance;
    if (haut < moniteur.top - tolerance) haut = moniteur.top - tolerance;
    if (gauche + largeur > moniteur.right + tolerance) gauche = moniteur.right - largeur + tolerance;
    if (gauche < moniteur.left - tolerance) gauche = moniteur.left - tolerance;
}
