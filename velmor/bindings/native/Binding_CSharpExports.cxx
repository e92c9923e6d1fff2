// C# exports of the writer and its parameters. The two null checks and a
// background that is no colour are reported; an exhausted heap or a failing
// constructor reaches the caller as a managed exception and a null result
// (Binding_ExportGuard).
#include <Binding_CSharpCallbacks.hxx>
#include <Binding_CSharpExports.hxx>
#include <Binding_ExportGuard.hxx>
#include <Binding_HeapObjects.hxx>

#include <Image_BackgroundColor.hxx>

#include <cstdint>
#include <string>

using velmor::Image_Writer;
using velmor::Image_WriterParameters;
using velmor::ModelData_Color;
using namespace velmor::internal;

namespace {

// Unchecked cast: self must point to an Image_WriterParameters created by these exports.
Image_WriterParameters& ParametersOf(void* self) {
    return *static_cast<Image_WriterParameters*>(self);
}

Image_Writer& WriterOf(void* self) {
    return *static_cast<Image_Writer*>(self);
}

// Reports a null object argument to the managed side; the caller then returns without touching its
// settings.
void RaiseArgumentNull(const char* message) {
    Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentNullException, message);
}

} // namespace

extern "C" {

void* CSharp_velmor_new_Image_WriterParameters() {
    // The caller owns the result and frees it with CSharp_velmor_delete_Image_WriterParameters.
    return Binding_CSharpGuard(
        []() -> void* { return Base_NewOnFrameworkHeap<Image_WriterParameters>(); });
}

void CSharp_velmor_delete_Image_WriterParameters(void* parameters) {
    Base_DeleteOnFrameworkHeap(static_cast<Image_WriterParameters*>(parameters));
}

unsigned int CSharp_velmor_Image_WriterParameters_Width(void* self) {
    // The cast keeps only the low 32 bits of a wider width, so 2^32 + 5 would come out as 5.
    return static_cast<std::uint32_t>(ParametersOf(self).Width());
}

void CSharp_velmor_Image_WriterParameters_SetWidth(void* self, unsigned int width) {
    // A 32-bit value widens to 64 bits without loss.
    ParametersOf(self).SetWidth(static_cast<std::uint64_t>(width));
}

unsigned int CSharp_velmor_Image_WriterParameters_Height(void* self) {
    return static_cast<std::uint32_t>(ParametersOf(self).Height());
}

void CSharp_velmor_Image_WriterParameters_SetHeight(void* self, unsigned int height) {
    ParametersOf(self).SetHeight(static_cast<std::uint64_t>(height));
}

void* CSharp_velmor_Image_WriterParameters_BackgroundColor(void* self) {
    return Binding_CSharpGuard([self]() -> void* {
        // A new colour object is built from the current background on each call, so changing it
        // leaves the parameters as they are.
        return Base_NewOnFrameworkHeap<ModelData_Color>(ParametersOf(self).BackgroundColor());
    });
}

void CSharp_velmor_Image_WriterParameters_SetBackgroundColor(void* self, void* color) {
    // A null colour is reported as ArgumentNull and the settings stay as they were.
    if (!color) {
        RaiseArgumentNull("velmor::ModelData_Color const & type is null");
        return;
    }
    // The command line refuses such a colour too; the settings stay as they were.
    const ModelData_Color& background = *static_cast<const ModelData_Color*>(color);
    // A non-empty problem string means the colour is refused, and that text becomes the exception
    // message; the string lives until the raise call has returned.
    if (const std::string problem = Image_BackgroundColorProblem(background); !problem.empty()) {
        Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentException, problem.c_str());
        return;
    }
    ParametersOf(self).SetBackgroundColor(background);
}

unsigned int CSharp_velmor_Image_WriterParameters_ShowPMI(void* self) {
    // The boolean crosses as 1 or 0; the setter below treats any non-zero value as true, so 2 also
    // turns it on.
    return ParametersOf(self).ShowPMI() ? 1u : 0u;
}

void CSharp_velmor_Image_WriterParameters_SetShowPMI(void* self, unsigned int show) {
    ParametersOf(self).SetShowPMI(show != 0);
}

void* CSharp_velmor_Image_WriterParameters_SWIGUpcast(void* parameters) {
    // The pointer is adjusted to the Base_WriterParameters subobject, which is the address the
    // managed base-class proxy expects.
    return static_cast<velmor::Base_WriterParameters*>(
        static_cast<Image_WriterParameters*>(parameters));
}

void* CSharp_velmor_new_Image_Writer() {
    return Binding_CSharpGuard([]() -> void* { return Base_NewOnFrameworkHeap<Image_Writer>(); });
}

void CSharp_velmor_delete_Image_Writer(void* writer) {
    // Deletes through the Base_Writer pointer, the same base pointer that
    // CSharp_velmor_Image_Writer_SWIGUpcast hands out.
    Base_DeleteOnFrameworkHeap(
        static_cast<velmor::Base_Writer*>(static_cast<Image_Writer*>(writer)));
}

void* CSharp_velmor_Image_Writer_Parameters(void* self) {
    return Binding_CSharpGuard([self]() -> void* {
        // Returns a new parameters object built from the writer's, so changes made to it reach the
        // writer only through SetParameters.
        return Base_NewOnFrameworkHeap<Image_WriterParameters>(WriterOf(self).Parameters());
    });
}

void CSharp_velmor_Image_Writer_SetParameters(void* self, void* parameters) {
    // A null parameters pointer is reported and the writer keeps its settings.
    if (!parameters) {
        RaiseArgumentNull("velmor::Image_WriterParameters & type is null");
        return;
    }
    // Assigns into the object Parameters() refers to, replacing every setting of the writer at
    // once.
    WriterOf(self).Parameters() = ParametersOf(parameters);
}

void* CSharp_velmor_Image_Writer_SWIGUpcast(void* writer) {
    // Same base adjustment as the parameters upcast, for the Base_Writer proxy.
    return static_cast<velmor::Base_Writer*>(static_cast<Image_Writer*>(writer));
}

} // extern "C"
