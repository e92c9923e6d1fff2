// Tessellated geometry of a part.
#ifndef VELMOR_MODELDATA_POLYREPRESENTATION_HXX
#define VELMOR_MODELDATA_POLYREPRESENTATION_HXX

#include <velmor/ModelData_PolyLineSet.hxx>
#include <velmor/ModelData_PolyPointSet.hxx>
#include <velmor/ModelData_PolyTriangleSet.hxx>
#include <velmor/ModelData_Representation.hxx>

#include <cstddef>

namespace velmor {

/// Poly representation: ordered lists of triangle sets, line sets and
/// point sets (each list in the order the sets were added).
class VELMOR_CORE_EXPORT ModelData_PolyRepresentation : public ModelData_Representation {
public:
    ModelData_PolyRepresentation() noexcept = default;
    /// New representation without sets.
    explicit ModelData_PolyRepresentation(Base_PublicObject::InitializedTag);
    /// New representation holding one triangle set.
    explicit ModelData_PolyRepresentation(const ModelData_PolyTriangleSet& set);
    /// The poly representation behind a generic handle, or null.
    static ModelData_PolyRepresentation Cast(const ModelData_Representation& representation);

    void AddTriangleSet(const ModelData_PolyTriangleSet& set);
    std::size_t NumberOfTriangleSets() const;
    /// Set at index; throws std::out_of_range past the end.
    const ModelData_PolyTriangleSet& TriangleSet(std::size_t index) const;

    void AddLineSet(const ModelData_PolyLineSet& set);
    std::size_t NumberOfLineSets() const;
    /// Set at index; throws std::out_of_range past the end.
    const ModelData_PolyLineSet& LineSet(std::size_t index) const;

    void AddPointSet(const ModelData_PolyPointSet& set);
    std::size_t NumberOfPointSets() const;
    /// Set at index; throws std::out_of_range past the end.
    const ModelData_PolyPointSet& PointSet(std::size_t index) const;
};

} // namespace velmor

#endif
