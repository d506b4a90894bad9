// The main window's element list, rebuilt from the study.

#include "picking/display_elements.h"

#include "foundation/number_text.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/study_project.h"

namespace tv {

namespace {

// Wraps formater_reel so that only the value and the number of decimals vary.
std::string Fixed(double value, int decimals) {
    return formater_reel(value, decimals, true, 0, 0.0f, 0.0f, false, false);
}

// A profile list answers to the profile curve and point tags, a tool list to the reference and
// measure tags; Tag2 carries the index in the list.
bool IsSelected(bool p_isProfileList, std::int32_t p_index, std::int32_t p_tag1, std::int32_t p_tag2) {
    const bool tagged = p_isProfileList ? (p_tag1 == kTagProfileSpline || p_tag1 == kTagProfilePoints)
                                        : (p_tag1 == kTagToolReference || p_tag1 == kTagToolMeasure);
    return tagged && p_tag2 == p_index;
}

// A tool's picked points as the user edits them: yellow, the first one blue,
// tagged so that a click finds the tool, and framed with the picture.
t_GraphicElement PickedPointsElement(t_liste_vect2* p_points, float p_pointSize, std::int32_t p_tag1,
                                     std::int32_t p_index) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.Tag1 = p_tag1;
    e.Tag2 = p_index;
    e.ListePoints = p_points;
    e.TaillePoint = p_pointSize;
    e.CouleurPoints = kColorYellow;
    e.CouleurDebut = kColorBlue;
    e.CouleurFin = kColorYellow;
    e.UtilisePourCadrage = true;
    return e;
}

// A title beside its anchor: left-aligned and starting p_gap pixels to its
// right, or right-aligned and ending p_gap pixels to its left.
void PlaceTitleHoriz(t_GraphicElement& e, bool p_leftAligned, std::int32_t p_gap) {
    e.CentrageTitreHoriz = p_leftAligned ? CTH_Left : CTH_Right;
    e.DecTitreHoriz = p_leftAligned ? p_gap : -p_gap;
}

// A title above its anchor (bottom-aligned, p_gap pixels up) or below it.
void PlaceTitleVerti(t_GraphicElement& e, bool p_bottomAligned, std::int32_t p_gap) {
    e.CentrageTitreVerti = p_bottomAligned ? CTV_Bottom : CTV_Top;
    e.DecTitreVerti = p_bottomAligned ? -p_gap : p_gap;
}

void AddProfileElements(const t_outilMesureList& p_liste, t_outilMesure& p_outil, std::int32_t p_index,
                        t_liste_GraphicElement& pv_elements, float p_pointSize, bool p_selected,
                        bool p_mode3d, float p_twistRefDeg, std::int32_t p_indexTwistRef,
                        float p_stripeWidth) {
    // A profile with no picked point draws nothing, not even its label.
    if (p_outil.f_poly.Count() < 1) return;
    t_GraphicElement spline = GraphicElementParDefaut;
    spline.Tag1 = kTagProfileSpline;
    spline.Tag2 = p_index;
    // The curve draws the spline points, while the label position and the editable points come
    // from the picked points f_poly.
    spline.ListePoints = &p_outil.f_polySpline;
    spline.DessinerPointControle = false;
    spline.TailleCourbe = p_stripeWidth;
    spline.UtilisePourCadrage = true;
    spline.FillFondTitre = !p_liste.f_labelBackgroundTransparent;

    // Colour priority: a failed automatic tilt comes first, selected or not, then the selection,
    // then an unnamed stripe with a height; every other profile gets the named colour.
    if (p_outil.f_autoCalcTilt && p_outil.f_autoCalcTiltError) {
        spline.CouleurCourbe =
            TColorOf(p_selected ? p_liste.f_couleurProfileSelectionneAvecErreurAutoTilt
                                : p_liste.f_couleurProfileNonSelectionneAvecErreurAutoTilt);
    } else if (p_selected) {
        spline.CouleurCourbe = TColorOf(p_liste.f_couleurProfileSelectionneStd);
    } else if (p_outil.f_hauteur >= 0.0f && p_outil.f_NomOutil.empty()) {
        spline.CouleurCourbe = TColorOf(p_liste.f_couleurProfileNonSelectionneSansNom);
    } else {
        spline.CouleurCourbe = TColorOf(p_liste.f_couleurProfileNonSelectionneAvecNom);
    }

    const bool twistRef = p_index == p_indexTwistRef;
    spline.Titre = ProfileLabel(p_outil, p_index, p_mode3d, twistRef, p_twistRefDeg);
    spline.DessinerTitre = true;
    spline.TailleTitre = 12.0f;
    spline.TitreCouleurCourbe = true;
    // The twist reference's title is drawn red instead of in the curve's colour.
    if (twistRef) {
        spline.CouleurTitre = kColorRed;
        spline.TitreCouleurCourbe = false;
    }
    spline.PosTitre = p_outil.f_poly[0];
    // With two points or more the title is centred vertically and kept away from the second point.
    // When the profile runs to the right, the title is right-aligned, ending 5 pixels left of the
    // first point.
    if (p_outil.f_poly.Count() >= 2) {
        spline.CentrageTitreVerti = CTV_Center;
        // On the side away from the profile.
        PlaceTitleHoriz(spline, !(p_outil.f_poly[0][0] < p_outil.f_poly[1][0]), 5);
    }
    pv_elements.ajouter(spline);

    t_GraphicElement points = PickedPointsElement(&p_outil.f_poly, p_pointSize, kTagProfilePoints, p_index);
    // The picked points are shown as separate dots, not joined.
    points.RelierPoints = false;
    pv_elements.ajouter(points);
}

void AddMeasurerElements(const t_outilMesureList& p_liste, t_outilMesure& p_outil, std::int32_t p_index,
                         t_liste_GraphicElement& pv_elements, float p_pointSize, float p_stripeWidth) {
    // Only measurer tools draw here; any other type adds nothing.
    if (p_outil.f_typeOutil != t_outilMesure::type_mesureur) return;
    const TColor colour = TColorOf(p_liste.f_couleurOutilMesure);
    // Template for the dimension lines and texts: not editable, not used for framing, drawn
    // without end or control points.
    t_GraphicElement dimension = GraphicElementParDefaut;
    dimension.DessinerDebut = false;
    dimension.DessinerFin = false;
    dimension.DessinerPointControle = false;
    dimension.UtilisePourCadrage = false;
    dimension.Editer = false;
    dimension.CouleurCourbe = colour;
    dimension.TailleCourbe = p_stripeWidth;
    dimension.FillFondTitre = !p_liste.f_labelBackgroundTransparent;
    for (t_polygone_2d& line : p_outil.f_ListPolyCotes) {
        t_GraphicElement e = dimension;
        e.ListePoints = &line;
        pv_elements.ajouter(e);
    }

    t_GraphicElement text = dimension;
    text.DessinerTitre = true;
    text.CouleurTitre = colour;
    text.TitreCouleurCourbe = false;
    text.TailleTitre = 11.0f;
    text.ListePoints = nullptr;
    const std::size_t texts = p_outil.f_listText.size();
    // Texts pair with positions by index, and texts past the last position are dropped. A missing
    // direction falls back to the position itself.
    for (std::size_t i = 0; i < texts; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        if (k >= p_outil.f_listPosText.Count()) break;
        t_GraphicElement e = text;
        e.Titre = p_outil.f_listText[i];
        const t_vect2 pos = p_outil.f_listPosText[k];
        const t_vect2 dir = k < p_outil.f_listDirText.Count() ? p_outil.f_listDirText[k] : pos;
        e.PosTitre = pos;
        // Each text goes on the side of its position away from its direction point. With pos.x
        // greater than dir.x it is left-aligned 3 pixels right; with pos.y greater it sits 1 pixel
        // above. Equal coordinates, as with the fallback, put it left and below.
        PlaceTitleHoriz(e, pos[0] > dir[0], 3);
        PlaceTitleVerti(e, pos[1] > dir[1], 1);
        pv_elements.ajouter(e);
    }

    t_GraphicElement reference =
        PickedPointsElement(&p_outil.f_PolyRef, p_pointSize, kTagToolReference, p_index);
    reference.TailleCourbe = p_stripeWidth;
    reference.FillFondTitre = !p_liste.f_labelBackgroundTransparent;
    reference.RelierPoints = true;
    reference.CouleurCourbe = kColorBlue;
    // The reference is titled with the tool's name only once it has points and a non-zero length,
    // so a fresh tool shows no label.
    if (p_outil.f_PolyRef.Count() > 0 && p_outil.f_PolyRef.longueur_dev() > 0.0f) {
        reference.Titre = p_outil.GetNomOutil(false, p_index);
        reference.TitreCouleurCourbe = false;
        reference.CouleurTitre = kColorBlue;
        reference.PosTitre = p_outil.f_PolyRef[0];
        PlaceTitleHoriz(reference, true, 3);
        PlaceTitleVerti(reference, true, 1);
        reference.DessinerTitre = true;
        reference.TailleTitre = 12.0f;
    }
    pv_elements.ajouter(reference);

    // The measure line copies the reference's settings, then takes its own tag, points and red
    // colour with no title; its Tag2 still gives the same tool index.
    t_GraphicElement measure = reference;
    measure.Tag1 = kTagToolMeasure;
    measure.ListePoints = &p_outil.f_PolyMesure;
    measure.CouleurCourbe = kColorRed;
    measure.DessinerTitre = false;
    pv_elements.ajouter(measure);
}

}  // namespace

