// Public reader handle.
#ifndef VELMOR_BASE_READER_HXX
#define VELMOR_BASE_READER_HXX

#include <velmor/Base_UTF16String.hxx>

namespace velmor {
class ModelData_Model;

namespace internal {
class Base_Reader_Private;
}

/// Reader handle owning its implementation. Use: ReadFile(path), then
/// Transfer(model).
class VELMOR_CORE_EXPORT Base_Reader {
public:
    /// Takes ownership of impl; throws std::invalid_argument for null.
    explicit Base_Reader(internal::Base_Reader_Private* impl);
    Base_Reader(const Base_Reader&) = delete;
    Base_Reader& operator=(const Base_Reader&) = delete;
    virtual ~Base_Reader();

    bool ReadFile(const Base_UTF16String& path);
    bool Transfer(ModelData_Model& model);

    internal::Base_Reader_Private* Private() const { return myImpl; }

private:
    internal::Base_Reader_Private* myImpl;
};

} // namespace velmor

#endif
