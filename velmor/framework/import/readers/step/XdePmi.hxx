// Saved views and graphical PMI of an XDE document (STEP AP242).
#ifndef VELMOR_IMPORT_XDEPMI_HXX
#define VELMOR_IMPORT_XDEPMI_HXX

#include "StepFacts.hxx"

#include <velmor/ModelData_PMITable.hxx>

#include <Bnd_Box.hxx>
#include <TDocStd_Document.hxx>
#include <gp_Trsf.hxx>

#include <functional>
#include <string>
#include <vector>

namespace velmor::internal {

/// Annotation geometry farther than this many times the model's size from
/// the model is left out.
constexpr double theFarAwayFactor = 100.0;

/// Where the annotations and camera of the view of a number lie: one
/// transformation per placement of the product they belong to (see
/// StepViewPlacement.hxx), at least one.
using ViewPlacements = std::function<std::vector<gp_Trsf>(std::size_t view)>;

/// The document's saved views as one PMI table, or a null table when it has
/// none. Each view keeps its name and camera (projection point, view and up
/// directions, perspective or parallel, view window) and gets one graphical
/// element per dimension, tolerance, datum or graphical annotation it shows
/// that has a drawable presentation (its curves and polylines, tessellated
/// text outlines and the boundaries of filled areas, as polylines) in the
/// colour facts.annotationColours gives its name (black where it has
/// none): first those OCCT's translation linked to the view, then those the
/// view's draughting model (facts.viewModels) lists that it left without
/// presentation, read from the STEP model. Camera and annotations follow
/// each placement of the product they belong to. Unusable items are skipped
/// with a line in warnings: a camera with a defect (facts.cameraDefects),
/// annotation geometry that is not finite or lies farther than
/// theFarAwayFactor times the model's size from modelBox, a view left with
/// neither camera nor annotation.
ModelData_PMITable ReadSavedViews(const Handle(TDocStd_Document) & doc, const StepFacts& facts,
                                  const ViewPlacements& placements, const Bnd_Box& modelBox,
                                  std::vector<std::string>& warnings);

} // namespace velmor::internal

#endif
