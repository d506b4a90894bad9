#pragma once
// t_liste_datetimes: date-times (days since 1899-12-30, the time of day as
// the fraction) with the nearest-time searches over a chronological record.

#include "foundation/typed_list.h"

#include <cstdint>

namespace tv {

// Whole-millisecond and whole-second spans between two date-times: each
// date-time taken to the nearest millisecond, the absolute difference, the
// seconds truncated towards zero.
std::int64_t MilliSecondsBetween(double a, double b);
std::int64_t SecondsBetween(double a, double b);

// The interpolation search of indexTempsPlusProcheListeChronologiqueDicho
// over sorted values; counts the entries it probed in *probes when given.
int NearestTimeInterpolationSearch(const double* values, int count, double time, int start, int* probes);

}  // namespace tv

class t_liste_datetimes : public tv::TypedList<double> {
public:
    using TypedList::TypedList;

    int Ajouter(double p_value) { return Append(p_value); }
    double GET_valeur(int i) const { return At(i); }
    void SET_valeur(int i, double p_valeur) { SetAt(i, p_valeur); }
    double operator[](int i) const { return At(i); }
    void inserer(double p_valeur, int p_indice) { InsertAt(p_indice, p_valeur); }
    // An index outside the list is ignored.
    void supprime(int p_indice);
    void vider() { Clear(); }

    // Nearest entry in whole seconds, the first on ties; -1 when empty or
    // when every entry is 1e9 seconds or more away. Any order.
    int indexTempsPlusProche(double p_time) const;
    // Walks forwards from p_index through a chronological list while the
    // entries come closer; ties in seconds go to the smaller millisecond span.
    int indexTempsPlusProcheListeChronologique(double p_time, int p_index) const;
    // Interpolation search from p_index in a chronological list.
    int indexTempsPlusProcheListeChronologiqueDicho(double p_time, int p_index) const;
};
