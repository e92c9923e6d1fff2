// The importer on the sample models shipped with OCCT: each format gives the
// expected structure and representation kind, and nothing reaches stdout.
#include <velmor/Base_Memory.hxx>
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

using namespace velmor;

namespace {

/// Counts what a model's walk meets.
struct ElementCounter : ModelData_Model::ElementVisitor {
    // Every part met, whatever it holds.
    int parts = 0;
    int brepParts = 0;
    int polyParts = 0;
    int assemblies = 0;
    int instances = 0;

    void operator()(const ModelData_Part& part) override {
        ++parts;
        // A part counts as B-rep when its B-rep representation is not null and as poly when its
        // fine poly one is not; a part holding both would count in both.
        brepParts += part.BRepRepresentation().IsNull() ? 0 : 1;
        polyParts += part.PolyRepresentation(ModelData_RM_FinePoly).IsNull() ? 0 : 1;
    }
    bool VisitEnter(const ModelData_Assembly&) override {
        ++assemblies;
        return true;
    }
    bool VisitEnter(const ModelData_Instance&) override {
        ++instances;
        return true;
    }
};

struct SampleRow {
    const char* file;
    int brepParts;
    int polyParts;
};

void PrintTo(const SampleRow& row, std::ostream* os) {
    *os << row.file;
}

class SampleFileTest : public testing::TestWithParam<SampleRow> {};

TEST_P(SampleFileTest, ReadsPartsOfTheExpectedKind) {
    // Samples come from OCCT's data folder, and a sample missing from it skips the row instead of
    // failing it.
    const std::string path = std::string(OCCT_SAMPLE_DATA) + "/" + GetParam().file;
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "sample missing: " << path;
    }
    ModelData_Model model;
    ModelData_ModelReader reader;
    // Capture covers only the read, so the empty-output check concerns the importer alone.
    testing::internal::CaptureStdout();
    const bool read = reader.Read(Base_UTF16String(path), model);
    const std::string printed = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(read) << reader.ErrorText().ToUTF8();
    // A successful read leaves no error text behind.
    EXPECT_TRUE(reader.ErrorText().IsEmpty());
    EXPECT_EQ(printed, "");
    ElementCounter counter;
    model.Accept(counter);
    EXPECT_EQ(counter.brepParts, GetParam().brepParts);
    EXPECT_EQ(counter.polyParts, GetParam().polyParts);
    EXPECT_EQ(counter.parts, GetParam().brepParts + GetParam().polyParts);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleFileTest,
    testing::Values(SampleRow{"step/screw.step", 1, 0}, SampleRow{"step/linkrods.step", 1, 0},
                    SampleRow{"iges/bearing.iges", 1, 0}, SampleRow{"occ/bottle.brep", 1, 0},
                    SampleRow{"occ/CrankArm.rle", 1, 0}, SampleRow{"stl/shape.stl", 0, 1},
                    SampleRow{"stl/TR12J_OCC.stl", 0, 1}),
    [](const testing::TestParamInfo<SampleRow>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so
        // "step/screw.step" becomes "step_screw_step".
        std::string name = info.param.file;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(SampleFile, StlBecomesOneTriangleSetNamedAfterTheFile) {
    const std::string path = std::string(OCCT_SAMPLE_DATA) + "/stl/shape.stl";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "sample missing: " << path;
    }
    ModelData_Model model;
    ModelData_ModelReader reader;
    ASSERT_TRUE(reader.Read(Base_UTF16String(path), model)) << reader.ErrorText().ToUTF8();
    ASSERT_EQ(model.NumberOfRoots(), 1u);
    // The null check below catches a root that is not a part.
    const ModelData_Part part = ModelData_Part::Cast(model.Roots().front());
    ASSERT_FALSE(part.IsNull());
    // The name is the file name without its folder and extension.
    EXPECT_EQ(part.Name(), Base_UTF16String("shape"));
    EXPECT_TRUE(part.BRepRepresentation().IsNull());
    const ModelData_PolyRepresentation poly = part.PolyRepresentation(ModelData_RM_FinePoly);
    // All of the file's facets land in a single triangle set.
    ASSERT_EQ(poly.NumberOfTriangleSets(), 1u);
    const ModelData_PolyTriangleSet& set = poly.TriangleSet(0);
    EXPECT_GT(set.NumberOfTriangles(), 100u);
    // Shared corners are merged, so there are fewer points than 3 per facet.
    EXPECT_LT(set.Points().size(), 3 * set.NumberOfTriangles());
}

TEST(SampleFile, ReadAppendsToAModelThatAlreadyHasRoots) {
    const std::string path = std::string(OCCT_SAMPLE_DATA) + "/occ/bottle.brep";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "sample missing: " << path;
    }
    ModelData_Model model;
    ModelData_ModelReader reader;
    ASSERT_TRUE(reader.Read(Base_UTF16String(path), model));
    // Reading the same file again appends a second root instead of replacing the first.
    ASSERT_TRUE(reader.Read(Base_UTF16String(path), model));
    EXPECT_EQ(model.NumberOfRoots(), 2u);
    EXPECT_EQ(model.Roots().front().Name(), Base_UTF16String("bottle"));
}

} // namespace

