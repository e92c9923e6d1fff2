// What a converter plug-in hands to the framework.
#ifndef VELMOR_BASE_CONVERTEREXPORTEDFACTORY_HXX
#define VELMOR_BASE_CONVERTEREXPORTEDFACTORY_HXX

#include <velmor/Base_FileFormatRecognizer.hxx>
#include <velmor/Base_Memory.hxx>
#include <velmor/Base_Reader.hxx>
#include <velmor/Base_UTF16String.hxx>
#include <velmor/Base_Writer.hxx>
#include <velmor/Base_WriterParameters.hxx>

#include <memory>

namespace velmor {
namespace internal {

/// Converter factory interface, on the framework heap. Slots in order:
/// 0 destructor, 1 IsReadable, 2 IsWritable, 3 CreateReader,
/// 4 CreateWriter, 5 IsStreamReadable, 6 IsStreamWritable,
/// 7 IsBIMWritable, 8 SetWriterParameters, 9 CreateRecognizer.
class VELMOR_CORE_EXPORT Base_ConverterExportedFactory {
public:
    VELMOR_DEFINE_ALLOC

    Base_ConverterExportedFactory() = default;
    Base_ConverterExportedFactory(const Base_ConverterExportedFactory&) = delete;
    Base_ConverterExportedFactory& operator=(const Base_ConverterExportedFactory&) = delete;

    virtual ~Base_ConverterExportedFactory();
    /// True when the converter reads files named like name.
    virtual bool IsReadable(const Base_UTF16String& name) const = 0;
    /// True when the converter writes files named like name.
    virtual bool IsWritable(const Base_UTF16String& name) const = 0;
    /// A new reader, or empty when the format is not read.
    virtual std::shared_ptr<Base_Reader> CreateReader() const = 0;
    /// A new writer, or empty when the format is not written.
    virtual std::shared_ptr<Base_Writer> CreateWriter() const = 0;
    /// True when the reader accepts a stream instead of a path.
    virtual bool IsStreamReadable() const = 0;
    /// True when the writer writes to a stream.
    virtual bool IsStreamWritable() const = 0;
    /// True when the writer takes BIM models.
    virtual bool IsBIMWritable() const = 0;
    /// Adopts parameters for future writers; false when they are of another kind.
    virtual bool SetWriterParameters(const Base_WriterParameters& parameters) = 0;
    /// A new recognizer of the format's file names.
    virtual std::shared_ptr<Base_FileFormatRecognizer> CreateRecognizer() const = 0;
};

} // namespace internal
} // namespace velmor

#endif
