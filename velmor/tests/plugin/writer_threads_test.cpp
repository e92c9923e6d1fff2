// Eight writers on eight threads at once, each reading and rendering a model
// of its own (every format): each picture equals the one rendered alone.
#include <Image_Writer.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

const char* const theModels[] = {
    "/usr/share/opencascade/data/step/screw.step",
    "/usr/share/opencascade/data/iges/hammer.iges",
    "/usr/share/opencascade/data/occ/Ball.brep",
    "/usr/share/opencascade/data/stl/shape.stl",
};

/// The picture of the model at path, read and rendered by this thread
/// alone; empty with the reason in problem when that fails.
std::vector<unsigned char> Render(const char* path, std::string& problem) {
    ModelData_Model model;
    ModelData_ModelReader reader;
    if (!reader.Read(Base_UTF16String(path), model)) {
        problem = std::string(path) + ": " + reader.ErrorText().ToUTF8();
        return {};
    }
    Image_Writer writer;
    writer.Parameters().SetWidth(160);
    writer.Parameters().SetHeight(120);
    if (!writer.Transfer(model)) {
        problem = std::string(path) + ": no picture";
        return {};
    }
    const ModelData_PixMap& picture =
        static_cast<internal::Image_Writer_Private*>(writer.Private())->pixMap;
    return std::vector<unsigned char>(picture.PixelData(),
                                      picture.PixelData() + picture.SizeBytes());
}

TEST(ImageWriterThreads, EightWritersAtOnceDrawWhatEachDrawsAlone) {
    constexpr std::size_t theModelCount = sizeof theModels / sizeof theModels[0];
    std::vector<std::vector<unsigned char>> alone;
    for (const char* path : theModels) {
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << "sample data not installed: " << path;
        }
        std::string problem;
        alone.push_back(Render(path, problem));
        ASSERT_FALSE(alone.back().empty()) << problem;
    }

    // Each thread renders two models; every model is drawn by four threads.
    std::vector<std::string> failures(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([t, &alone, &failures] {
            for (std::size_t round = 0; round < 2; ++round) {
                const std::size_t m = (t + round) % theModelCount;
                std::string problem;
                if (Render(theModels[m], problem) != alone[m]) {
                    failures[t] += problem.empty() ? std::string(theModels[m]) +
                                                         " differs from its picture drawn alone; "
                                                   : problem + "; ";
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t t = 0; t < failures.size(); ++t) {
        EXPECT_EQ(failures[t], "") << "thread " << t;
    }
}

} // namespace
} // namespace velmor
