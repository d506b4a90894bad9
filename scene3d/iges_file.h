#pragma once
// The IGES file writer: a list of 3D polylines as fixed 80-column ASCII
// IGES (Start, Global, Directory Entry, Parameter Data, Terminate), each
// polyline of two points or more as one rational B-spline curve of degree 1
// (entity 126). Lines end with CR LF, in Windows-1252.

#include <ctime>
#include <functional>
#include <string>

#include "foundation/text_streams.h"

namespace tv {
class Stream;
}
class t_liste_polygone_3d;

// The clock of the Global section's generation date (local time by
// default); tests install a fixed one.
using HorlogeIGES = std::function<std::tm()>;
void SetHorlogeIGES(HorlogeIGES p_clock);

// Appends the whole file to the stream. Raises tv::NonFiniteCoordinateError
// (nothing written) for a NaN or infinite coordinate.
void EcrireFichierIGES(tv::Stream& p_stream, const t_liste_polygone_3d& p_polylines,
                       const std::string& p_nomFichier);

// The lines of the file (without line ends), for the writer and the tests.
t_liste_lignes IgesFileLines(const t_liste_polygone_3d& p_polylines, const std::string& p_nomFichier);

std::string ChaineEspaces(int p_number);
