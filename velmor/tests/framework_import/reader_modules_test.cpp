// The readers that are modules of their own: which format each module reads,
// how it is found and what a module that cannot be used says.
#include "ImportModules.hxx"

#include <velmor/ModelData_ModelReader.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace velmor;
using namespace velmor::internal;

namespace {
struct ModuleRow {
    const char* name;
    ImportFormat format;
    const char* module; // null: read by the core library itself
};

const ModuleRow theModuleRows[] = {
    {"STEP", ImportFormat::Step, "VelmorImportStep"},
    {"IGES", ImportFormat::Iges, "VelmorImportIges"},
    {"glTF", ImportFormat::Gltf, "VelmorImportMesh"},
    {"OBJ", ImportFormat::Obj, "VelmorImportMesh"},
    {"BREP", ImportFormat::BRep, nullptr},
    {"STL", ImportFormat::Stl, nullptr},
};

std::string ModuleText(const char* module) {
    return module != nullptr ? module : "(core library)";
}
} // namespace

TEST(ReaderModules, EachFormatIsReadByItsModuleWhichLoads) {
    for (const ModuleRow& row : theModuleRows) {
        EXPECT_EQ(ModuleText(ReaderModuleOf(row.format)), ModuleText(row.module)) << row.name;
        std::string error;
        const ModuleImportFunction import = SharedReaderOf(row.format, error);
        EXPECT_EQ(import != nullptr, row.module != nullptr) << row.name << ": " << error;
        if (row.module != nullptr) {
            EXPECT_TRUE(std::filesystem::exists(ReaderModulePath(row.module))) << row.name;
        }
    }
}

TEST(ReaderModules, ReadersArePreparedByTheNameOfAFileTheyRead) {
    for (const char* name : {"a.step", "b.IGS", "c.glb", "d.obj", "e.brep", "f.stl"}) {
        EXPECT_TRUE(ModelData_ModelReader::PrepareReaderFor(Base_UTF16String(name))) << name;
    }
    for (const char* name : {"a.txt", "no-extension", ""}) {
        EXPECT_FALSE(ModelData_ModelReader::PrepareReaderFor(Base_UTF16String(name))) << name;
    }
}

TEST(ReaderModules, AModuleThatCannotBeLoadedSaysWhich) {
    const std::filesystem::path missing = ReaderModulePath("VelmorImportNoSuchFormat");
    std::string error;
    const ReaderModule module = LoadReaderModule(missing, error);
    EXPECT_EQ(module.import, nullptr);
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

TEST(ReaderModules, ALibraryWithoutTheEntryIsNoReader) {
    // The view library loads, but reads nothing.
    const std::filesystem::path view = ReaderModulePath("VelmorView");
    std::string error;
    const ReaderModule module = LoadReaderModule(view, error);
    EXPECT_EQ(module.import, nullptr);
    EXPECT_EQ(error, view.string() + " does not export VelmorImportModule");
}
