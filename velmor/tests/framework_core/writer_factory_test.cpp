/*
 * Defines a writer-only demo format from the framework's plug-in pieces and checks the factory
 * template built from them: which file names it accepts, that it never reads, that writers it
 * creates share its parameters until new ones are set, and that every framework heap allocation is
 * returned. Parameters are handles to an implementation object; copies and assignments share it,
 * and the factory refuses an implementation of another kind.
 */
#include <velmor/Base_Memory.hxx>
#include <velmor/Base_WriterExportedFactory.hxx>
#include <velmor/Base_WriterFileFormatRecognizer.hxx>
#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_BIMModel.hxx>
#include <velmor/ModelData_Model.hxx>

#include <gtest/gtest.h>

#include <sstream>

using namespace velmor;

namespace {
// A minimal writer-only format, as a plug-in would define it.
class DemoParametersImpl : public internal::Base_WriterParametersImpl {
public:
    // The default 5 is what a writer created after fresh parameters reads back.
    int quality = 5;
};

class OtherParametersImpl : public internal::Base_WriterParametersImpl {};

class DemoParameters : public Base_WriterParameters {
public:
    DemoParameters() : Base_WriterParameters(new DemoParametersImpl()) {}
    // The static_cast relies on Impl() holding a DemoParametersImpl, which the constructor above
    // supplies.
    int Quality() const { return static_cast<DemoParametersImpl*>(Impl())->quality; }
    void SetQuality(int q) { static_cast<DemoParametersImpl*>(Impl())->quality = q; }
};

// Only two virtuals are overridden; the stream WriteFile, the BIM Transfer, NumericHint and
// RepresentationMasks keep the base behaviour checked in the second test.
class DemoWriterPrivate : public internal::Base_Writer_Private {
public:
    bool Transfer(const ModelData_Model& model,
                  const internal::ModelData_SceneGraphElementFilter&) override {
        // Remembers the result so WriteFile fails when no model was transferred first.
        transferred = !model.IsNull();
        return transferred;
    }
    // Succeeds only after a successful transfer and with a non-empty path.
    bool WriteFile(const Base_UTF16String& path) override { return transferred && !path.IsEmpty(); }

    DemoParameters parameters;
    bool transferred = false;
};

class DemoWriter : public Base_Writer {
public:
    DemoWriter() : Base_Writer(new DemoWriterPrivate()) {}
    // Reaches the writer's parameters through Private(), which the constructor set to a
    // DemoWriterPrivate.
    DemoParameters& Parameters() { return static_cast<DemoWriterPrivate*>(Private())->parameters; }
};

class DemoRecognizer : public internal::Base_WriterFileFormatRecognizer {
public:
    // No read extensions are given, so the recognizer lists none and recognises no file to read.
    ExtensionList WriteExtensions() const override { return {".dmo", ".demo"}; }
};

using DemoFactory = internal::Base_WriterExportedFactory<DemoWriter, DemoParameters,
                                                         DemoParametersImpl, DemoRecognizer>;
} // namespace

TEST(CoreWriterFactory, RecognizesOnlyWrittenNames) {
    DemoFactory factory;
    const struct {
        const char* name;
        bool writable;
    } rows[] = {
        {"part.dmo", true},       {"PART.DMO", true},   {"dir.x/part.Demo", true},
        {"part.dmo.step", false}, {"part.step", false}, {".dmo", false},
        {"partdmo", false},       {"", false},
    };
    // The rows show that matching ignores case, looks only at the last extension, ignores dots in
    // directory names, and needs a name before the extension, so ".dmo" alone is refused.
    for (const auto& row : rows) {
        EXPECT_EQ(factory.IsWritable(Base_UTF16String(row.name)), row.writable) << row.name;
        EXPECT_FALSE(factory.IsReadable(Base_UTF16String(row.name))) << row.name;
    }
    EXPECT_FALSE(factory.CreateReader());
    EXPECT_FALSE(factory.IsStreamReadable());
    EXPECT_FALSE(factory.IsStreamWritable());
    EXPECT_FALSE(factory.IsBIMWritable());

    auto recognizer = factory.CreateRecognizer();
    ASSERT_TRUE(recognizer);
    EXPECT_TRUE(recognizer->ReadExtensions().empty());
    EXPECT_EQ(recognizer->WriteExtensions().size(), 2u);
    EXPECT_EQ(recognizer->WriteExtensions().front(), ".dmo");
    EXPECT_FALSE(recognizer->RecognizeFileToRead(Base_UTF16String("a.dmo")));
}

