// Tells whether a file name belongs to a converter's format.
#ifndef VELMOR_BASE_FILEFORMATRECOGNIZER_HXX
#define VELMOR_BASE_FILEFORMATRECOGNIZER_HXX

#include <velmor/Base_ByteString.hxx>
#include <velmor/Base_UTF16String.hxx>

#include <list>

namespace velmor {
namespace internal {

/// Recognizer by file-name extension. Virtual slots in order:
/// 0 RecognizeFileToRead, 1 RecognizeFileToWrite, 2 ReadExtensions,
/// 3 WriteExtensions, 4 destructor. Extensions are listed with their
/// leading dot in lower case; names are matched without regard to ASCII case.
class VELMOR_CORE_EXPORT Base_FileFormatRecognizer {
public:
    using ExtensionList = std::list<Base_ByteString, Base_Allocator<Base_ByteString>>;

    /// True when name ends in one of ReadExtensions().
    virtual bool RecognizeFileToRead(const Base_UTF16String& name) const;
    /// True when name ends in one of WriteExtensions().
    virtual bool RecognizeFileToWrite(const Base_UTF16String& name) const;
    virtual ExtensionList ReadExtensions() const = 0;
    virtual ExtensionList WriteExtensions() const = 0;
    virtual ~Base_FileFormatRecognizer();

    /// True when name ends in one of extensions (ASCII case ignored; a name
    /// that is only the extension, such as ".png", does not count).
    static bool EndsWithExtension(const Base_UTF16String& name, const ExtensionList& extensions);
};

} // namespace internal
} // namespace velmor

#endif
