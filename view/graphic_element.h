#pragma once
// The records the picture view draws and answers with: a graphic element
// (curve, spline, point list, picture, title or centre point with all its
// drawing switches), a dimension annotation, a hit-test result and the view
// frame; the two constant defaults callers start from; and the three lists.
//
// Lists own heap copies of their records. A record's object references
// (curve, spline, point lists, picture) belong to the caller and are shared
// by every copy; only supprimerEtDesallouer and viderEtDessalouer of the
// element list free the point lists (allocated with new), each list once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/value_types.h"
#include "platform/bitmap32.h"
#include "view/graphic_enums.h"
#include "view/raster_colour.h"

class t_courbe;
class t_Spline;
class t_liste_vect2;
class t_liste_vect3;
class t_liste_Boolean;

struct t_GraphicElement {
    bool DessinerDebut = true;
    bool DessinerFin = true;
    bool DessinerPointControleIntermediaire = true;
    bool DessinerCourbe = true;
    bool DessinerCourbeEdges = false;
    bool Dessiner = true;
    bool DessinerPointControle = true;
    bool DessinerTitre = false;
    bool Editer = true;
    bool EditerSeulementLimites = false;
    bool Valide = true;
    bool RelierPoints = true;
    bool Remplir = false;
    TColor CouleurCourbe = 0xFFFFFF;
    TColor CouleurPoints = 0x000000;
    TColor CouleurRemplissage = 0xFFFFFF;
    TColor CouleurElementsInternes = 0x808000;
    TColor CouleurDebut = 0xFF0000;
    TColor CouleurFin = 0x0000FF;
    std::int32_t TransparenceRemplissage = 255;
    std::int32_t TransparenceContour = 255;
    float TaillePoint = 2.0f;
    float TailleCourbe = 1.0f;
    TPenStyle PenStyleCourbe = psSolid;
    bool CourbeAntialiase = true;
    std::int32_t QuickDraw = -1;
    std::string Titre;
    t_vect2 PosTitre{0.0f, 0.0f};
    t_centrageTitreHoriz CentrageTitreHoriz = CTH_Left;
    t_centrageTitreVerti CentrageTitreVerti = CTV_Top;
    std::int32_t DecTitreHoriz = 0;
    std::int32_t DecTitreVerti = 0;
    bool TitreCouleurCourbe = true;
    TColor CouleurTitre = 0x000000;
    float TailleTitre = 8.0f;
    bool TailleTitreReel = false;
    TFontStyles FontStyleTitre = 0;
    float AngleTitreDeg = 0.0f;
    bool FillFondTitre = false;
    std::int32_t AntiAliasingLevel = 2;
    bool DessinerCentre = false;
    t_vect2 Centre{0.0f, 0.0f};
    t_FormePoint FormePoint = FP_Rond;
    bool CourbeAdim = true;
    bool UtilisePourCadrage = true;
    bool ForcerDessinVerticales = false;
    t_courbe* Courbe = nullptr;
    t_Spline* Spline = nullptr;
    t_liste_vect2* ListePoints = nullptr;
    t_liste_vect3* ListePoints3d = nullptr;
    std::int32_t Tag1 = -1;
    std::int32_t Tag2 = -1;
    bool UseCanvasCoordinates = false;
    bool TailleCourbeReel = false;
    const tv::Bitmap32* Bitmap32 = nullptr;
    float BitmapScaleX = 1.0f;
    float BitmapScaleY = 1.0f;
    float BitmapRotation = 0.0f;
    float BitmapPosX = 0.0f;
    float BitmapPosY = 0.0f;
    bool Bitmap32Puce = false;
    bool CentrePointCouleurCourbe = false;
    std::uint8_t TransparenceRemplissageCentrePoint = 100;
    bool Selected = false;
    bool SelectionnerEnPriorite = false;
    t_liste_Boolean* ListePointsADessiner = nullptr;
};

struct t_GraphicCotation {
    t_vect2 Point1{0.0f, 0.0f};
    t_vect2 Point2{1.0f, 0.0f};
    bool Automatique = true;
    bool AfficherUnite = true;
    float H1 = 1.0f;
    float H2 = 1.0f;
    bool HauteurEstRelativeDistance = false;
    t_typeAffichageCotation TypeAffichage = COTATION_PERPENDICULAIRE;
    t_typeCentrageTextCotation TypeCentrageTextCotation = COTATION_CENTREE;
    bool AffichierADroiteP1P2 = true;
    bool TexteToujoursHorizontal = false;
    bool TexteToujoursVertical = false;
    float TailleTrait = 1.0f;
    std::string Texte;
    std::string UniteStr = "m";
    TColor CouleurTrait = 0x000000;
    TColor CouleurTexte = 0x000000;
    std::int32_t TailleTexte = 10;
    std::string PoliceName = "Verdana";
    std::int32_t DistancePixelTextTrait = 5;
    float LongeurFleche = 0.1f;
    float OuvertureFleche = 20.0f;
    bool FlechePleine = true;
    bool selectionnable = false;
    std::int32_t Tag1 = -1;
    std::int32_t Tag2 = -1;
};

