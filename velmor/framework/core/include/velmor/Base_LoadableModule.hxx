// Parts of the framework that live in libraries of their own, loaded on first
// use (the renderer, the readers of the file formats): a program maps only
// the parts it uses, and a program that has not used one yet has not paid
// for loading it.
#ifndef VELMOR_BASE_LOADABLEMODULE_HXX
#define VELMOR_BASE_LOADABLEMODULE_HXX

#include <velmor/Base_Macros.hxx>
#include <velmor/Base_UniqueOwner.hxx>

#include <filesystem>
#include <string>

namespace velmor {
namespace internal {

/// A library loaded at run time; unloaded when the object goes.
class VELMOR_CORE_EXPORT Base_LoadableModule {
public:
    Base_LoadableModule() = default;

    /// Loads the library at path, its symbols kept to itself; an empty module
    /// and the system's reason on failure.
    static Base_LoadableModule Load(const std::filesystem::path& path, std::string& error);

    /// The file `name` in the folder of the library (or program) whose code
    /// or data holds address; just `name` when that folder is unknown.
    static std::filesystem::path BesideLibraryOf(const void* address, const std::string& name);

    /// The address of the exported symbol `name`, or null.
    void* Symbol(const char* name) const;

    explicit operator bool() const noexcept { return static_cast<bool>(myLibrary); }

private:
    struct LibraryTraits {
        static void* Empty() noexcept { return nullptr; }
        static void Close(void* library) noexcept;
    };
    using Library = Base_UniqueOwner<void*, LibraryTraits>;

    explicit Base_LoadableModule(Library library) : myLibrary(std::move(library)) {}

    Library myLibrary;
};

} // namespace internal
} // namespace velmor

#endif
