#include <Image_ConverterExportedFactory.hxx>

namespace velmor {
namespace internal {

Image_ConverterExportedFactory::Image_ConverterExportedFactory() = default;

Image_ConverterExportedFactory::~Image_ConverterExportedFactory() = default;

} // namespace internal
} // namespace velmor

// The class's operator new takes the block from velmor_malloc and frees it
// again if construction throws.
velmor::internal::Image_ConverterExportedFactory* CreateConverterFactory() {
    return new velmor::internal::Image_ConverterExportedFactory();
}
