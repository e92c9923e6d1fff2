// Implementation side of readers; importers derive from it.
#ifndef VELMOR_BASE_READER_PRIVATE_HXX
#define VELMOR_BASE_READER_PRIVATE_HXX

#include <velmor/Base_Memory.hxx>
#include <velmor/Base_UTF16String.hxx>

namespace velmor {
class ModelData_Model;

namespace internal {

/// Reader implementation, owned by its Base_Reader, on the framework heap.
class VELMOR_CORE_EXPORT Base_Reader_Private {
public:
    VELMOR_DEFINE_ALLOC

    Base_Reader_Private() = default;
    Base_Reader_Private(const Base_Reader_Private&) = delete;
    Base_Reader_Private& operator=(const Base_Reader_Private&) = delete;
    virtual ~Base_Reader_Private();

    /// Parses the file at path.
    virtual bool ReadFile(const Base_UTF16String& path) = 0;
    /// Adds what ReadFile parsed to model.
    virtual bool Transfer(ModelData_Model& model) = 0;
};

} // namespace internal
} // namespace velmor

#endif
