// Implementation side of writer parameters; converters derive from it.
#ifndef VELMOR_BASE_WRITERPARAMETERSIMPL_HXX
#define VELMOR_BASE_WRITERPARAMETERSIMPL_HXX

#include <velmor/Base_Memory.hxx>

namespace velmor {
namespace internal {

/// Polymorphic base of a converter's settings, on the framework heap;
/// Base_WriterParameters handles share it.
class VELMOR_CORE_EXPORT Base_WriterParametersImpl {
public:
    VELMOR_DEFINE_ALLOC

    Base_WriterParametersImpl() = default;
    Base_WriterParametersImpl(const Base_WriterParametersImpl&) = delete;
    Base_WriterParametersImpl& operator=(const Base_WriterParametersImpl&) = delete;
    virtual ~Base_WriterParametersImpl();
};

} // namespace internal
} // namespace velmor

#endif
