#pragma once
// The picture view control's model (TGraphicEditor32 without its window):
// the element and dimension lists, the frame that maps the real-valued world
// (x right, y up) to canvas pixels (x right, y down, origin top-left), the
// conversions between world, canvas and polar coordinates, zoom and pan, and
// the rendering of the scene into its own Bitmap32. Headless: the widget in
// view/qt/ shows the picture and turns mouse and wheel into calls here.
//
// The frame is a cache: every conversion brings it up to date first. The
// picture is one too: Retracer, a resize, a zoom or a pan only mark it out of
// date (the frame of Retracer, a resize and a zoom is computed at once); the
// render happens once, when the widget paints (RenderIfPending) or the
// picture is read (Bitmap).

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/value_types.h"
#include "platform/bitmap32.h"
#include "view/graphic_element.h"
#include "view/view_picture.h"

namespace tv {

class CanvasTarget;
class RasterTarget;

// A bounding frame with its empty flag (content bounds of the elements).
struct ContentBounds {
    float minX = 1e8f;
    float minY = 1e8f;
    float maxX = -1e8f;
    float maxY = -1e8f;
    bool empty = true;
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

class GraphicEditorModel {
public:
    GraphicEditorModel();
    GraphicEditorModel(const GraphicEditorModel&) = delete;
    GraphicEditorModel& operator=(const GraphicEditorModel&) = delete;
    ~GraphicEditorModel();

    // Size of the control and its picture.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resize: the frame is recomputed for the new size and the picture
    // marked out of date (it takes the size when rendered), then OnResize
    // is called.
    void RedimensionnerVue(int p_width, int p_height);

    t_liste_GraphicElement& ListeElements() { return elements_; }
    const t_liste_GraphicElement& ListeElements() const { return elements_; }
    t_liste_GraphicCotation& ListeCotations() { return dimensions_; }
    const t_liste_GraphicCotation& ListeCotations() const { return dimensions_; }
    const t_cadrage& Cadrage() const { return framing_; }

    // The rendered picture, rendered first when it is out of date.
    const Bitmap32& Bitmap();
    // True when the picture is out of date: a render was asked and not done.
    bool RenderPending() const { return render_pending_; }
    // Renders when a render is pending (the widget calls it on paint).
    void RenderIfPending();
    // How many renders into the picture happened (for tests and benchmarks).
    long RenderCount() const { return render_count_; }

    // Called when the picture should be shown again (the widget repaints).
    std::function<void()> OnRepaintRequest;
    // Called after a resize, once the frame has the new size.
    std::function<void()> OnResize;

    // Published properties: the first group sets the frame stale, the
    // second only asks for a repaint; neither renders.
    bool RepereRelatif() const { return frame_relative_; }
    void SetRepereRelatif(bool v);
    bool AbsoluEnRelatif() const { return absolute_to_relative_; }
    void SetAbsoluEnRelatif(bool v);
    bool InverseXEnRelatif() const { return inverse_x_relative_; }
    void SetInverseXEnRelatif(bool v);
    bool DessinerLaGrille() const { return draw_grid_; }
    void SetDessinerLaGrille(bool v);
    bool DessinerLesAxes() const { return draw_axes_; }
    void SetDessinerLesAxes(bool v);
    bool DessinerLesAbscisses() const { return draw_abscissas_; }
    void SetDessinerLesAbscisses(bool v);
    bool DessinerLesOrdonnees() const { return draw_ordinates_; }
    void SetDessinerLesOrdonnees(bool v);
    bool DessinerUnCadre() const { return draw_frame_; }
    void SetDessinerUnCadre(bool v);
    int Marge() const { return margin_; }
    void SetMarge(int v);
    bool FixedRanges() const { return fixed_ranges_; }
    void SetFixedRanges(bool v);
    bool CadrageHistorique() const { return framing_history_; }
    void SetCadrageHistorique(bool v);
    bool Orthonorme() const { return orthonorme_; }
    void SetOrthonorme(bool v);
    Color32 CouleurFond() const { return background_colour_; }
    void SetCouleurFond(Color32 v);

