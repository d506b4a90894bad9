// The vertical-evolution chart.

#include "picking/qt/vertical_evolution_chart.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

// TColor holds red in its low byte, so 0xFF0000 is pure blue and 0x800080 mixes red and blue
// equally.
constexpr TColor kBlack = 0x000000;
constexpr TColor kBlue = 0xFF0000;    // BGR
constexpr TColor kPurple = 0x800080;  // BGR

// R goes in bits 0–7, G in bits 8–15 and B in bits 16–23. Example: R=255, G=128, B=0 gives
// 0x0080FF.
TColor ToTColor(const t_coulRGB& c) {
    return static_cast<TColor>(c.R) | static_cast<TColor>(c.G) << 8 | static_cast<TColor>(c.B) << 16;
}

// The colour name is put into a style sheet so that each legend entry is drawn in its curve's
// colour.
QLabel* LegendLabel(const QString& text, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return label;
}

// The element holds a pointer to the curve, not a copy, so the curve must outlive the element
// list. The curves live in curves_ until the next draw or until the destructor. Each curve is
// drawn joined, is used for framing, is not editable, and has its line and points in one colour.
void AddCurve(tv::GraphicEditorModel& m, t_liste_vect2& curve, TColor colour) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = &curve;
    e.RelierPoints = true;
    e.UtilisePourCadrage = true;
    e.CouleurCourbe = colour;
    e.CouleurPoints = colour;
    e.Editer = false;
    m.ListeElements().ajouter(e);
}

}  // namespace

