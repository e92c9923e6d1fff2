// The converter factory and the recognizer of picture file names.
#include <Image_ConverterExportedFactory.hxx>
#include <Image_FileFormatRecognizer.hxx>

#include <velmor/Base_Memory.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmor {
namespace {

using internal::Base_ConverterExportedFactory;
using internal::Image_ConverterExportedFactory;
using internal::Image_FileFormatRecognizer;

// Copies the list into plain strings, keeping its order, so whole lists compare with EXPECT_EQ and
// print readably on failure.
std::vector<std::string> Names(const internal::Base_FileFormatRecognizer::ExtensionList& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// Frees what CreateConverterFactory made, with plain delete, when a FactoryPtr goes out of scope,
// so each test releases its factory; the heap-count test relies on that release.
struct FactoryDeleter {
    void operator()(Base_ConverterExportedFactory* factory) const { delete factory; }
};
using FactoryPtr = std::unique_ptr<Base_ConverterExportedFactory, FactoryDeleter>;

FactoryPtr NewFactory() {
    return FactoryPtr(CreateConverterFactory());
}

// The reference dynamic_cast throws std::bad_cast when the writer is not an Image_Writer, so a
// writer of the wrong kind ends the test with an exception.
Image_Writer& AsImageWriter(const std::shared_ptr<Base_Writer>& writer) {
    return dynamic_cast<Image_Writer&>(*writer);
}

// Writability follows the final extension only, in any letter case and after any folder part:
// "picture.png.step", a bare "png" without a dot and the empty name all fail. Reading is refused
// for every name, and the factory offers no reader, stream or BIM writing.
TEST(ConverterFactory, RecognizesPictureNamesForWritingOnly) {
    const FactoryPtr factory = NewFactory();
    const Image_FileFormatRecognizer recognizer;
    struct Row {
        const char* name;
        bool writable;
    } rows[] = {
        {"picture.png", true},
        {"picture.bmp", true},
        {"picture.jpg", true},
        {"picture.jpeg", true},
        {"C:\\out\\SHOT.PNG", true},
        {"model.step", false},
        {"picture.png.step", false},
        {"picture.tif", false},
        {"png", false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Base_UTF16String name(row.name);
        // The factory and a standalone recognizer must give the same answer for each name.
        EXPECT_EQ(factory->IsWritable(name), row.writable);
        EXPECT_EQ(recognizer.RecognizeFileToWrite(name), row.writable);
        EXPECT_FALSE(factory->IsReadable(name));
        EXPECT_FALSE(recognizer.RecognizeFileToRead(name));
    }
    EXPECT_FALSE(factory->CreateReader());
    EXPECT_FALSE(factory->IsStreamReadable());
    EXPECT_FALSE(factory->IsStreamWritable());
    EXPECT_FALSE(factory->IsBIMWritable());
}

TEST(ConverterFactory, ExtensionListsInOrder) {
    const Image_FileFormatRecognizer recognizer;
    // The write list comes back sorted by extension, with .jpeg and .jpg as two separate entries,
    // and the read list is empty.
    EXPECT_EQ(Names(recognizer.WriteExtensions()),
              (std::vector<std::string>{".bmp", ".jpeg", ".jpg", ".png"}));
    EXPECT_TRUE(recognizer.ReadExtensions().empty());

    const FactoryPtr factory = NewFactory();
    const std::shared_ptr<internal::Base_FileFormatRecognizer> made = factory->CreateRecognizer();
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<Image_FileFormatRecognizer*>(made.get()), nullptr);
    EXPECT_EQ(Names(made->WriteExtensions()), Names(recognizer.WriteExtensions()));
}

TEST(ConverterFactory, WritersShareTheFactoryParameters) {
    const FactoryPtr factory = NewFactory();
    // The static_cast assumes CreateConverterFactory returns an Image_ConverterExportedFactory; it
    // reaches the factory's own parameters member.
    auto& own = static_cast<Image_ConverterExportedFactory&>(*factory);
    const std::shared_ptr<Base_Writer> first = factory->CreateWriter();
    const std::shared_ptr<Base_Writer> second = factory->CreateWriter();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());

    // Two distinct writers and the factory hold one settings object: a width set through the first
    // writer shows in the second and in the factory, and all three share the same Impl pointer.
    AsImageWriter(first).Parameters().SetWidth(320);
    EXPECT_EQ(AsImageWriter(second).Parameters().Width(), 320u);
    EXPECT_EQ(own.parameters.Width(), 320u);
    EXPECT_EQ(AsImageWriter(first).Parameters().Impl(), own.parameters.Impl());
}

// Settings of some other writer.
class OtherParametersImpl : public internal::Base_WriterParametersImpl {};

TEST(ConverterFactory, SetWriterParametersTakesOnlyImageParameters) {
    const FactoryPtr factory = NewFactory();
    auto& own = static_cast<Image_ConverterExportedFactory&>(*factory);
    const std::shared_ptr<Base_Writer> earlier = factory->CreateWriter();
    internal::Base_WriterParametersImpl* const original = own.parameters.Impl();

    // Parameters without image settings, whether empty or of another writer, are refused and leave
    // the factory's Impl pointer as it was.
    EXPECT_FALSE(factory->SetWriterParameters(Base_WriterParameters()));
    EXPECT_FALSE(factory->SetWriterParameters(Base_WriterParameters(new OtherParametersImpl())));
    EXPECT_EQ(own.parameters.Impl(), original);

    Image_WriterParameters replacement;
    replacement.SetHeight(99);
    // An image parameters object is adopted by reference: the factory then holds the replacement's
    // Impl, and writers created afterwards report its height of 99.
    EXPECT_TRUE(factory->SetWriterParameters(replacement));
    EXPECT_EQ(own.parameters.Impl(), replacement.Impl());
    EXPECT_EQ(AsImageWriter(factory->CreateWriter()).Parameters().Height(), 99u);
    // Writers created before keep what they shared.
    EXPECT_EQ(AsImageWriter(earlier).Parameters().Impl(), original);
    // 1024 is what the earlier writer's original parameters still report, untouched by the
    // replacement's 99.
    EXPECT_EQ(AsImageWriter(earlier).Parameters().Height(), 1024u);
}

TEST(ConverterFactory, EverythingGoesBackToTheFrameworkHeap) {
    // Counts live allocations before the block and after it. Everything made inside must be freed
    // when the block ends, including a writer dropped while its factory lives and a factory whose
    // parameters were replaced.
    const std::size_t before = velmor_live_allocations();
    {
        const FactoryPtr factory = NewFactory();
        std::shared_ptr<Base_Writer> writer = factory->CreateWriter();
        const auto recognizer = factory->CreateRecognizer();
        EXPECT_EQ(Names(recognizer->WriteExtensions()).size(), 4u);
        factory->SetWriterParameters(Image_WriterParameters());
        writer.reset();
        EXPECT_TRUE(factory->IsWritable(Base_UTF16String("a.png")));
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

} // namespace
} // namespace velmor
