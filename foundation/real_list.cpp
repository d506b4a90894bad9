/*
 * Implements t_liste_reels on the items_ vector of its TypedList base. Minimum and maximum lookups
 * share IndexOfExtreme, which keeps the first best index because only a strict win replaces it.
 * Each running sum is held in a float, but every addition is done in double and rounded back.
 * Searches and insertion treat the list as ascending. Lire_Stream clears the list and assigns only
 * once every value has been read, so a read that fails part way leaves the list empty.
 */
#include "foundation/real_list.h"

#include "foundation/binary_stream.h"
#include "foundation/list_text_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Index of the first value no other beats under `beats` (-1 when empty), and
// that value (0 when empty).
template <typename Beats>
int IndexOfExtreme(const std::vector<float>& items, float& p_value, Beats beats) {
    // Set before the empty check so that an empty list always yields 0. Only a strict win moves
    // `best`, so the first of equal values wins: {3, 5, 5} with a > b gives index 1.
    p_value = 0.0f;
    if (items.empty()) return -1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < items.size(); ++i)
        if (beats(items[i], items[best])) best = i;
    p_value = items[best];
    return static_cast<int>(best);
}

}  // namespace

void t_liste_reels::supprime(int p_indice) {
    if (p_indice >= 0 && p_indice < Count()) items_.erase(items_.begin() + p_indice);
}

void t_liste_reels::inverser() {
    std::reverse(items_.begin(), items_.end());
}
void t_liste_reels::trier() {
    std::sort(items_.begin(), items_.end());
}

// An empty list gives 0 here and in Get_Min, unlike Get_Moyenne, which gives NaN.
float t_liste_reels::Get_Max() const {
    float m = 0.0f;
    Get_IndiceMax(m);
    return m;
}

int t_liste_reels::Get_IndiceMax(float& p_max) const {
    return IndexOfExtreme(items_, p_max, [](float a, float b) { return a > b; });
}

int t_liste_reels::Get_IndiceMin(float& p_min) const {
    return IndexOfExtreme(items_, p_min, [](float a, float b) { return a < b; });
}

float t_liste_reels::Get_Min() const {
    float m = 0.0f;
    Get_IndiceMin(m);
    return m;
}

// Two passes over the list; an empty list gives 0 for both.
void t_liste_reels::RetourneMinMax(float& p_min, float& p_max) const {
    Get_IndiceMin(p_min);
    Get_IndiceMax(p_max);
}

void t_liste_reels::Get_MinMaxAvg(float& p_min, float& p_max, float& p_avg) const {
    // These bounds stay as they are on an empty list, while the average becomes 0.
    p_min = 1e10f;
    p_max = -1e10f;
    float sum = 0.0f;
    for (float v : items_) {
        p_min = std::min(p_min, v);
        p_max = std::max(p_max, v);
        sum = static_cast<float>(static_cast<double>(sum) + v);
    }
    p_avg = items_.empty() ? 0.0f : static_cast<float>(static_cast<double>(sum) / Count());
}

float t_liste_reels::Get_Moyenne() const {
    // NaN rather than 0 marks the empty list.
    if (items_.empty()) return std::numeric_limits<float>::quiet_NaN();
    float sum = 0.0f;
    for (float v : items_) sum = static_cast<float>(static_cast<double>(sum) + v);
    return static_cast<float>(static_cast<double>(sum) / Count());
}

float t_liste_reels::Get_Valeur_interpo_lineaire(float p_ratio) const {
    if (items_.empty()) return 0.0f;
    if (Count() == 1) return items_[0];
    // A ratio from 0 to 1 maps to positions 0 to Count()-1. Clamping k to Count()-2 keeps i+1
    // inside the list, so ratios outside 0..1 extrapolate from the first or last segment. {10, 20,
    // 40} at 0.75 gives a = 1.5, k = 1, 20 + 20 * 0.5 = 30; at 1.2 gives a = 2.4, k = 1, 20 + 20 *
    // 1.4 = 48.
    const float a = static_cast<float>(static_cast<double>(Count() - 1) * p_ratio);
    double k = std::floor(static_cast<double>(a));
    k = std::clamp(k, 0.0, static_cast<double>(Count() - 2));
    const auto i = static_cast<std::size_t>(k);
    const double v0 = items_[i];
    const double v1 = items_[i + 1];
    return static_cast<float>(v0 + (v1 - v0) * (static_cast<double>(a) - k));
}

// On an ascending list, finds the segment [i, i+1] holding p_val and its fraction within it. Over
// {0, 10, 20}, 15 gives index 1 and ratio 0.5, 25 gives index 1 and ratio 1.5, and -5 gives index
// 0 and ratio -0.5. The ratio stays 0 when the two ends of the segment are within 1e-6 of each
// other.
void t_liste_reels::TrouveIndex(float p_val, int& p_indexInf, float& p_ratio) const {
    p_ratio = 0.0f;
    if (items_.empty()) {
        p_indexInf = -1;
        return;
    }
    if (Count() == 1) {
        p_indexInf = 0;
        return;
    }
    const int n = Count();
    if (items_[0] >= p_val) {
        p_indexInf = 0;
    } else if (p_val >= items_[static_cast<std::size_t>(n - 1)]) {
        p_indexInf = n - 2;
    } else {
        p_indexInf = 0;
        for (int i = 0; i < n && items_[static_cast<std::size_t>(i)] <= p_val; ++i) p_indexInf = i;
    }
    // Ensures that p_indexInf + 1 indexes the list.
    p_indexInf = std::min(p_indexInf, n - 2);
    const double a = items_[static_cast<std::size_t>(p_indexInf)];
    const double b = items_[static_cast<std::size_t>(p_indexInf + 1)];
    if (std::fabs(a - b) > 1e-6) p_ratio = static_cast<float>((p_val - a) / (b - a));
}