// Sets up the chart with grid, axes, axis values and frame, a margin of 10, axes scaled
// independently and ranges fitted to the data. The realign check and the tilt slider both call
// OnSettingsChanged, when it is set, so the owner can redraw.
TVerticalEvolutionChart::TVerticalEvolutionChart(QWidget* p_parent) : QWidget(p_parent) {
    setObjectName(QStringLiteral("VerticalEvolutionChart"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    GraphicEditor32VerticalEvolution = new TGraphicEditor32(this);
    GraphicEditor32VerticalEvolution->setObjectName(QStringLiteral("GraphicEditor32VerticalEvolution"));
    tv::GraphicEditorModel& m = GraphicEditor32VerticalEvolution->Model();
    m.SetDessinerLaGrille(true);
    m.SetDessinerLesAxes(true);
    m.SetDessinerLesAbscisses(true);
    m.SetDessinerLesOrdonnees(true);
    m.SetDessinerUnCadre(true);
    m.SetOrthonorme(false);
    m.SetMarge(10);
    m.SetFixedRanges(false);
    // Room for the grid, the axes' values and the three curves: the tool
    // window is never smaller, whatever size it was stored with.
    GraphicEditor32VerticalEvolution->setMinimumSize(260, 200);
    layout->addWidget(GraphicEditor32VerticalEvolution, 1);

    auto* legend = new QHBoxLayout;
    legend->addWidget(LegendLabel(QStringLiteral("Tilt"), "black", this));
    legend->addWidget(LegendLabel(QStringLiteral("Luff longitudinal"), "blue", this));
    legend->addWidget(LegendLabel(QStringLiteral("Luff lateral"), "purple", this));
    legend->addStretch(1);
    layout->addLayout(legend);

    auto* controls = new QHBoxLayout;
    TBXItemRealignLuffCurves = new QAction(QStringLiteral("Realign luff curves"), this);
    TBXItemRealignLuffCurves->setCheckable(true);
    // Empty curves exist from the start, so Curves() can be read before the first draw.
    curves_ = std::make_unique<tv::VerticalEvolutionCurves>();
    auto* realign = new QToolButton(this);
    realign->setDefaultAction(TBXItemRealignLuffCurves);
    controls->addWidget(realign);
    TrackBarScaleTilt = new QSlider(Qt::Horizontal, this);
    TrackBarScaleTilt->setObjectName(QStringLiteral("TrackBarScaleTilt"));
    // The slider's position, from -10 to 10, is turned into the tilt curve's scale by
    // TiltScaleFactor when drawing.
    TrackBarScaleTilt->setRange(-10, 10);
    TrackBarScaleTilt->setValue(0);
    TrackBarScaleTilt->setToolTip(QStringLiteral("Tilt curve scale"));
    controls->addWidget(TrackBarScaleTilt, 1);
    layout->addLayout(controls);

    QObject::connect(TBXItemRealignLuffCurves, &QAction::toggled, this, [this] {
        if (OnSettingsChanged) OnSettingsChanged();
    });
    QObject::connect(TrackBarScaleTilt, &QSlider::valueChanged, this, [this] {
        if (OnSettingsChanged) OnSettingsChanged();
    });
}

// The elements point into curves_, so they are removed before curves_ is destroyed with the other
// members.
TVerticalEvolutionChart::~TVerticalEvolutionChart() {
    GraphicEditor32VerticalEvolution->Model().ListeElements().vider();
}

void TVerticalEvolutionChart::DrawVerticalEvolution(const Inputs& p_inputs) {
    tv::GraphicEditorModel& m = GraphicEditor32VerticalEvolution->Model();
    // The old elements go first because they point into the curves that are about to be replaced.
    m.ListeElements().vider();
    if (!p_inputs.shown) return;
    const float factor = tv::TiltScaleFactor(TrackBarScaleTilt->value());
    // Outside the 3D mode, or without profiles or settings, curves_ stays empty, so Curves() holds
    // nothing after such a draw.
    curves_ = std::make_unique<tv::VerticalEvolutionCurves>();
    if (p_inputs.mode3d && p_inputs.profiles != nullptr && p_inputs.settings != nullptr) {
        curves_ = std::make_unique<tv::VerticalEvolutionCurves>(tv::BuildVerticalEvolution(
            *p_inputs.profiles, *p_inputs.settings, factor, TBXItemRealignLuffCurves->isChecked()));
        tv::VerticalEvolutionCurves& c = *curves_;
        // The origin is always in the frame.
        t_GraphicElement origin = GraphicElementParDefaut;
        origin.DessinerCentre = true;
        origin.Centre = {0.0f, 0.0f};
        origin.TaillePoint = 0.1f;
        origin.UtilisePourCadrage = true;
        origin.Editer = false;
        m.ListeElements().ajouter(origin);
        AddCurve(m, c.tilt, kBlack);
        // Labels on the right are aligned left and moved 7 px right; otherwise they are aligned
        // right and moved 7 px left. Either way they sit beside the curve.
        const bool right = tv::TiltLabelsOnTheRight(c.tilt);
        for (std::size_t i = 0; i < c.tiltPoints.size(); ++i) {
            const tv::TiltPoint& t = c.tiltPoints[i];
            t_GraphicElement label = GraphicElementParDefaut;
            label.Editer = false;
            label.UtilisePourCadrage = false;
            label.DessinerTitre = true;
            label.Titre = tv::TiltLabel(t);
            // Label i is placed at point i of the tilt curve, so tiltPoints and tilt are read in
            // the same order. Labels are left out of the framing.
            label.PosTitre = c.tilt[static_cast<std::int32_t>(i)];
            label.CentrageTitreVerti = CTV_Top;
            label.CentrageTitreHoriz = right ? CTH_Left : CTH_Right;
            label.DecTitreHoriz = right ? 7 : -7;
            label.TitreCouleurCourbe = false;
            // A stripe whose automatic tilt failed gets the profiles' error colour; the others get
            // the named-profile colour.
            label.CouleurTitre =
                ToTColor(t.autoTiltError ? p_inputs.profiles->f_couleurProfileNonSelectionneAvecErreurAutoTilt
                                         : p_inputs.profiles->f_couleurProfileNonSelectionneAvecNom);
            m.ListeElements().ajouter(label);
        }
        AddCurve(m, c.luffLong, kBlue);
        AddCurve(m, c.luffLat, kPurple);
    }
    // Retracer recomputes the drawing from the model, and update schedules the widget's repaint.
    m.Retracer(true);
    GraphicEditor32VerticalEvolution->update();
}