    // Public properties: plain values without side effects.
    t_vect2 minXminY{-1.0f, -1.0f};
    t_vect2 maxXmaxY{1.0f, 1.0f};
    t_vect2 ScaleMin{-1.0f, -1.0f};
    t_vect2 ScaleMax{-1.0f, -1.0f};
    bool Polaire = false;
    bool AxeOriginePolaireVert = false;
    bool SensPolaireInverse = false;
    float SeuilZoomFactor = 3.0f;
    float SeuilZoomFactor2 = 6.0f;
    float SeuilZoomFactor3 = 12.0f;
    bool UseBitmapFond = false;
    float BitmapFond_decX = 0.0f;
    float BitmapFond_decY = 0.0f;
    float BitmapFond_scaleX = 1.0f;
    float BitmapFond_scaleY = 1.0f;
    float BitmapFond_angleDeg = 0.0f;
    bool UseLogoFond = false;
    int TypeTraitGrille = 0;
    bool QuickDraw = false;
    float OrientationSceneRad = 0.0f;
    std::string UnitAbscisses;
    std::string UnitOrdonnees;
    // The control's own colour (fills a canvas target before a pass).
    Color32 Color = 0xFFF0F0F0u;

    // Background pictures and logo, shared with their owner and prepared
    // once when set.
    void SetBitmapFond(std::shared_ptr<const Bitmap32> p);
    void SetBitmapFondHD(std::shared_ptr<const Bitmap32> p);
    void SetBitmapFondHD2(std::shared_ptr<const Bitmap32> p);
    void SetBitmapFondHD3(std::shared_ptr<const Bitmap32> p);
    void SetLogoFond(std::shared_ptr<const Bitmap32> p);
    const ViewPicture& BitmapFond() const { return background_[0]; }
    const ViewPicture& BitmapFondHD() const { return background_[1]; }
    const ViewPicture& BitmapFondHD2() const { return background_[2]; }
    const ViewPicture& BitmapFondHD3() const { return background_[3]; }
    const ViewPicture& LogoFond() const { return logo_; }

    // Frame and conversions.
    void CalculerCadre(int p_width, int p_height, t_cadrage& p_cadrage) const;
    t_vect2 ReelToCanvas(const t_vect2& p_point);
    t_vect2 CanvasToReel(const t_vect2& p_point);
    float DistReelToCanvas(float p_dist);
    float DistCanvasToReel(float p_dist);
    t_vect2 PolaireToReel(const t_vect2& p_point) const;
    t_vect2 ReelToPolaire(const t_vect2& p_point) const;
    t_vect2 ReelToCanvasCadrage(const t_vect2& p_point, int p_width, int p_height,
                                t_cadrage& p_cadrage) const;
    t_vect2 CanvasToReelCadrage(const t_vect2& p_point, int p_width, int p_height,
                                t_cadrage& p_cadrage) const;
    float DistReelToCanvasCadrage(int p_width, int p_height, float p_dist, t_cadrage& p_cadrage) const;
    float DistCanvasToReelCadrage(int p_width, int p_height, float p_dist, t_cadrage& p_cadrage) const;
    // World distance between the canvas points (0, 0) and (3, 3).
    float Epsilon();

    void Retracer(bool p_updateCadrage);
    void invalider();
    void ResetCadrageHistorique();

    // Content bounds of the elements for framing: geometry and/or titles,
    // optionally starting from a frame less its margin; titles are measured
    // in pixels with the frame p_measure on a canvas of the given size.
    ContentBounds CalculerCadreElements(bool p_geometry, bool p_titles, const t_cadrage* p_start,
                                        const t_cadrage* p_measure, int p_width, int p_height) const;
    ContentBounds CalculerCadreElementsPolaire() const;

    // Zoom about a canvas point and pan by a pixel displacement.
    void ZoomIn(int p_X, int p_Y, bool p_ZoomLimits, float p_FactZoomMax);
    void ZoomOut(int p_X, int p_Y, bool p_ZoomLimits, float p_FactZoomMax);
    void DeplacerVue(int p_X, int p_Y);
    void Recadrer();
    bool IsReCadre() const { return is_recadre_; }

