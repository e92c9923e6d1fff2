// Drawable geometry of one PMI annotation.
#ifndef VELMOR_MODELDATA_PMIGRAPHICALELEMENT_HXX
#define VELMOR_MODELDATA_PMIGRAPHICALELEMENT_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_Point.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

/// A PMI annotation as 3D polylines (leader lines, frames, text strokes)
/// in model coordinates, drawn in one colour.
class VELMOR_CORE_EXPORT ModelData_PMIGraphicalElement : public ModelData_BaseObject {
public:
    using Polyline = std::vector<ModelData_Point>;

    ModelData_PMIGraphicalElement() noexcept = default;
    /// New element without geometry.
    explicit ModelData_PMIGraphicalElement(const Base_UTF16String& name);

    /// Appends a polyline; throws std::invalid_argument for fewer than two points.
    void AddPolyline(const Polyline& points);
    std::size_t NumberOfPolylines() const;
    /// Polyline at index; throws std::out_of_range past the end.
    const Polyline& PolylineAt(std::size_t index) const;

    /// Drawing colour (opaque black by default).
    ModelData_Color Color() const;
    void SetColor(const ModelData_Color& color);
};

} // namespace velmor

#endif