TEST(CoreWriterFactory, WritersShareTheFactoryParameters) {
    const std::size_t before = velmor_live_allocations();
    {
        auto* factory = new DemoFactory(); // on the framework heap, as a plug-in returns it
        auto first = factory->CreateWriter();
        auto second = factory->CreateWriter();
        ASSERT_TRUE(first && second);
        auto& firstParameters = static_cast<DemoWriter&>(*first).Parameters();
        firstParameters.SetQuality(9);
        EXPECT_EQ(static_cast<DemoWriter&>(*second).Parameters().Quality(), 9);
        EXPECT_EQ(factory->parameters.Quality(), 9);
        // Three owners share one implementation: the factory's parameters and those of both
        // writers.
        EXPECT_EQ(factory->parameters.SharedImpl().use_count(), 3);

        // New parameters reach later writers only.
        DemoParameters fresh;
        // Replacing the factory's parameters affects only writers created afterwards: the third
        // reads the default 5 while the first keeps 9.
        EXPECT_TRUE(factory->SetWriterParameters(fresh));
        auto third = factory->CreateWriter();
        EXPECT_EQ(static_cast<DemoWriter&>(*third).Parameters().Quality(), 5);
        EXPECT_EQ(static_cast<DemoWriter&>(*first).Parameters().Quality(), 9);

        ModelData_Model model;
        // Transfer returns true here, so a default ModelData_Model passes DemoWriterPrivate's
        // not-null check.
        EXPECT_TRUE(first->Transfer(model));
        EXPECT_TRUE(first->WriteFile(Base_UTF16String("out.dmo")));
        std::ostringstream stream;
        EXPECT_FALSE(first->WriteFile(stream)); // default: no stream support
        // These calls reach the defaults DemoWriterPrivate does not override, and each reports
        // failure or nothing.
        EXPECT_FALSE(first->Transfer(ModelData_BIMModel(Base_UTF16String("bim"))));
        EXPECT_EQ(first->Private()->NumericHint(), 0.0f);
        EXPECT_TRUE(first->Private()->RepresentationMasks().empty());
        // Deleting through the base factory pointer must release the factory's share; the count
        // after the block checks it together with the writers released when the block ends.
        delete static_cast<internal::Base_ConverterExportedFactory*>(factory);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(CoreWriterFactory, RefusesParametersOfAnotherKind) {
    DemoFactory factory;
    factory.parameters.SetQuality(7);
    // A null handle and an implementation of another type are both refused, and the quality 7 set
    // before is kept.
    EXPECT_FALSE(factory.SetWriterParameters(Base_WriterParameters()));
    EXPECT_FALSE(factory.SetWriterParameters(Base_WriterParameters(new OtherParametersImpl())));
    EXPECT_EQ(factory.parameters.Quality(), 7);
}

TEST(CoreWriterParameters, SixteenByteSharedHandle) {
    // Both handles must be exactly 16 bytes; the build stops if either size changes.
    static_assert(sizeof(Base_WriterParameters) == 16, "parameters size");
    static_assert(sizeof(Base_Writer) == 16, "writer size");
    const std::size_t before = velmor_live_allocations();
    {
        DemoParameters a;
        DemoParameters b;
        // After assignment b shares a's implementation and b's own is released; the count after
        // the block confirms both objects are returned.
        b = a;
        b.SetQuality(1);
        EXPECT_EQ(a.Quality(), 1);
        EXPECT_EQ(a.Impl(), b.Impl());
        EXPECT_EQ(a.SharedImpl().use_count(), 2);
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}
