// C# exports of our own beyond the object exports: transfer a CAD file and
// save the picture, so a managed program can render without a model API.
#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>
#include <Binding_ExportGuard.hxx>
#include <Binding_ModelFile.hxx>

#include <Image_Writer.hxx>

#include <optional>
#include <string>
#include <string_view>

using velmor::Base_UTF16String;
using velmor::Image_Writer;
using namespace velmor::internal;

namespace {

// Unlike the object exports, these check every pointer: they are new
// surface, and a clear managed exception beats a crash.
bool ArgumentsPresent(const void* self, const char16_t* path) {
    if (!self) {
        Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentNullException,
                                             "velmor::Image_Writer & type is null");
        return false;
    }
    if (!path) {
        Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentNullException, "path is null");
        return false;
    }
    return true;
}

// The path as framework text, or empty with an ArgumentException raised.
// The managed side passes the string's length: a shorter zero-terminated
// text means a NUL inside it, whether or not marshalling kept what follows.
// Nothing past the first NUL is read.
std::optional<Base_UTF16String> PathFrom(const char16_t* path, int length) {
    const std::u16string_view text(path);
    if (length < 0 || text.size() != static_cast<std::size_t>(length) ||
        !Binding_IsUsablePath(text)) {
        Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentException,
                                             Binding_NulInPathText);
        return std::nullopt;
    }
    return Base_UTF16String(std::u16string(text));
}

} // namespace

extern "C" {

unsigned int CSharp_velmor_Image_Writer_TransferFile(void* self, const char16_t* path, int length) {
    if (!ArgumentsPresent(self, path)) {
        return 0;
    }
    return Binding_CSharpGuard([self, path, length]() -> unsigned int {
        const std::optional<Base_UTF16String> file = PathFrom(path, length);
        if (!file) {
            return 0;
        }
        const Binding_TransferResult result =
            Binding_TransferFile(*static_cast<Image_Writer*>(self), *file);
        if (!result.read) {
            Binding_RaiseCSharpException(Binding_CSharpIOException,
                                         result.readError.ToUTF8().c_str());
            return 0;
        }
        return result.transferred ? 1u : 0u;
    });
}

unsigned int CSharp_velmor_Image_Writer_WriteFile(void* self, const char16_t* path, int length) {
    if (!ArgumentsPresent(self, path)) {
        return 0;
    }
    return Binding_CSharpGuard([self, path, length]() -> unsigned int {
        const std::optional<Base_UTF16String> file = PathFrom(path, length);
        if (!file) {
            return 0;
        }
        return static_cast<Image_Writer*>(self)->WriteFile(*file) ? 1u : 0u;
    });
}

} // extern "C"
