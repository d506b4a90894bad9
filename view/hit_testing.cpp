// Hit testing: what lies under a canvas point (element points, lines,
// pictures, centre points, dimensions), and the title extents.

#include <QFontMetrics>
#include <cmath>

#include "foundation/boolean_list.h"
#include "foundation/liste_vect2.h"
#include "foundation/vector_geometry.h"
#include "geometry/courbe.h"
#include "geometry/polygon_2d.h"
#include "geometry/spline.h"
#include "view/graphic_editor_model.h"
#include "view/picture_transform.h"
#include "view/raster_target.h"
#include "view/view_dimensions.h"

namespace tv {

namespace {

// Squared distance from Q to the segment AB (to A for a zero-length one).
double SquaredSegmentDistance(const t_vect2& Q, const t_vect2& A, const t_vect2& B) {
    const double abx = B[0] - A[0], aby = B[1] - A[1];
    const double aqx = Q[0] - A[0], aqy = Q[1] - A[1];
    const double len2 = abx * abx + aby * aby;
    if (!(len2 > 0)) return aqx * aqx + aqy * aqy;
    // Projects Q onto the segment, clamped to its ends. Example: A(0,0), B(10,0), Q(15,3) gives t
    // 1.5, clamped to 1, for a result of 25+9=34.
    const double t = std::clamp((aqx * abx + aqy * aby) / len2, 0.0, 1.0);
    const double dx = aqx - t * abx, dy = aqy - t * aby;
    return dx * dx + dy * dy;
}

// Squared canvas distance from Q, outside the area a W x H picture is drawn
// on, to the nearest of its four sides, whose corners toCanvas gives from
// picture pixels.
template <typename ToCanvas>
double SquaredDistanceToPicture(const t_vect2& Q, double W, double H, ToCanvas toCanvas) {
    const t_vect2 corners[4] = {toCanvas(0, 0), toCanvas(W, 0), toCanvas(W, H), toCanvas(0, H)};
    // Starts with the closing side 3→0; the loop then adds sides 0→1, 1→2 and 2→3.
    double d2 = SquaredSegmentDistance(Q, corners[3], corners[0]);
    for (int k = 1; k < 4; ++k) d2 = std::min(d2, SquaredSegmentDistance(Q, corners[k - 1], corners[k]));
    return d2;
}

// Within the radius: a finite distance no larger than it (NaN never is).
bool Within(double d2, double r2) {
    return std::isfinite(d2) && d2 <= r2;
}

}  // namespace

// Tests every editable element against the canvas point. In single mode one best record is kept
// and appended at the end. In list mode every accepted hit is appended, and then the list is
// reduced to one record per element. Later tests in single mode replace the best record only when
// they are strictly closer, or by the priority rules below.
void GraphicEditorModel::SelectionEn(int p_X, int p_Y, int p_seuil, bool p_TestCourbeEntiere,
                                     bool p_pointEstPrioritaireSurSegment,
                                     t_liste_selectionGraphicEditor& p_selection, bool p_selectionUnique) {
    p_selection.vider();
    EnsureFraming();
    t_selectionGraphicEditor best;
    bool bestHasElement = false;
    // The starting best distance of 1e8 (10000 px) lets any hit within the radius win first.
    double bestD2 = 1e8;
    const t_vect2 Q{static_cast<float>(p_X), static_cast<float>(p_Y)};
    const double s2 = static_cast<double>(p_seuil) * p_seuil;
    const bool listMode = !p_selectionUnique;
    // The query in world units, to skip elements whose bounds lie beyond the
    // pick radius without converting their points (plain frame only).
    const bool cull = !Polaire && std::isfinite(framing_.echX) && std::isfinite(framing_.echY) &&
                      std::fabs(framing_.echX) > 0 && std::fabs(framing_.echY) > 0;
    const t_vect2 Qw = CanvasToReel(Q);
    // The smaller scale gives the larger world radius, so the cull never drops a reachable
    // element. Example: 5 px at 10 px per unit gives 0.6 units plus the slack.
    const double minEch = std::min(std::fabs(framing_.echX), std::fabs(framing_.echY));
    const auto beyond = [&](const t_GraphicElement& E, double minX, double minY, double maxX, double maxY,
                            double r2, double slack) {
        if (!cull || E.UseCanvasCoordinates) return false;
        // One pixel more than the radius: rounding never culls a point that
        // lies exactly at it.
        const double rw = (std::sqrt(r2) + 1.0) / minEch + slack;
        return Qw[0] < minX - rw || Qw[0] > maxX + rw || Qw[1] < minY - rw || Qw[1] > maxY + rw;
    };

    for (std::int32_t i = 0; i < elements_.Count(); ++i) {
        const t_GraphicElement& E = elements_.Ref(i);
        if (!E.Editer) continue;
        // Points use the larger of the point size and the threshold. Example: TaillePoint 2 and
        // seuil 5 give 25.
        const double r2 = std::max(static_cast<double>(E.TaillePoint) * E.TaillePoint, s2);
        const auto toCanvas = [&](const t_vect2& p) {
            if (E.UseCanvasCoordinates) return p;
            return ReelToCanvas(Polaire ? PolaireToReel(p) : p);
        };
        // Records a copy of the element and a handle to the stored one. keepDistance leaves bestD2
        // unchanged, so a closer item can still replace a picture hit.
        const auto record = [&](std::int32_t id, double d2, bool keepDistance) {
            best.idElement = i;
            best.idPoint = id;
            best.GraphicElement = E;
            best.ptrGraphicElement = elements_.Handle(i);
            best.idCotation = -1;
            bestHasElement = true;
            if (!keepDistance) bestD2 = d2;
            if (listMode) p_selection.ajouter(best);
        };
        const auto pointTest = [&](const t_vect2& C, std::int32_t id) {
            const double dx = static_cast<double>(C[0]) - Q[0], dy = static_cast<double>(C[1]) - Q[1];
            const double d2 = dx * dx + dy * dy;
            if (!Within(d2, r2)) return;
            bool accepted = listMode;
            if (!listMode) {
                if (p_pointEstPrioritaireSurSegment) {
                    // With point priority, the first point found replaces a segment, picture or
                    // centre record whatever its distance; after that only closer points do.
                    accepted = best.idPoint < 0 || d2 < bestD2;
                } else {
                    // A priority element's point beats a non-priority best even when farther.
                    // Against another priority element it must be closer.
                    const bool priority = E.SelectionnerEnPriorite &&
                                          (!bestHasElement || !best.GraphicElement.SelectionnerEnPriorite);
                    accepted = d2 < bestD2 || priority;
                }
            }
            if (accepted) record(id, d2, false);
        };
        const auto segmentTest = [&](const t_vect2& A, const t_vect2& B) {
            const double d2 = SquaredSegmentDistance(Q, A, B);
            // Segments are tested against the threshold alone, not against the point size.
            if (!Within(d2, s2)) return;
            if (listMode || d2 < bestD2) record(-1, d2, false);
        };

        // Picture covering the point; else, as a point is found, a picture
        // shown within the point radius of it (one shown a pixel across, or
        // less, covers no click). A picture covers every point of the area
        // it is drawn on, its outer pixels included: a click there keeps the
        // best distance, so that a line drawn over them still wins.
        if (E.Bitmap32 && !E.Bitmap32->Empty()) {
            const t_vect2 world = E.UseCanvasCoordinates ? Q : CanvasToReel(Q);
            const t_vect2 uv = ReelToPixelBitmap(E, world);
            const double W = E.Bitmap32->Width(), H = E.Bitmap32->Height();
            // inside leaves out the outer pixel ring; onArea includes the edges. A Bitmap32Puce
            // picture counts only when strictly inside.
            const bool inside = uv[0] > 0 && uv[0] < W - 1 && uv[1] > 0 && uv[1] < H - 1;
            const bool onArea = uv[0] >= 0 && uv[0] <= W && uv[1] >= 0 && uv[1] <= H;
            if (inside || (onArea && !E.Bitmap32Puce)) {
                record(-1, bestD2, true);
            } else if (!E.Bitmap32Puce) {
                // Outside the picture, the distance is measured to its outline, whose corners are
                // mapped through the picture transform.
                const QTransform toWorld = PreparerTransformationBitmap(E).matrix;
                const double d2 = SquaredDistanceToPicture(Q, W, H, [&](double u, double v) {
                    const QPointF p = toWorld.map(QPointF(u, v));
                    const t_vect2 w{static_cast<float>(p.x()), static_cast<float>(p.y())};
                    return E.UseCanvasCoordinates ? w : ReelToCanvas(w);
                });
                if (Within(d2, r2) && (listMode || d2 < bestD2)) record(-1, d2, false);
            }
        }
        // Spline poles.
        if (E.Spline && E.Spline->EstOk() && E.DessinerPointControle) {
            const std::int32_t n = E.Spline->nbPoles();
            for (std::int32_t j = 0; j < n; ++j) {
                // Only the first and last poles stay editable here.
                if (E.EditerSeulementLimites && j > 0 && j < n - 1) continue;
                pointTest(toCanvas(E.Spline->ListePoints(j)), j);
            }
        }
        // Curve control points, then the whole curve; skipped when its
        // sampled polygon (grown by a slack for the finer samples here) and
        // its control points lie beyond the radius.
        bool farCurve = false;
        if (E.Courbe) {
            const t_polygone_2d& poly = E.CourbeAdim ? E.Courbe->Polygone2d_adim() : E.Courbe->Polygone2d();
            if (poly.Count() > 0) {
                // The bounds take the sampled polygon, extended by the three control points.
                t_cadre f = poly.cadre(false);
                for (std::int32_t k = 0; k < 3; ++k) {
                    const t_vect2 p =
                        E.CourbeAdim ? E.Courbe->get_point_controle_adim(k) : E.Courbe->get_point_controle(k);
                    f.minX = std::min(f.minX, p[0]);
                    f.MaxX = std::max(f.MaxX, p[0]);
                    f.minY = std::min(f.minY, p[1]);
                    f.MaxY = std::max(f.MaxY, p[1]);
                }
                // Example: bounds 2 × 1 give a slack of 0.05 × 3 = 0.15 world units.
                const double slack = 0.05 * (static_cast<double>(f.MaxX - f.minX) + (f.MaxY - f.minY));
                farCurve = beyond(E, f.minX, f.minY, f.MaxX, f.MaxY, std::max(r2, s2), slack);
            }
        }
        if (E.Courbe && !farCurve) {
            const t_courbe& c = *E.Courbe;
            if (E.DessinerPointControle && c.Type_courbe() == parabolik) {
                for (std::int32_t k = 0; k < 3; ++k) {
                    // The start and end are tested when their switches are on. Any of the three is
                    // tested when intermediate points are drawn and not limited to the ends.
                    const bool tested = (k == 0 && E.DessinerDebut) || (k == 2 && E.DessinerFin) ||
                                        (E.DessinerPointControleIntermediaire && !E.EditerSeulementLimites);
                    if (!tested) continue;
                    pointTest(toCanvas(E.CourbeAdim ? c.get_point_controle_adim(k) : c.get_point_controle(k)),
                              k);
                }
            }
            // In single mode the curve body is skipped once any point has been recorded, even one
            // from an earlier element. Otherwise the curve is sampled at 101 values of t, giving
            // 100 segments.
            if ((best.idPoint == -1 || listMode) && p_TestCourbeEntiere && E.Dessiner && E.DessinerCourbe) {
                t_vect2 prev{};
                for (int k = 0; k <= 100; ++k) {
                    const float t = k / 100.0f;
                    t_vect2 p;
                    if (E.CourbeAdim) {
                        // A dimensionless curve is plotted as x = t, y = Creux_a(t).
                        p = {t, c.Creux_a(t)};
                    } else {
                        const t_vect3 q = c.Point_a(t);
                        p = {q[0], q[1]};
                    }
                    const t_vect2 cp = toCanvas(p);
                    if (k > 0) segmentTest(prev, cp);
                    prev = cp;
                }
            }
        }
        // Point list: points, then segments.
        bool farList = false;
        if (E.ListePoints && E.ListePoints->Count() > 0 && cull && !E.UseCanvasCoordinates) {
            double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
            bool finite = true;
            for (std::int32_t j = 0; j < E.ListePoints->Count(); ++j) {
                const t_vect2 p = E.ListePoints->get_element(j);
                finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]);
                minX = std::min(minX, static_cast<double>(p[0]));
                maxX = std::max(maxX, static_cast<double>(p[0]));
                minY = std::min(minY, static_cast<double>(p[1]));
                maxY = std::max(maxY, static_cast<double>(p[1]));
            }
            // A non-finite point leaves the list unculled, since its bounds would be meaningless.
            farList = finite && beyond(E, minX, minY, maxX, maxY, std::max(r2, s2), 0.0);
        }
        if (E.ListePoints && !farList) {
            const t_liste_vect2& list = *E.ListePoints;
            const std::int32_t n = list.Count();
            // The mask applies only when it has exactly one flag per point.
            const bool masque = E.ListePointsADessiner && E.ListePointsADessiner->Count() == n;
            if (E.DessinerPointControle) {
                for (std::int32_t j = 0; j < n; ++j) {
                    if (E.EditerSeulementLimites && j > 0 && j < n - 1) continue;
                    if (masque && !E.ListePointsADessiner->GET_valeur(j)) continue;
                    pointTest(toCanvas(list.get_element(j)), j);
                }
            }
            if ((best.idPoint == -1 || listMode) && p_TestCourbeEntiere && E.Dessiner && E.RelierPoints) {
                for (std::int32_t j = 1; j < n; ++j)
                    segmentTest(toCanvas(list.get_element(j - 1)), toCanvas(list.get_element(j)));
            }
        }
        // The centre uses point id -1, so the reduction below treats it like a segment hit.
        if (E.DessinerCentre) pointTest(toCanvas(E.Centre), -1);
    }

    // Dimensions, only when no element was recorded.
    if (p_selection.Count() == 0) {
        for (std::int32_t k = 0; k < dimensions_.Count(); ++k) {
            const t_GraphicCotation& c = dimensions_.Ref(k);
            if (!c.selectionnable) continue;
            t_polygone_2d contour;
            // Drawing into an empty target only collects the dimension's outline polygon.
            DessinerCotation(*this, c, DrawTarget{}, width_, height_, framing_, &contour);
            if (contour.Count() < 3 || !contour.est_interieur(Q)) continue;
            best = t_selectionGraphicEditor{};
            best.idCotation = k;
            bestHasElement = false;
            if (listMode) p_selection.ajouter(best);
        }
    }

    if (!listMode) {
        // Single mode always returns exactly one record; it is a default one (idElement -1) when
        // nothing was hit.
        p_selection.ajouter(best);
        return;
    }
    // One record per element: its first record with a point, else its last.
    std::int32_t r = 0;
    // Each element's records are adjacent, because they are appended while that element is
    // processed. Example: ids (-1),(3),(-1) first lose the leading -1 and then the trailing one,
    // leaving (3).
    while (r + 1 < p_selection.Count()) {
        const t_selectionGraphicEditor a = p_selection.get_element(r);
        const t_selectionGraphicEditor b = p_selection.get_element(r + 1);
        if (a.idElement != b.idElement) {
            ++r;
        } else if (a.idPoint >= 0) {
            p_selection.supprimer(r + 1);
        } else {
            p_selection.supprimer(r);
            // Steps back so the record now at r is compared with the one before it.
            if (r > 0) --r;
        }
    }
}

