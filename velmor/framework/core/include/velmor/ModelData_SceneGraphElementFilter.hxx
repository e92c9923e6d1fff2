// Which scene-graph elements a writer exports.
#ifndef VELMOR_MODELDATA_SCENEGRAPHELEMENTFILTER_HXX
#define VELMOR_MODELDATA_SCENEGRAPHELEMENTFILTER_HXX

#include <velmor/Base_Macros.hxx>

namespace velmor {
class ModelData_SceneGraphElement;

namespace internal {

/// Filter handed to writers. The base accepts every element; derive to
/// restrict an export.
class VELMOR_CORE_EXPORT ModelData_SceneGraphElementFilter {
public:
    virtual ~ModelData_SceneGraphElementFilter();
    /// True when element is to be exported.
    virtual bool Accepts(const ModelData_SceneGraphElement& element) const;
};

} // namespace internal
} // namespace velmor

#endif
