// Saved views and graphical PMI of an XDE document (STEP AP242).
#ifndef VELMOR_IMPORT_XDEPMI_HXX
#define VELMOR_IMPORT_XDEPMI_HXX

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_PMITable.hxx>

#include <TDocStd_Document.hxx>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// The document's saved views as one PMI table, or a null table when it has
/// none. Each view keeps its name and camera (projection point, view and up
/// directions, perspective or parallel, view window) and gets one graphical
/// element per dimension, tolerance, datum or graphical annotation it shows
/// that has a drawable presentation: its curves and polylines, tessellated
/// text outlines and the boundaries of filled areas, as polylines in model
/// coordinates. Unusable items are skipped with a line in warnings: a
/// camera with a defect (cameraDefects holds one entry per view, in order;
/// see StepCameraDefects), annotation geometry that is not finite, a view
/// left with neither camera nor annotation. Elements take their colour from
/// annotationColours by presentation name; black where it has none.
ModelData_PMITable ReadSavedViews(const Handle(TDocStd_Document) & doc,
                                  const std::vector<std::optional<std::string>>& cameraDefects,
                                  const std::map<std::string, ModelData_Color>& annotationColours,
                                  std::vector<std::string>& warnings);

} // namespace velmor::internal

#endif
