// Several threads reading at once, each with its own reader and model: every
// read of a valid file succeeds with the same content as a read alone.
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Message_ProgressRange.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWObj_CafWriter.hxx>
#include <STEPControl_Writer.hxx>
#include <StlAPI_Writer.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

/// Counts the roots and B-rep or poly parts a model holds, as one line.
std::string Summary(const ModelData_Model& model) {
    // Only roots are counted, so a part nested inside an assembly root adds nothing to the count.
    std::size_t parts = 0;
    for (const ModelData_SceneGraphElement& root : model.Roots()) {
        parts += ModelData_Part::Cast(root).IsNull() ? 0 : 1;
    }
    return std::to_string(model.NumberOfRoots()) + " roots, " + std::to_string(parts) + " parts";
}

class ConcurrentReadTest : public testing::Test {
protected:
    // Runs once for the suite: writes one cylinder of radius 10 and height 30 in six formats into
    // a folder named after the process.
    static void SetUpTestSuite() {
        theFolder = fs::temp_directory_path() / ("velmor-threads-" + std::to_string(::getpid()));
        fs::create_directories(theFolder);
        const TopoDS_Shape shape = BRepPrimAPI_MakeCylinder(10, 30).Shape();
        testing::internal::CaptureStdout(); // the writers report statistics there
        STEPControl_Writer step;
        step.Transfer(shape, STEPControl_AsIs);
        step.Write(PathOf("part.step").c_str());
        // The IGES controller is initialised before the IGES writer is used.
        IGESControl_Controller::Init();
        IGESControl_Writer iges("MM", 1);
        iges.AddShape(shape);
        iges.ComputeModel();
        iges.Write(PathOf("part.iges").c_str());
        testing::internal::GetCapturedStdout();
        BRepTools::Write(shape, PathOf("part.brep").c_str());
        // Meshing with a deflection of 0.5 comes after the B-rep export and before STL, glTF and
        // OBJ, which all write triangles.
        BRepMesh_IncrementalMesh(shape, 0.5);
        StlAPI_Writer().Write(shape, PathOf("part.stl").c_str());
        // The CAF mesh writers take an XDE document, so the meshed shape is added to one.
        Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
        XCAFDoc_DocumentTool::ShapeTool(doc->Main())->AddShape(shape, false);
        TColStd_IndexedDataMapOfStringString noInfo;
        testing::internal::CaptureStdout();
        // True selects binary glTF.
        RWGltf_CafWriter(PathOf("part.glb").c_str(), true)
            .Perform(doc, noInfo, Message_ProgressRange());
        RWObj_CafWriter(PathOf("part.obj").c_str()).Perform(doc, noInfo, Message_ProgressRange());
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite() { fs::remove_all(theFolder); }

    static std::string PathOf(const std::string& name) { return (theFolder / name).string(); }

    static fs::path theFolder;
};

// Out-of-class definition of the static folder shared by the suite's setup, teardown and test.
fs::path ConcurrentReadTest::theFolder;

TEST_F(ConcurrentReadTest, EightThreadsReadEveryFormatAtOnce) {
    const std::vector<std::string> files = {PathOf("part.step"), PathOf("part.iges"),
                                            PathOf("part.brep"), PathOf("part.stl"),
                                            PathOf("part.glb"),  PathOf("part.obj")};
    // Each file is first read alone; these summaries are the baseline every concurrent read must
    // match.
    std::vector<std::string> expected;
    for (const std::string& file : files) {
        ModelData_Model model;
        ModelData_ModelReader reader;
        ASSERT_TRUE(reader.Read(Base_UTF16String(file), model)) << reader.ErrorText().ToUTF8();
        expected.push_back(Summary(model));
    }

    constexpr int threadCount = 8;
    constexpr int readsPerThread = 12;
    std::vector<std::vector<std::string>> failures(threadCount);
    // Threads spin until every one has been created, so their reads overlap instead of running one
    // after another.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // t is captured by value and the rest by reference; each thread writes only to
        // failures[t], so the threads share no written state.
        threads.emplace_back([&, t] {
            while (!go) {
                std::this_thread::yield();
            }
            for (int i = 0; i < readsPerThread; ++i) {
                // Thread t starts at file t mod 6 and steps one file per read: thread 7 starts at
                // index 1, the IGES file, so at any moment threads are on different formats.
                const std::size_t which = static_cast<std::size_t>(t + i) % files.size();
                ModelData_Model model;
                ModelData_ModelReader reader;
                if (!reader.Read(Base_UTF16String(files[which]), model)) {
                    failures[t].push_back(reader.ErrorText().ToUTF8());
                } else if (Summary(model) != expected[which]) {
                    failures[t].push_back(files[which] + ": " + Summary(model));
                }
            }
        });
    }
    go = true;
    // Every thread is joined before the failure lists are read.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < threadCount; ++t) {
        for (const std::string& failure : failures[t]) {
            // Failures are reported from the main thread after joining, one line per failed read,
            // tagged with the thread number.
            ADD_FAILURE() << "thread " << t << ": " << failure;
        }
    }
}

} // namespace
