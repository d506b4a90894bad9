#pragma once
// Removal of nearly straight vertices of a planar polyline, used when a curve
// is turned into a polyline.

class t_polygone_2d;

// Removes, walking from the second point to the last but one, every vertex
// that turns by less than p_degreeThreshold (degrees) and whose two neighbours
// are closer than a fiftieth of the frame diagonal; after a removal the same
// position is examined again. Nothing below 3 points or for a threshold not
// above 1e-6 rad.
void retirer_sommets_peu_anguleux(t_polygone_2d& p_poly, float p_degreeThreshold);
