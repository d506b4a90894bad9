#pragma once
// The content of the "Vertical evolution" tool window: the chart of the
// stripes' tilt and of the luff's longitudinal and lateral position against
// height, its legend, the "Realign luff curves" check and the tilt scale.
// The curves come from the headless model (picking/vertical_evolution.h).

#include <QWidget>
#include <functional>
#include <memory>

#include "picking/vertical_evolution.h"

class QAction;
class QCheckBox;
class QSlider;
class TGraphicEditor32;
class t_TWPicking3DSettings;
class t_outilMesureList;

class TVerticalEvolutionChart : public QWidget {
public:
    explicit TVerticalEvolutionChart(QWidget* p_parent = nullptr);
    ~TVerticalEvolutionChart() override;

    struct Inputs {
        const t_outilMesureList* profiles = nullptr;  // the study's profiles; null: no study
        const t_TWPicking3DSettings* settings = nullptr;
        bool mode3d = false;  // the 3D profile mode
        bool shown = true;    // the tool window is visible
    };

    // Rebuilds the chart: empty unless shown and in the 3D profile mode.
    void DrawVerticalEvolution(const Inputs& p_inputs);

    // Called when the realign check or the scale changes; the window redraws
    // (while its interface is connected).
    std::function<void()> OnSettingsChanged;

    TGraphicEditor32* GraphicEditor32VerticalEvolution = nullptr;
    QAction* TBXItemRealignLuffCurves = nullptr;
    QSlider* TrackBarScaleTilt = nullptr;

    // The curves drawn last (the chart's elements point at them).
    const tv::VerticalEvolutionCurves& Curves() const { return *curves_; }

private:
    std::unique_ptr<tv::VerticalEvolutionCurves> curves_;
};
