// Objects behind PMI tables, views, elements and cameras.
#ifndef VELMOR_INTERNAL_MODELDATA_PMIIMPL_HXX
#define VELMOR_INTERNAL_MODELDATA_PMIIMPL_HXX

#include "internal/ModelData_ObjectImpl.hxx"

#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PMISavedView.hxx>

#include <vector>

namespace velmor {
namespace internal {

// State of a PMI camera: projection point, target, up direction, projection type (perspective
// unless set) and view window size (zero until set).
class ModelData_PMICameraImpl : public ModelData_BaseObjectImpl {
public:
    ModelData_Point myLocation;
    ModelData_Point myTarget;
    ModelData_Direction myUp;
    ModelData_PMIProjectionType myProjection = ModelData_PMIPT_Perspective;
    double myWindowWidth = 0.0;
    double myWindowHeight = 0.0;
};

// State of a graphical element: the polylines it draws and the one colour they all share.
class ModelData_PMIGraphicalElementImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;

    std::vector<ModelData_PMIGraphicalElement::Polyline> myPolylines;
    ModelData_Color myColor;
};

// State of a saved view: its camera handle and the graphical elements it shows.
class ModelData_PMISavedViewImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;

    ModelData_PMICamera myCamera;
    std::vector<ModelData_PMIGraphicalElement> myElements;
};

// State of a PMI table: its saved views, kept in the order they were added.
class ModelData_PMITableImpl : public ModelData_BaseObjectImpl {
public:
    std::vector<ModelData_PMISavedView> myViews;
};

} // namespace internal
} // namespace velmor

#endif
