#pragma once
// What the exports read of the main window's state, made plain values: the
// sags as the JSON sail entry takes them.

#include "picking/situation_export_entry.h"

struct t_SagMeasurements;

namespace tv {

// The sag results of the last measurement, field for field (fractions and
// metres; the sail entry converts to percent and millimetres).
SagMeasurements SagMeasurementsForExport(const t_SagMeasurements& p_sags);

}  // namespace tv
