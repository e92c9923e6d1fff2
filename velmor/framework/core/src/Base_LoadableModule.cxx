/*
 * Loads shared libraries and looks up their symbols, with Win32 LoadLibraryExW and GetProcAddress
 * or POSIX dlopen and dlsym chosen at compile time. A failed Load returns an empty module and
 * writes a message into error; Symbol on an empty module returns null. LibraryTraits::Close
 * releases the handle the Library wrapper holds. BesideLibraryOf builds a path in the folder of
 * the library that contains a given address, falling back to the bare name.
 */
#include <velmor/Base_LoadableModule.hxx>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace velmor {
namespace internal {

#if defined(_WIN32)

namespace {
/// The system's text for error, in UTF-8.
std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
    // through &text, hence the cast; LocalFree releases it below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result;
    if (length > 0) {
        // The first call only measures the UTF-8 size; the second fills the resized string.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                              0, nullptr, nullptr);
        result.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), bytes,
                            nullptr, nullptr);
    }
    LocalFree(text);
    // System messages end in CR LF, which would break the one-line error text.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) {
        result.pop_back();
    }
    // Falls back to the number when the system has no text for it.
    return result.empty() ? "Windows error " + std::to_string(error) : result;
}
} // namespace

void Base_LoadableModule::LibraryTraits::Close(void* library) noexcept {
    FreeLibrary(static_cast<HMODULE>(library));
}

Base_LoadableModule Base_LoadableModule::Load(const std::filesystem::path& path, std::string& error,
                                              Binding /*binding*/) {
    // The library's own folder is searched for what it needs in turn; Windows
    // binds a library's imports at load either way.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        // The path leads the message, as dlerror's text does on POSIX.
        error = path.u8string() + ": " + SystemText(GetLastError());
        return Base_LoadableModule();
    }
    return Base_LoadableModule(Library(library), path);
}

std::string Base_LoadableModule::FileNameOf(const std::string& name) {
    return name + ".dll";
}

std::filesystem::path Base_LoadableModule::BesideLibraryOf(const void* address,
                                                           const std::string& name) {
    HMODULE owner = nullptr;
    wchar_t file[MAX_PATH];
    // UNCHANGED_REFCOUNT means owner needs no FreeLibrary. On any failure the bare name is
    // returned, which resolves against the current directory.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &owner) ||
        GetModuleFileNameW(owner, file, MAX_PATH) == 0) {
        return std::filesystem::u8path(name);
    }
    return std::filesystem::path(file).parent_path() / std::filesystem::u8path(name);
}

void* Base_LoadableModule::Symbol(const char* name) const {
    return myLibrary ? reinterpret_cast<void*>(
                           GetProcAddress(static_cast<HMODULE>(myLibrary.Get()), name))
                     : nullptr;
}

#else

void Base_LoadableModule::LibraryTraits::Close(void* library) noexcept {
    ::dlclose(library);
}

Base_LoadableModule Base_LoadableModule::Load(const std::filesystem::path& path, std::string& error,
                                              Binding binding) {
    // RTLD_NOW resolves every symbol at load, so missing imports fail here rather than at first
    // call; RTLD_LOCAL keeps the library's symbols from resolving libraries loaded later.
    const int when = binding == Binding::Now ? RTLD_NOW : RTLD_LAZY;
    void* library = ::dlopen(path.c_str(), when | RTLD_LOCAL);
    if (library == nullptr) {
        // The system's text names the file first ("<path>: cannot open ...").
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : path.string() + ": cannot be loaded";
        return Base_LoadableModule();
    }
    return Base_LoadableModule(Library(library), path);
}

// "foo" becomes "libfoo.so" here and "foo.dll" on Windows.
std::string Base_LoadableModule::FileNameOf(const std::string& name) {
    return "lib" + name + ".so";
}

std::filesystem::path Base_LoadableModule::BesideLibraryOf(const void* address,
                                                           const std::string& name) {
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object.
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return name;
    }
    return std::filesystem::path(info.dli_fname).parent_path() / name;
}

void* Base_LoadableModule::Symbol(const char* name) const {
    return myLibrary ? ::dlsym(myLibrary.Get(), name) : nullptr;
}

#endif

std::string Base_LoadableModule::MissingEntryText(const char* name) const {
    return myPath.u8string() + " does not export " + name;
}

} // namespace internal
} // namespace velmor