    // Hit testing at a canvas point with a pick radius in pixels: either the
    // single best candidate or one record per element hit (list mode).
    void SelectionEn(int p_X, int p_Y, int p_seuil, bool p_TestCourbeEntiere,
                     bool p_pointEstPrioritaireSurSegment, t_liste_selectionGraphicEditor& p_selection,
                     bool p_selectionUnique);
    // One result; with p_IdElemSelected >= 0 that element's candidate is
    // preferred. Nothing hit gives (-1, -1, default element, none, -1).
    t_selectionGraphicEditor PointEn(int p_X, int p_Y, int p_seuil, bool p_TestCourbeEntiere,
                                     bool p_pointEstPrioritaireSurSegment, int p_IdElemSelected);

    // Canvas rectangle covered by an element's title lines (the anchor point
    // when it has no title), with the control's own size and frame.
    struct TextRect {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
    };
    void GetTextLimits(const t_GraphicElement& p_graphicElement, TextRect& pv_Rect);

    // Renders the whole scene on one target of the given size with the
    // frame (completed when stale).
    void DessinerSurCanvasOuBitmap32(CanvasTarget* p_canvas, RasterTarget* p_bitmap, int p_width,
                                     int p_height, t_cadrage& pv_cadrage) const;
    // Clears the control's picture with CouleurFond and draws the scene in it.
    void DessinerDansBitmap();
    // Draws the scene at the given size, with a fresh frame, into an SVG
    // file (the metafile target: a vector canvas whose font is size 8 at the
    // given pixels per inch). The file is replaced atomically; a failure to
    // write raises the platform's file error.
    void DessinerGraphicEditorDansMetaFile(const std::filesystem::path& p_file, int p_PixelPerInch,
                                           int p_width, int p_height) const;

private:
    void Zoomer(bool p_in, int p_X, int p_Y, bool p_ZoomLimits, float p_FactZoomMax);
    void CalculerPlagesAbsolues(t_cadrage& c, bool p_secondPass, int p_width, int p_height) const;
    void CalculerCadreRelatif(t_cadrage& c) const;
    void CalculerEchelles(int p_width, int p_height, t_cadrage& c) const;
    void RemembereFrame(float& minX, float& minY, float& maxX, float& maxY) const;
    void EnsureFraming();
    void RequestRepaint();
    bool CanvasHasRoom() const;
    // Marks the picture out of date and asks for a repaint.
    void RequestRender();
    void DrawBackground(RasterTarget& target, int p_width, int p_height, const t_cadrage& c) const;

    int width_ = 0;
    int height_ = 0;
    Bitmap32 bitmap_;
    t_liste_GraphicElement elements_;
    t_liste_GraphicCotation dimensions_;
    t_cadrage framing_;
    // The remembered frame grows while framing (hence mutable: framing is a
    // computation the const passes may trigger).
    mutable float history_minX_ = 1e10f;
    mutable float history_minY_ = 1e10f;
    mutable float history_maxX_ = -1e10f;
    mutable float history_maxY_ = -1e10f;
    bool framing_history_ = false;
    bool orthonorme_ = false;
    bool draw_grid_ = true;
    bool draw_axes_ = true;
    bool draw_ordinates_ = true;
    bool draw_abscissas_ = true;
    bool frame_relative_ = true;
    bool absolute_to_relative_ = true;
    bool inverse_x_relative_ = false;
    bool fixed_ranges_ = false;
    int margin_ = 10;
    Color32 background_colour_ = 0xFF555555u;
    bool draw_frame_ = true;
    ViewPicture background_[4];
    ViewPicture logo_;
    bool is_recadre_ = false;
    bool render_pending_ = false;
    long render_count_ = 0;
};

// The lines of a title, split at its line breaks (CR LF, LF or CR).
QStringList TitleLines(const std::string& p_title);

// Pixel size of title text: a font size in points, capped so that a huge
// world-sized title never asks the font engine for an absurd size.
int CappedFontSize(double p_size);

}  // namespace tv
