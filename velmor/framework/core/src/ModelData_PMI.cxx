/*
 * Implements the PMI camera, graphical element, saved view and table objects, each keeping its
 * data in its own impl. Getters return defaults on a null object, and setters go through
 * CheckedImplOf. A saved view holds a camera and graphical elements, and a table holds saved
 * views. The iterators of both copy their list when built and throw std::out_of_range when read
 * past the end.
 */
#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PMISavedView.hxx>
#include <velmor/ModelData_PMITable.hxx>

#include "internal/ModelData_PMIImpl.hxx"

#include <cmath>
#include <stdexcept>

namespace velmor {

using namespace internal;

// Camera

ModelData_PMICamera::ModelData_PMICamera(const ModelData_Point& location,
                                         const ModelData_Point& target,
                                         const ModelData_Direction& up)
    : ModelData_BaseObject(new ModelData_PMICameraImpl()) {
    // The location, target and up direction are stored without checks; of the camera's values,
    // only the view window is validated.
    auto* impl = ImplAs<ModelData_PMICameraImpl>();
    impl->myLocation = location;
    impl->myTarget = target;
    impl->myUp = up;
}

// A null camera returns default-constructed points and a default direction.
ModelData_Point ModelData_PMICamera::Location() const {
    const auto* impl = ImplOf<ModelData_PMICameraImpl>(*this);
    return impl ? impl->myLocation : ModelData_Point();
}

ModelData_Point ModelData_PMICamera::TargetPoint() const {
    const auto* impl = ImplOf<ModelData_PMICameraImpl>(*this);
    return impl ? impl->myTarget : ModelData_Point();
}

ModelData_Direction ModelData_PMICamera::UpDirection() const {
    const auto* impl = ImplOf<ModelData_PMICameraImpl>(*this);
    return impl ? impl->myUp : ModelData_Direction();
}

ModelData_PMIProjectionType ModelData_PMICamera::ProjectionType() const {
    const auto* impl = ImplOf<ModelData_PMICameraImpl>(*this);
    // A null camera reports perspective projection.
    return impl ? impl->myProjection : ModelData_PMIPT_Perspective;
}

void ModelData_PMICamera::SetProjectionType(ModelData_PMIProjectionType type) {
    CheckedImplOf<ModelData_PMICameraImpl>(*this, "ModelData_PMICamera::SetProjectionType")
        .myProjection = type;
}

double ModelData_PMICamera::ViewWindowWidth() const {
    const auto* impl = ImplOf<ModelData_PMICameraImpl>(*this);
    // Width and height both read as 0 on a null camera.
    return impl ? impl->myWindowWidth : 0.0;
}

double ModelData_PMICamera::ViewWindowHeight() const {
    const auto* impl = ImplOf<ModelData_PMICameraImpl>(*this);
    return impl ? impl->myWindowHeight : 0.0;
}

void ModelData_PMICamera::SetViewWindow(double width, double height) {
    auto& impl =
        CheckedImplOf<ModelData_PMICameraImpl>(*this, "ModelData_PMICamera::SetViewWindow");
    // !(x >= 0.0) refuses NaN and negative sizes, and isfinite refuses infinity. Both sizes are
    // checked before either is stored, so a failed call changes nothing; zero is allowed.
    if (!(width >= 0.0) || !(height >= 0.0) || !std::isfinite(width) || !std::isfinite(height)) {
        throw std::invalid_argument("ModelData_PMICamera::SetViewWindow: sizes must be finite and "
                                    "not negative");
    }
    impl.myWindowWidth = width;
    impl.myWindowHeight = height;
}

// Graphical element

ModelData_PMIGraphicalElement::ModelData_PMIGraphicalElement(const Base_UTF16String& name)
    : ModelData_BaseObject(new ModelData_PMIGraphicalElementImpl(name)) {}

void ModelData_PMIGraphicalElement::AddPolyline(const Polyline& points) {
    auto& impl = CheckedImplOf<ModelData_PMIGraphicalElementImpl>(
        *this, "ModelData_PMIGraphicalElement::AddPolyline");
    // Empty and single-point polylines are refused, the same rule as
    // ModelData_DrawingCurve::MakePolyline.
    if (points.size() < 2) {
        throw std::invalid_argument(
            "ModelData_PMIGraphicalElement::AddPolyline: a polyline needs two points");
    }
    impl.myPolylines.push_back(points);
}

std::size_t ModelData_PMIGraphicalElement::NumberOfPolylines() const {
    const auto* impl = ImplOf<ModelData_PMIGraphicalElementImpl>(*this);
    return impl ? impl->myPolylines.size() : 0;
}

const ModelData_PMIGraphicalElement::Polyline&
ModelData_PMIGraphicalElement::PolylineAt(std::size_t index) const {
    const auto* impl = ImplOf<ModelData_PMIGraphicalElementImpl>(*this);
    // A null element is treated as having no polylines, so every index throws.
    if (!impl || index >= impl->myPolylines.size()) {
        throw std::out_of_range("ModelData_PMIGraphicalElement::PolylineAt: index past the end");
    }
    return impl->myPolylines[index];
}

ModelData_Color ModelData_PMIGraphicalElement::Color() const {
    const auto* impl = ImplOf<ModelData_PMIGraphicalElementImpl>(*this);
    // The colour is returned as stored. SetColor does not pass it through the range check that
    // ModelData_Appearance uses.
    return impl ? impl->myColor : ModelData_Color();
}

void ModelData_PMIGraphicalElement::SetColor(const ModelData_Color& color) {
    CheckedImplOf<ModelData_PMIGraphicalElementImpl>(*this,
                                                     "ModelData_PMIGraphicalElement::SetColor")
        .myColor = color;
}

// Saved view

ModelData_PMISavedView::GraphicalElementIterator::GraphicalElementIterator(
    const ModelData_PMISavedView& view) {
    // A null view gives an iterator with no elements, and elements added after the iterator is
    // built are not seen by it.
    if (const auto* impl = ImplOf<ModelData_PMISavedViewImpl>(view)) {
        myElements = impl->myElements;
    }
}

ModelData_PMIGraphicalElement ModelData_PMISavedView::GraphicalElementIterator::Next() {
    // HasNext is checked first, so reading past the last element throws instead of indexing
    // outside the copied list.
    if (!HasNext()) {
        throw std::out_of_range("GraphicalElementIterator::Next: no element left");
    }
    return myElements[myIndex++];
}

ModelData_PMISavedView::ModelData_PMISavedView(const Base_UTF16String& name)
    : ModelData_BaseObject(new ModelData_PMISavedViewImpl(name)) {}

ModelData_PMICamera ModelData_PMISavedView::Camera() const {
    const auto* impl = ImplOf<ModelData_PMISavedViewImpl>(*this);
    return impl ? impl->myCamera : ModelData_PMICamera();
}

void ModelData_PMISavedView::SetCamera(const ModelData_PMICamera& camera) {
    CheckedImplOf<ModelData_PMISavedViewImpl>(*this, "ModelData_PMISavedView::SetCamera").myCamera =
        camera;
}

// Elements are appended as given; this method performs no null or duplicate check.
void ModelData_PMISavedView::AddGraphicalElement(const ModelData_PMIGraphicalElement& element) {
    CheckedImplOf<ModelData_PMISavedViewImpl>(*this, "ModelData_PMISavedView::AddGraphicalElement")
        .myElements.push_back(element);
}

std::size_t ModelData_PMISavedView::NumberOfGraphicalElements() const {
    const auto* impl = ImplOf<ModelData_PMISavedViewImpl>(*this);
    return impl ? impl->myElements.size() : 0;
}

// Table

ModelData_PMITable::SavedViewIterator::SavedViewIterator(const ModelData_PMITable& table) {
    // A null table gives an iterator with no views, and views added later are not seen by it.
    if (const auto* impl = ImplOf<ModelData_PMITableImpl>(table)) {
        myViews = impl->myViews;
    }
}

ModelData_PMISavedView ModelData_PMITable::SavedViewIterator::Next() {
    // HasNext is checked first, so reading past the last view throws instead of indexing outside
    // the copied list.
    if (!HasNext()) {
        throw std::out_of_range("SavedViewIterator::Next: no view left");
    }
    return myViews[myIndex++];
}

ModelData_PMITable::ModelData_PMITable(Base_PublicObject::InitializedTag)
    : ModelData_BaseObject(new ModelData_PMITableImpl()) {}

void ModelData_PMITable::AddSavedView(const ModelData_PMISavedView& view) {
    // Views are appended as given, with no null check, unlike ModelData_Drawing::AddSheet.
    CheckedImplOf<ModelData_PMITableImpl>(*this, "ModelData_PMITable::AddSavedView")
        .myViews.push_back(view);
}

std::size_t ModelData_PMITable::NumberOfSavedViews() const {
    const auto* impl = ImplOf<ModelData_PMITableImpl>(*this);
    // A null table reports no saved views.
    return impl ? impl->myViews.size() : 0;
}

} // namespace velmor