void ShowBackgroundPicture(GraphicEditorModel& pv_view, const std::shared_ptr<const Bitmap32>& p_picture) {
    // Skipped when the same bitmap is already shown, so the view is not set again; a null picture
    // always goes on to SetBitmapFond.
    if (p_picture && pv_view.BitmapFond().Holds(p_picture.get())) return;
    pv_view.SetBitmapFond(p_picture);
}

void ShowLogoPicture(GraphicEditorModel& pv_view, const std::shared_ptr<const Bitmap32>& p_picture) {
    if (p_picture && pv_view.LogoFond().Holds(p_picture.get())) return;
    pv_view.SetLogoFond(p_picture);
}

TColor TColorOf(const t_coulRGB& p_colour) {
    // Red goes in the low byte, then green, then blue: R 255, G 128, B 0 gives 0x0080FF.
    return static_cast<TColor>(p_colour.R) | (static_cast<TColor>(p_colour.G) << 8) |
           (static_cast<TColor>(p_colour.B) << 16);
}

std::string ProfileLabel(const t_outilMesure& p_outil, std::int32_t p_index, bool p_mode3d, bool p_isTwistRef,
                         float p_twistRefDeg) {
    std::string label;
    // An unnamed stripe is labelled by its height: 0.25 gives "H=" then 25 with two decimals and
    // "%".
    if (p_outil.f_hauteur >= 0.0f && p_outil.f_NomOutil.empty()) {
        label = "H=" + Fixed(static_cast<double>(p_outil.f_hauteur) * 100.0, 2) + "%";
    } else {
        label = p_outil.GetNomOutil(true, p_index);
    }
    // The automatic-tilt marker applies only to profiles in the 3D mode, and flags a failed tilt.
    if (p_outil.f_typeOutil == t_outilMesure::type_profil && p_outil.f_autoCalcTilt && p_mode3d) {
        label += p_outil.f_autoCalcTiltError ? "(a-ERROR)" : "(a)";
    }
    if (p_isTwistRef) {
        // The twist reference text starts a new line only when a label comes before it.
        if (!label.empty()) label += "\r\n";
        label += "Tw. Ref. " + Fixed(p_twistRefDeg, 1) + "\xC2\xB0";
    }
    return label;
}

