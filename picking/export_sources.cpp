/*
 * Copies the sag results of a measurement, field for field and without any unit change, into the
 * plain SagMeasurements value that the JSON sail entry reads; the measurement object is only read.
 */
#include "picking/export_sources.h"

#include "picking/sags.h"

namespace tv {

// The ok flag is copied along with the values, whatever it holds. The head anchor sags are kept
// for both the straight-mast and the rotated-mast reference, each with a longitudinal and a
// lateral absolute value.
SagMeasurements SagMeasurementsForExport(const t_SagMeasurements& s) {
    SagMeasurements out;
    out.ok = s.f_AssociatedProfilMeasurements_ok;
    out.forestayLongCamber = s.f_AssociatedProfilMeasurements_ForestaySagLong_Camber;
    out.forestayLongDraft = s.f_AssociatedProfilMeasurements_ForestaySagLong_Draft;
    out.forestayLatCamber = s.f_AssociatedProfilMeasurements_ForestaySagLat_Camber;
    out.forestayLatDraft = s.f_AssociatedProfilMeasurements_ForestaySagLat_Draft;
    out.luffLongCamber = s.f_AssociatedProfilMeasurements_LuffSagLong_Camber;
    out.luffLongDraft = s.f_AssociatedProfilMeasurements_LuffSagLong_Draft;
    out.luffLatCamber = s.f_AssociatedProfilMeasurements_LuffSagLat_Camber;
    out.luffLatDraft = s.f_AssociatedProfilMeasurements_LuffSagLat_Draft;
    out.headPtLongRel = s.f_AssociatedProfilMeasurements_HeadPtSagLong_Rel;
    out.headPtLongAbs = s.f_AssociatedProfilMeasurements_HeadPtSagLong_Abs;
    out.headPtLatRel = s.f_AssociatedProfilMeasurements_HeadPtSagLat_Rel;
    out.headPtLatAbs = s.f_AssociatedProfilMeasurements_HeadPtSagLat_Abs;
    out.headAncLongAbsStraightMast = s.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refStraightMast;
    out.headAncLatAbsStraightMast = s.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast;
    out.headAncLongAbsRotatedMast = s.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refRotatedMast;
    out.headAncLatAbsRotatedMast = s.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast;
    return out;
}

}  // namespace tv
