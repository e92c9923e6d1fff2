// Ordered bodies of a B-rep representation.
#ifndef VELMOR_MODELDATA_BODYLIST_HXX
#define VELMOR_MODELDATA_BODYLIST_HXX

#include <velmor/ModelData_Body.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

/// Value list of body handles (copies share the bodies, not the list).
class VELMOR_CORE_EXPORT ModelData_BodyList {
public:
    ModelData_BodyList() = default;

    std::size_t Size() const { return myBodies.size(); }
    bool IsEmpty() const { return myBodies.empty(); }
    /// Body at index; throws std::out_of_range past the end.
    const ModelData_Body& Element(std::size_t index) const;
    /// The first body; throws std::out_of_range for an empty list.
    const ModelData_Body& First() const { return Element(0); }
    void Append(const ModelData_Body& body) { myBodies.push_back(body); }

private:
    std::vector<ModelData_Body> myBodies;
};

} // namespace velmor

#endif