namespace {

TEST(SampleFile, UnicodePathsAndNames) {
    const struct {
        const char* sample;
        const char* copyName;
        const char* stem;
    } rows[] = {
        {"occ/bottle.brep", u8"flasche-\u00fc\u2713.brep", u8"flasche-\u00fc\u2713"},
        {"stl/shape.stl", u8"\u5f62\u72b6.STL", u8"\u5f62\u72b6"},
        {"step/screw.step", u8"vis \u00e9crou.step", nullptr}, // STEP names its own parts
    };
    // One folder per process; each sample is copied into it under a non-ASCII name.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmor-unicode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.copyName);
        const std::string sample = std::string(OCCT_SAMPLE_DATA) + "/" + row.sample;
        if (!std::filesystem::exists(sample)) {
            continue;
        }
        // u8path reads the row's name as UTF-8, and u8string hands the same UTF-8 to
        // Base_UTF16String, so the reader has to turn that text back into the file on disk.
        const std::filesystem::path copy = folder / std::filesystem::u8path(row.copyName);
        std::filesystem::copy_file(sample, copy);
        ModelData_Model model;
        ModelData_ModelReader reader;
        ASSERT_TRUE(reader.Read(Base_UTF16String(copy.u8string()), model))
            << reader.ErrorText().ToUTF8();
        ASSERT_EQ(model.NumberOfRoots(), 1u);
        // For BREP and STL the root takes the copy's stem, with the upper-case .STL suffix dropped
        // as well.
        if (row.stem) {
            EXPECT_EQ(model.Roots().front().Name().ToUTF8(), row.stem);
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

TEST(SampleFile, ModelsGiveBackEveryFrameworkAllocation) {
    // Counts live framework allocations; each model and reader is destroyed at the end of its loop
    // pass or block, so the count must return to where it started.
    const std::size_t before = velmor_live_allocations();
    for (const char* sample : {"step/screw.step", "stl/shape.stl", "occ/bottle.brep"}) {
        const std::string path = std::string(OCCT_SAMPLE_DATA) + "/" + sample;
        if (!std::filesystem::exists(path)) {
            continue;
        }
        ModelData_Model model;
        ModelData_ModelReader reader;
        EXPECT_TRUE(reader.Read(Base_UTF16String(path), model)) << sample;
    }
    {
        ModelData_Model model;
        ModelData_ModelReader reader;
        // A failed read must also give back whatever it allocated.
        EXPECT_FALSE(reader.Read(Base_UTF16String("/nonexistent/model.step"), model));
    }
    EXPECT_EQ(velmor_live_allocations(), before);
}

} // namespace
