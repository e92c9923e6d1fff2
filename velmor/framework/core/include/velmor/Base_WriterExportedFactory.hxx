// Ready-made converter factory for a format that is only written.
#ifndef VELMOR_BASE_WRITEREXPORTEDFACTORY_HXX
#define VELMOR_BASE_WRITEREXPORTEDFACTORY_HXX

#include <velmor/Base_Allocator.hxx>
#include <velmor/Base_ConverterExportedFactory.hxx>

#include <memory>

namespace velmor {
namespace internal {

/// Factory of a writer-only format.
/// - Writer: derives from Base_Writer, default-constructible, with
///   `Parameters& Parameters()`.
/// - Parameters: derives from Base_WriterParameters, default-constructible
///   (makes a new ParametersImpl).
/// - ParametersImpl: the Base_WriterParametersImpl kind SetWriterParameters accepts.
/// - Recognizer: derives from Base_FileFormatRecognizer, default-constructible.
/// Every writer it creates shares `parameters` (the implementation, not a copy).
template <class Writer, class Parameters, class ParametersImpl, class Recognizer>
class Base_WriterExportedFactory : public Base_ConverterExportedFactory {
public:
    Base_WriterExportedFactory() = default;
    ~Base_WriterExportedFactory() override = default;

    bool IsReadable(const Base_UTF16String&) const override { return false; }
    bool IsWritable(const Base_UTF16String& name) const override {
        return Recognizer().RecognizeFileToWrite(name);
    }
    std::shared_ptr<Base_Reader> CreateReader() const override { return {}; }
    /// Writer and counts in one block on the framework heap.
    std::shared_ptr<Base_Writer> CreateWriter() const override {
        std::shared_ptr<Writer> writer = std::allocate_shared<Writer>(Base_Allocator<Writer>());
        writer->Parameters() = parameters;
        return writer;
    }
    bool IsStreamReadable() const override { return false; }
    bool IsStreamWritable() const override { return false; }
    bool IsBIMWritable() const override { return false; }
    /// Accepts only parameters whose implementation is a ParametersImpl;
    /// writers created earlier keep what they share.
    bool SetWriterParameters(const Base_WriterParameters& other) override {
        if (dynamic_cast<ParametersImpl*>(other.Impl()) == nullptr) {
            return false;
        }
        static_cast<Base_WriterParameters&>(parameters) = other;
        return true;
    }
    std::shared_ptr<Base_FileFormatRecognizer> CreateRecognizer() const override {
        return std::allocate_shared<Recognizer>(std::allocator<Recognizer>());
    }

    /// Settings shared with every writer created from now on.
    Parameters parameters;
};

} // namespace internal
} // namespace velmor

#endif