// Without a preferred element this runs single mode. With one, it runs list mode and returns that
// element's record, or else the first record (the lowest element index).
t_selectionGraphicEditor GraphicEditorModel::PointEn(int p_X, int p_Y, int p_seuil, bool p_TestCourbeEntiere,
                                                     bool p_pointEstPrioritaireSurSegment,
                                                     int p_IdElemSelected) {
    t_selectionGraphicEditor R;
    t_liste_selectionGraphicEditor L;
    SelectionEn(p_X, p_Y, p_seuil, p_TestCourbeEntiere, p_pointEstPrioritaireSurSegment, L,
                p_IdElemSelected < 0);
    // Only list mode can return an empty list.
    if (L.Count() == 0) return R;
    R = L.get_element(0);
    if (p_IdElemSelected >= 0) {
        for (std::int32_t i = 0; i < L.Count(); ++i) {
            if (L.Ref(i).idElement == p_IdElemSelected) {
                R = L.get_element(i);
                break;
            }
        }
    }
    return R;
}

void GraphicEditorModel::GetTextLimits(const t_GraphicElement& e, TextRect& pv_Rect) {
    // The inverted start lets the first extend set every side of the rectangle.
    pv_Rect = {1000000, 1000000, -1000000, -1000000};
    t_vect2 anchor = e.PosTitre;
    if (!e.UseCanvasCoordinates) anchor = ReelToCanvas(Polaire ? PolaireToReel(anchor) : anchor);
    const auto extend = [&](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        // Values are clamped to ±1e9 so that lrint's result fits in an int.
        const int ix = static_cast<int>(std::lrint(std::clamp(x, -1e9, 1e9)));
        const int iy = static_cast<int>(std::lrint(std::clamp(y, -1e9, 1e9)));
        pv_Rect.Left = std::min(pv_Rect.Left, ix);
        pv_Rect.Right = std::max(pv_Rect.Right, ix);
        pv_Rect.Top = std::min(pv_Rect.Top, iy);
        pv_Rect.Bottom = std::max(pv_Rect.Bottom, iy);
    };
    // Without a title or a text engine, the rectangle shrinks to the anchor point.
    if (e.Titre.empty() || !TextEngineAvailable()) {
        extend(anchor[0], anchor[1]);
        return;
    }
    RasterFont font;
    // A real-size title is scaled by the X scale, so its pixel size follows the zoom.
    font.size = CappedFontSize(e.TailleTitreReel ? e.TailleTitre * framing_.echX : e.TailleTitre);
    font.style = e.FontStyleTitre;
    const QFontMetrics fm(MakeQFont(font));
    const int lh = fm.height();
    const QStringList lines = TitleLines(e.Titre);
    const int n = static_cast<int>(lines.size());
    for (int k = 0; k < n; ++k) {
        const int tw = fm.horizontalAdvance(lines[k]);
        double x = anchor[0] + e.DecTitreHoriz;
        if (e.CentrageTitreHoriz == CTH_Center) x -= std::lrint(tw / 2.0);
        if (e.CentrageTitreHoriz == CTH_Right) x -= tw;
        double y = anchor[1] + e.DecTitreVerti + k * lh;
        // Example: two lines of height 12, centred vertically, start 12 px above the anchor.
        if (e.CentrageTitreVerti == CTV_Center) y -= std::lrint(n * lh / 2.0);
        if (e.CentrageTitreVerti == CTV_Bottom) y -= n * lh;
        // Each line adds its top-left and bottom-right corners.
        extend(x, y);
        extend(x + tw, y + lh);
    }
}

}  // namespace tv
