// Parts of the framework that live in libraries of their own, loaded on first
// use (the renderer, the readers of the file formats, a plug-in named by its
// path): a program maps only the parts it uses, and a program that has not
// used one yet has not paid for loading it.
#ifndef VELMOR_BASE_LOADABLEMODULE_HXX
#define VELMOR_BASE_LOADABLEMODULE_HXX

#include <velmor/Base_Macros.hxx>
#include <velmor/Base_UniqueOwner.hxx>

#include <filesystem>
#include <string>

namespace velmor {
namespace internal {

/// A library loaded at run time; unloaded when the object goes. Every
/// failure comes back the same way: an empty result and one line in the
/// caller's error string that names the file and says why.
class VELMOR_CORE_EXPORT Base_LoadableModule {
public:
    /// When the library's own references to other libraries are bound.
    enum class Binding {
        /// When first called, by whichever thread calls them: loading is quick.
        Lazy,
        /// All at load: a library built against other versions of what it
        /// needs is refused here, with the missing name, rather than failing
        /// in the middle of a call. For libraries a user names.
        Now
    };

    Base_LoadableModule() = default;

    /// Loads the library at path, its symbols kept to itself; an empty module
    /// and the reason ("<path>: <the system's reason>") on failure.
    static Base_LoadableModule Load(const std::filesystem::path& path, std::string& error,
                                    Binding binding = Binding::Lazy);

    /// The file of the module called name on this system: lib<name>.so, or
    /// <name>.dll on Windows.
    static std::string FileNameOf(const std::string& name);

    /// The file `name` in the folder of the library (or program) whose code
    /// or data holds address; just `name` when that folder is unknown.
    static std::filesystem::path BesideLibraryOf(const void* address, const std::string& name);

    /// The function the module exports as name, as a Function; null and the
    /// reason ("<path> does not export <name>") when it exports none.
    template <class Function> Function Entry(const char* name, std::string& error) const {
        void* const address = Symbol(name);
        if (address == nullptr) {
            error = MissingEntryText(name);
            return nullptr;
        }
        return reinterpret_cast<Function>(address);
    }

    /// A module and one of its entries, loaded and resolved together.
    template <class Function> struct WithEntry;

    /// Loads the library at path and resolves its entry `name`; empty (no
    /// library kept) and the reason of whichever step failed.
    template <class Function>
    static WithEntry<Function> LoadWithEntry(const std::filesystem::path& path, const char* name,
                                             std::string& error, Binding binding = Binding::Lazy);

    /// The address of the exported symbol `name`, or null (for optional
    /// exports; use Entry for those a module must have).
    void* Symbol(const char* name) const;

    /// The file the module was loaded from (empty for an empty module).
    const std::filesystem::path& Path() const noexcept { return myPath; }

    explicit operator bool() const noexcept { return static_cast<bool>(myLibrary); }

private:
    struct LibraryTraits {
        static void* Empty() noexcept { return nullptr; }
        static void Close(void* library) noexcept;
    };
    using Library = Base_UniqueOwner<void*, LibraryTraits>;

    Base_LoadableModule(Library library, std::filesystem::path path)
        : myLibrary(std::move(library)), myPath(std::move(path)) {}

    std::string MissingEntryText(const char* name) const;

    Library myLibrary;
    std::filesystem::path myPath;
};

template <class Function> struct Base_LoadableModule::WithEntry {
    Base_LoadableModule module;
    Function entry = nullptr;
    explicit operator bool() const noexcept { return entry != nullptr; }
};

template <class Function>
Base_LoadableModule::WithEntry<Function>
Base_LoadableModule::LoadWithEntry(const std::filesystem::path& path, const char* name,
                                   std::string& error, Binding binding) {
    WithEntry<Function> loaded;
    Base_LoadableModule module = Load(path, error, binding);
    if (!module) {
        return loaded;
    }
    loaded.entry = module.template Entry<Function>(name, error);
    if (loaded.entry != nullptr) {
        loaded.module = std::move(module);
    }
    return loaded;
}

} // namespace internal
} // namespace velmor

#endif
