// Public image writer: renders a model and saves the picture.
#ifndef VELMOR_IMAGE_WRITER_HXX
#define VELMOR_IMAGE_WRITER_HXX

#include <Image_Macros.hxx>
#include <Image_WriterParameters.hxx>

#include <velmor/Base_Writer.hxx>

namespace velmor {

/// Writer of BMP, JPEG and PNG pictures (chosen by the file name's
/// extension). Transfer(model) renders the model offscreen with the current
/// Parameters() and keeps the picture; WriteFile(path) saves it, as often as
/// wanted, until the next Transfer replaces it. Both return false on failure.
class VELMOR_IMAGE_EXPORT Image_Writer : public Base_Writer {
public:
    /// New writer with new default parameters.
    Image_Writer();

    /// The settings read at each transfer. Assigning other parameters to it
    /// makes the writer share them.
    Image_WriterParameters& Parameters();
    const Image_WriterParameters& Parameters() const;
};

static_assert(sizeof(Image_Writer) == 16, "vtable and the owned private object");

} // namespace velmor

#endif