void AddToolGraphicElements(const t_outilMesureList& p_liste, t_outilMesure& p_outil, std::int32_t p_index,
                            t_liste_GraphicElement& pv_elements, float p_pointSize, bool p_selected,
                            bool p_mode3d, float p_twistRefDeg, std::int32_t p_indexTwistRef,
                            bool p_isProfileList, float p_stripeWidth) {
    // Only the list kind picks the drawing; the profile-only arguments are not passed on for
    // tools.
    if (p_isProfileList) {
        AddProfileElements(p_liste, p_outil, p_index, pv_elements, p_pointSize, p_selected, p_mode3d,
                           p_twistRefDeg, p_indexTwistRef, p_stripeWidth);
    } else {
        AddMeasurerElements(p_liste, p_outil, p_index, pv_elements, p_pointSize, p_stripeWidth);
    }
}

void AddToolListGraphicElements(const t_outilMesureList& p_liste, t_liste_GraphicElement& pv_elements,
                                float p_pointSize, std::int32_t p_selectionTag1, std::int32_t p_selectionTag2,
                                bool p_mode3d, float p_twistRefDeg, std::int32_t p_indexTwistRef,
                                bool p_isProfileList, float p_stripeWidth) {
    // The selected tool is skipped in the loop and added after all the others, so its elements
    // come last in the list.
    std::int32_t selected = -1;
    for (std::int32_t i = 0; i < p_liste.Count(); ++i) {
        if (IsSelected(p_isProfileList, i, p_selectionTag1, p_selectionTag2)) {
            selected = i;
            continue;
        }
        AddToolGraphicElements(p_liste, *p_liste[i], i, pv_elements, p_pointSize, false, p_mode3d,
                               p_twistRefDeg, p_indexTwistRef, p_isProfileList, p_stripeWidth);
    }
    if (selected >= 0) {
        AddToolGraphicElements(p_liste, *p_liste[selected], selected, pv_elements, p_pointSize, true,
                               p_mode3d, p_twistRefDeg, p_indexTwistRef, p_isProfileList, p_stripeWidth);
    }
}