struct t_cadrage {
    float CadreMinX = 0.0f;
    float CadreMinY = 0.0f;
    float CadreMaxX = 0.0f;
    float CadreMaxY = 0.0f;
    float echX = 0.0f;
    float echY = 0.0f;
    float decX = 0.0f;
    float decY = 0.0f;
    bool cadreOk = false;
};

inline const t_GraphicElement GraphicElementParDefaut{};
inline const t_GraphicCotation GraphicCotationParDefaut{};

class t_liste_GraphicElement;

namespace tv {

// Identity of a list's current content: every removal moves it on, so a
// position taken before the list was emptied and refilled is recognised as
// stale.
struct ListGeneration {
    t_liste_GraphicElement* list = nullptr;
    std::uint64_t generation = 0;
};

// Write access to an element stored in a list, taken by a hit test: valid
// while the list holds the same content (no removal since, list alive).
class GraphicElementHandle {
public:
    GraphicElementHandle() = default;
    GraphicElementHandle(std::weak_ptr<ListGeneration> state, std::int32_t index, std::uint64_t generation)
        : state_(std::move(state)), index_(index), generation_(generation) {}
    // The stored element, or nullptr when there is none or the list changed.
    t_GraphicElement* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return index_ < 0; }

private:
    std::weak_ptr<ListGeneration> state_;
    std::int32_t index_ = -1;
    std::uint64_t generation_ = 0;
};

// A list owning heap copies of records: a get gives a copy; set_element out
// of range appends.
template <class Record>
class RecordList {
public:
    RecordList() = default;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    virtual ~RecordList() = default;

    std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
    Record get_element(std::int32_t p_indice) const { return *records_[Checked(p_indice)]; }
    void set_element(std::int32_t p_indice, const Record& Value) {
        if (p_indice >= 0 && p_indice < Count())
            *records_[static_cast<size_t>(p_indice)] = Value;
        else
            records_.push_back(std::make_unique<Record>(Value));
    }
    void supprimer(std::int32_t p_indice) {
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(Checked(p_indice)));
        Changed();
    }
    void vider() {
        while (!records_.empty()) records_.pop_back();
        Changed();
    }
    // The stored record, for the view's own passes (no copy).
    const Record& Ref(std::int32_t p_indice) const { return *records_[Checked(p_indice)]; }

protected:
    size_t Checked(std::int32_t p_indice) const {
        if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
        return static_cast<size_t>(p_indice);
    }
    void Append(const Record& r) { records_.push_back(std::make_unique<Record>(r)); }
    Record* Stored(std::int32_t p_indice) { return records_[static_cast<size_t>(p_indice)].get(); }
    virtual void Changed() {}

    std::vector<std::unique_ptr<Record>> records_;
};

}  // namespace tv

class t_liste_GraphicElement : public tv::RecordList<t_GraphicElement> {
public:
    t_liste_GraphicElement();
    ~t_liste_GraphicElement() override;

    void ajouter(const t_GraphicElement& p_GraphicElement) { Append(p_GraphicElement); }
    // Frees the element's point list (when set), then removes the element;
    // other elements of the list that shared that point list lose it (nil).
    void supprimerEtDesallouer(std::int32_t p_indice);
    // Frees every distinct point list once, then empties the list.
    void viderEtDessalouer();
    // A handle on the stored element for hit-test results.
    tv::GraphicElementHandle Handle(std::int32_t p_indice) const;
    t_GraphicElement* StoredAt(std::int32_t p_indice, std::uint64_t p_generation);

protected:
    void Changed() override { ++state_->generation; }

private:
    std::shared_ptr<tv::ListGeneration> state_;
};

class t_liste_GraphicCotation : public tv::RecordList<t_GraphicCotation> {
public:
    // True when a dimension between the points must not be added: it is
    // degenerate (both spans at most 1e-5) or an equal one exists (same
    // coordinates along the dominant direction, in either order, and the
    // same spans).
    bool CotationExisteDejaDansListeOuNonValide(const t_vect2& p_Point1, const t_vect2& p_Point2) const;
};

struct t_selectionGraphicEditor {
    std::int32_t idElement = -1;
    std::int32_t idPoint = -1;
    t_GraphicElement GraphicElement{};
    tv::GraphicElementHandle ptrGraphicElement;
    std::int32_t idCotation = -1;
};

class t_liste_selectionGraphicEditor : public tv::RecordList<t_selectionGraphicEditor> {
public:
    void ajouter(const t_selectionGraphicEditor& p_selection) { Append(p_selection); }
};