int t_liste_reels::indiceValPlusProche(float p_val) const {
    // A threshold of 1e10 lets any closer value qualify, so the result is -1 only for an empty
    // list or when no distance is below 1e10.
    return TrouveIndexValeurPlusProche(p_val, 1e10f);
}

int t_liste_reels::TrouveIndexValeurPlusProche(float p_val, float p_seuil) const {
    int result = -1;
    // Values at p_seuil or farther never qualify. Since the comparison is strict, the first of
    // equally close values is kept.
    double best = p_seuil;
    for (int i = 0; i < Count(); ++i) {
        const double d = std::fabs(static_cast<double>(items_[static_cast<std::size_t>(i)]) - p_val);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// Scans from the start and returns the first value strictly greater. It is a boundary only when
// the list is sorted.
int t_liste_reels::TrouveIndexValeurSuperieurPourListeTriee(float p_valSeuil) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)] > p_valSeuil) return i;
    }
    return -1;
}

// Inserts before the first value at or above p_valeur, so a new value goes ahead of its equals.
// Appending returns -1, not the index: on {1, 3}, inserting 3 returns 1, inserting 5 returns -1.
int t_liste_reels::InsererDansListeClasseOrdreCroissant(float p_valeur) {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)] >= p_valeur) {
            items_.insert(items_.begin() + i, p_valeur);
            return i;
        }
    }
    items_.push_back(p_valeur);
    return -1;
}

bool t_liste_reels::IsSimilar(const t_liste_reels& p_listeCompare, float p_seuil) const {
    if (Count() != p_listeCompare.Count()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Written as a negated "<" so that a NaN difference counts as not similar.
        if (!(std::fabs(static_cast<double>(items_[i]) - p_listeCompare.items_[i]) < p_seuil)) return false;
    }
    return true;
}

// One pass that compacts in place: linear, whatever the number of removals.
void t_liste_reels::retirer_doublons_consecutif(float p_seuil) {
    if (items_.empty()) return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < items_.size(); ++i) {
        // Compares with the last kept value, not with the original neighbour: {1.0, 1.4, 1.8} with
        // threshold 0.5 keeps {1.0, 1.8}.
        if (std::fabs(static_cast<double>(items_[i]) - items_[kept - 1]) < p_seuil) continue;
        items_[kept++] = items_[i];
    }
    items_.resize(kept);
}

void t_liste_reels::Add_Scalaire(float p_Scalaire) {
    for (float& v : items_) v += p_Scalaire;
}
void t_liste_reels::Mult_Scalaire(float p_Scalaire) {
    for (float& v : items_) v *= p_Scalaire;
}
void t_liste_reels::Div_scalaire(float p_Divisor) {
    for (float& v : items_) v /= p_Divisor;
}

bool t_liste_reels::ToVect2(t_vect2& pv_res) const {
    // Only the first two values are copied and any others are ignored. On false, pv_res is left
    // unchanged.
    if (Count() < 2) return false;
    pv_res = {items_[0], items_[1]};
    return true;
}

bool t_liste_reels::ToVect3(t_vect3& pv_res) const {
    if (Count() < 3) return false;
    pv_res = {items_[0], items_[1], items_[2]};
    return true;
}

std::string t_liste_reels::ToText(bool p_withId) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        // Separators go between values only, with none at the end.
        if (i > 0) text += ';';
        if (p_withId) text += std::to_string(i) + ':';
        text += tv::FormatFixed(items_[static_cast<std::size_t>(i)], 6);
    }
    return text;
}

void t_liste_reels::ToFile(const std::filesystem::path& p_filename, bool p_withId) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (p_withId) text += std::to_string(i) + ';';
        // Every line ends in CR LF, the last one included.
        text += tv::FormatFixed(items_[static_cast<std::size_t>(i)], 6) + "\r\n";
    }
    tv::ReplaceFileWith(p_filename, text);
}

void t_liste_reels::Editer(const std::string& p_NomFic) const {
    std::string text;
    for (float v : items_) text += tv::FormatFixedWidth(v, 9, 4) + "    ";
    tv::ReplaceFileWith(p_NomFic + ".TXT", text);
}

void t_liste_reels::ecrire_sur_stream(tv::Stream& p_stream, t_ReelTypeEnum p_reelType) const {
    // Writes the count, then each value in the format p_reelType selects. Lire_Stream reads back
    // the same layout.
    tv::WriteListCount(p_stream, items_.size());
    for (float v : items_) ecrire_reel_stream(p_stream, p_reelType, v);
}

void t_liste_reels::Lire_Stream(tv::Stream& p_stream, t_ReelTypeEnum p_reelType) {
    Clear();
    const std::int32_t n = tv::ReadListCount(p_stream, tv::RealStreamSize(p_reelType));
    // Checked before reserve so that a negative count never reaches the size_t cast.
    if (n < 0) throw tv::ListCapacityError(p_stream, n);
    std::vector<float> read;
    read.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) read.push_back(lire_reel_stream(p_stream, p_reelType));
    items_ = std::move(read);
}
