// Implementation side of writers; converters derive from it.
#ifndef VELMOR_BASE_WRITER_PRIVATE_HXX
#define VELMOR_BASE_WRITER_PRIVATE_HXX

#include <velmor/Base_AnalyticsEventToken.hxx>
#include <velmor/Base_Memory.hxx>
#include <velmor/Base_UTF16String.hxx>

#include <cstdint>
#include <iosfwd>
#include <list>

namespace velmor {
class ModelData_BIMModel;
class ModelData_Model;

namespace internal {
class ModelData_SceneGraphElementFilter;

/// Writer implementation, owned by its Base_Writer and living on the
/// framework heap. Virtual slots in order: 0 destructor, 1 Transfer(BIM),
/// 2 Transfer(model, filter), 3 WriteFile(stream), 4 WriteFile(path),
/// 5 NumericHint, 6 RepresentationMasks.
class VELMOR_CORE_EXPORT Base_Writer_Private {
public:
    VELMOR_DEFINE_ALLOC

    using MaskList = std::list<std::uint32_t, Base_Allocator<std::uint32_t>>;

    Base_Writer_Private() = default;
    Base_Writer_Private(const Base_Writer_Private&) = delete;
    Base_Writer_Private& operator=(const Base_Writer_Private&) = delete;

    virtual ~Base_Writer_Private();
    /// Default: BIM data is not supported, false.
    virtual bool Transfer(const ModelData_BIMModel& model);
    /// Takes the model's data for a later WriteFile.
    virtual bool Transfer(const ModelData_Model& model,
                          const ModelData_SceneGraphElementFilter& filter) = 0;
    /// Default: streams are not supported, false.
    virtual bool WriteFile(std::ostream& stream);
    /// Writes the transferred data to path.
    virtual bool WriteFile(const Base_UTF16String& path) = 0;
    /// Relative cost of this writer; default 0.
    virtual float NumericHint() const;
    /// Representation masks the writer consumes; default none.
    virtual MaskList RepresentationMasks() const;

    /// Analytics event of the current export.
    Base_AnalyticsEventToken eventToken;
};

} // namespace internal
} // namespace velmor

#endif
