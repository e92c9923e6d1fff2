#include <Image_Writer.hxx>
#include <Image_Writer_Private.hxx>

namespace velmor {

namespace {

// Built on the framework heap; if construction throws, the class's operator
// delete frees the block.
internal::Image_Writer_Private* NewPrivate() {
    return new internal::Image_Writer_Private();
}

} // namespace

Image_Writer::Image_Writer() : Base_Writer(NewPrivate()) {}

Image_WriterParameters& Image_Writer::Parameters() {
    return static_cast<internal::Image_Writer_Private*>(Private())->parameters;
}

const Image_WriterParameters& Image_Writer::Parameters() const {
    return static_cast<const internal::Image_Writer_Private*>(Private())->parameters;
}

} // namespace velmor
