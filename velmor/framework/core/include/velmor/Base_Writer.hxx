// Public writer handle.
#ifndef VELMOR_BASE_WRITER_HXX
#define VELMOR_BASE_WRITER_HXX

#include <velmor/Base_UTF16String.hxx>

#include <iosfwd>

namespace velmor {
class ModelData_BIMModel;
class ModelData_Model;

namespace internal {
class Base_Writer_Private;
class ModelData_SceneGraphElementFilter;
} // namespace internal

/// Writer handle of exactly 16 bytes (vtable pointer and the owned private
/// object). Not copyable: the writer owns its implementation and deletes it
/// (on the framework heap) when destroyed.
class VELMOR_CORE_EXPORT Base_Writer {
public:
    /// Takes ownership of impl; throws std::invalid_argument for null.
    explicit Base_Writer(internal::Base_Writer_Private* impl);
    Base_Writer(const Base_Writer&) = delete;
    Base_Writer& operator=(const Base_Writer&) = delete;
    virtual ~Base_Writer();

    /// Transfers the whole model.
    bool Transfer(const ModelData_Model& model);
    /// Transfers the elements the filter accepts.
    bool Transfer(const ModelData_Model& model,
                  const internal::ModelData_SceneGraphElementFilter& filter);
    bool Transfer(const ModelData_BIMModel& model);
    bool WriteFile(const Base_UTF16String& path);
    bool WriteFile(std::ostream& stream);

    internal::Base_Writer_Private* Private() const { return myImpl; }

private:
    internal::Base_Writer_Private* myImpl;
};

} // namespace velmor

#endif
