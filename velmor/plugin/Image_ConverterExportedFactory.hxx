// The converter factory through which the framework finds the image writer.
#ifndef VELMOR_IMAGE_CONVERTEREXPORTEDFACTORY_HXX
#define VELMOR_IMAGE_CONVERTEREXPORTEDFACTORY_HXX

#include <Image_FileFormatRecognizer.hxx>
#include <Image_Macros.hxx>
#include <Image_Writer.hxx>
#include <Image_WriterParameters.hxx>
#include <Image_WriterParametersImpl.hxx>

#include <velmor/Base_WriterExportedFactory.hxx>

namespace velmor {
namespace internal {

/// Writes pictures, reads nothing. Every writer it creates shares the
/// factory's parameters; SetWriterParameters takes only image writer
/// parameters.
class Image_ConverterExportedFactory
    : public Base_WriterExportedFactory<Image_Writer, Image_WriterParameters,
                                        Image_WriterParametersImpl, Image_FileFormatRecognizer> {
public:
    Image_ConverterExportedFactory();
    ~Image_ConverterExportedFactory() override;
};

} // namespace internal
} // namespace velmor

extern "C" {
/// The plug-in's entry: a new factory on the framework heap, owned by the
/// caller and destroyed through its virtual destructor. Throws
/// std::bad_alloc when memory runs out.
VELMOR_IMAGE_EXPORT velmor::internal::Image_ConverterExportedFactory* CreateConverterFactory();
}

#endif
