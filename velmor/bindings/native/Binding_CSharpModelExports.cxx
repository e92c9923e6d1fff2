// C# exports of our own beyond the object exports: transfer a CAD file and
// save the picture, so a managed program can render without a model API.
#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>
#include <Binding_ExportGuard.hxx>
#include <Binding_ModelFile.hxx>

#include <Image_Writer.hxx>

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

} // namespace

extern "C" {

unsigned int CSharp_velmor_Image_Writer_TransferFile(void* self, const char16_t* path) {
    if (!ArgumentsPresent(self, path)) {
        return 0;
    }
    return Binding_CSharpGuard([self, path]() -> unsigned int {
        const Binding_TransferResult result =
            Binding_TransferFile(*static_cast<Image_Writer*>(self), Base_UTF16String(path));
        if (!result.read) {
            Binding_RaiseCSharpException(Binding_CSharpIOException,
                                         result.readError.ToUTF8().c_str());
            return 0;
        }
        return result.transferred ? 1u : 0u;
    });
}

unsigned int CSharp_velmor_Image_Writer_WriteFile(void* self, const char16_t* path) {
    if (!ArgumentsPresent(self, path)) {
        return 0;
    }
    return Binding_CSharpGuard([self, path]() -> unsigned int {
        return static_cast<Image_Writer*>(self)->WriteFile(Base_UTF16String(path)) ? 1u : 0u;
    });
}

} // extern "C"