void BuildDisplayElements(const DisplayInputs& p_inputs, DisplayOutlines& pv_outlines,
                          t_liste_GraphicElement& pv_elements) {
    // Elements hold pointers into pv_outlines (frame, marks, positioning points) and into the
    // study's tools and layers. Those must outlive pv_elements and must not be rebuilt while it is
    // in use.
    pv_elements.vider();
    const auto w = static_cast<float>(p_inputs.pictureWidth);
    const auto h = static_cast<float>(p_inputs.pictureHeight);
    pv_outlines.frame.vider();
    // A closed rectangle from (0,0) to (w,h): the fifth point repeats the first.
    pv_outlines.frame.Ajouter({0.0f, 0.0f});
    pv_outlines.frame.Ajouter({w, 0.0f});
    pv_outlines.frame.Ajouter({w, h});
    pv_outlines.frame.Ajouter({0.0f, h});
    pv_outlines.frame.Ajouter({0.0f, 0.0f});
    t_GraphicElement frame = GraphicElementParDefaut;
    frame.ListePoints = &pv_outlines.frame;
    frame.DessinerPointControle = false;
    // The frame is added even without a study.
    pv_elements.ajouter(frame);

    t_TWVProject* study = p_inputs.study;
    if (study == nullptr) return;

    for (std::int32_t i = 0; i < study->f_LayerBitmapList.Count(); ++i) {
        const t_LayerBitmap* layer = study->f_LayerBitmapList.get_LayerBitmap(i);
        t_GraphicElement e = GraphicElementParDefaut;
        // Tagged so that a right click on a layer reaches BuildContextMenu's layer branch with the
        // layer's index.
        e.Tag1 = kTagLayer;
        e.Tag2 = i;
        e.Bitmap32 = layer->f_Bitmap32.get();
        e.BitmapRotation = layer->f_angle;
        e.BitmapScaleX = layer->f_scaleX;
        e.BitmapScaleY = layer->f_scaleY;
        e.BitmapPosX = layer->f_translation[0];
        e.BitmapPosY = layer->f_translation[1];
        e.Editer = true;
        pv_elements.ajouter(e);
    }

    pv_outlines.calibrationMarks.vider();
    // Marks are drawn only in the 3D mode, when enabled and when the camera index lies within the
    // settings' cameras; otherwise the marks outline stays empty.
    if (p_inputs.mode3d && p_inputs.settings != nullptr && p_inputs.showCalibrationMarks &&
        p_inputs.idCam >= 0 && p_inputs.idCam < p_inputs.settings->CamCount()) {
        const t_TWPicking3DSettingsCam& cam = p_inputs.settings->GetCamSettings(p_inputs.idCam);
        const auto hc = static_cast<float>(cam.f_ImageHeight);
        // Calibration rows count from the top and picture y from the bottom: with an image 1080
        // high, row 80 becomes y 1000.
        pv_outlines.calibrationMarks.Ajouter({cam.f_RefPtA_Image[0], hc - cam.f_RefPtA_Image[1]});
        pv_outlines.calibrationMarks.Ajouter({cam.f_RefPtB_Image[0], hc - cam.f_RefPtB_Image[1]});
        t_GraphicElement mark = GraphicElementParDefaut;
        mark.ListePoints = &pv_outlines.calibrationMarks;
        mark.Editer = false;
        mark.UtilisePourCadrage = false;
        mark.RelierPoints = true;
        mark.CouleurPoints = kColorRed;
        mark.CouleurDebut = kColorRed;
        mark.CouleurFin = kColorRed;
        // A wide faint purple stroke under a thin yellow one.
        const auto addStroke = [&](float p_pointSize, float p_width, std::int32_t p_opacity,
                                   TColor p_colour) {
            t_GraphicElement e = mark;
            e.TaillePoint = p_pointSize;
            e.TailleCourbe = p_width;
            e.TransparenceContour = p_opacity;
            e.CouleurCourbe = p_colour;
            pv_elements.ajouter(e);
        };
        // The wide stroke is added before the thin one, so the yellow stroke comes later in the
        // list; opacity 80 against 255.
        addStroke(5.0f, 3.0f, 80, kColorPurple);
        addStroke(2.0f, 1.0f, 255, kColorYellow);
    }

    AddToolListGraphicElements(study->f_liste_profil, pv_elements, p_inputs.pointSize, p_inputs.selectionTag1,
                               p_inputs.selectionTag2, p_inputs.mode3d, study->f_twistRefDeg,
                               study->f_indexProfileTwistRef, true, p_inputs.stripeWidth);
    // Tools never carry the twist reference: angle 0 and index -1.
    AddToolListGraphicElements(study->f_liste_outils, pv_elements, p_inputs.pointSize, p_inputs.selectionTag1,
                               p_inputs.selectionTag2, p_inputs.mode3d, 0.0f, -1, false,
                               p_inputs.stripeWidth);

    if (p_inputs.positioningPoints != nullptr) {
        t_GraphicElement e = GraphicElementParDefaut;
        // The points are taken into pv_outlines, so the element points at storage the outlines
        // own.
        pv_outlines.positioningPoints.transfererFrom(*p_inputs.positioningPoints);
        e.ListePoints = &pv_outlines.positioningPoints;
        e.RelierPoints = false;
        e.Editer = false;
        e.CouleurDebut = kColorRed;
        e.CouleurFin = kColorRed;
        e.CouleurPoints = kColorRed;
        pv_elements.ajouter(e);
    }
}

}  // namespace tv
