// The framework's CAD reader on any bytes, saved as a file of one of the
// formats it reads (the first byte picks the format, the rest is the file).
// Checked each run: a failed read leaves the model as it was and gives one
// line that names the file; a successful read adds at least one root, and
// every colour it brings lies in 0..1 and every point of poly geometry and
// PMI annotations is finite. OCCT's faults are caught as in the render
// tool's workers (OSD::SetSignal), so what still crashes is a finding.
#include "../common/ReaderContract.hxx"

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <OSD.hxx>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace velmor;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

void checkColor(const ModelData_Color& color, const char* what) {
    for (int i = 0; i < 4; ++i) {
        const float value = color.Value(i);
        if (!(value >= 0.0f && value <= 1.0f)) {
            fail(what, "component " + std::to_string(i) + " is " + std::to_string(value));
        }
    }
}

void checkAppearance(const ModelData_Appearance& appearance, const char* what) {
    if (appearance.HasSurfaceColor()) {
        checkColor(appearance.SurfaceColor(), what);
    }
    if (appearance.HasCurveColor()) {
        checkColor(appearance.CurveColor(), what);
    }
}

void checkPoint(const ModelData_Point& p, const char* what) {
    if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z())) {
        fail(what, "a point is not finite");
    }
}

void checkPMI(const ModelData_PMITable& table) {
    for (ModelData_PMITable::SavedViewIterator views(table); views.HasNext();) {
        const ModelData_PMISavedView view = views.Next();
        for (ModelData_PMISavedView::GraphicalElementIterator elements(view); elements.HasNext();) {
            const ModelData_PMIGraphicalElement element = elements.Next();
            checkColor(element.Color(), "annotation colour");
            for (std::size_t i = 0; i < element.NumberOfPolylines(); ++i) {
                for (const ModelData_Point& p : element.PolylineAt(i)) {
                    checkPoint(p, "annotation point");
                }
            }
        }
    }
}

/// Walks what the read brought.
class ModelChecker : public ModelData_Model::ElementVisitor,
                     public ModelData_BRepRepresentation::AppearanceVisitor {
public:
    void operator()(const ModelData_Part& part) override {
        checkElement(part);
        const ModelData_BRepRepresentation brep = part.BRepRepresentation();
        brep.Accept(*this);
        const ModelData_BodyList bodies = brep.Get();
        for (std::size_t i = 0; i < bodies.Size(); ++i) {
            checkAppearance(bodies.Element(i).Appearance(), "body colour");
        }
        const ModelData_PolyRepresentation poly = part.PolyRepresentation(ModelData_RM_FinePoly);
        for (std::size_t i = 0; i < poly.NumberOfTriangleSets(); ++i) {
            const ModelData_PolyTriangleSet& set = poly.TriangleSet(i);
            if (set.HasColor()) {
                checkColor(set.Color(), "triangle set colour");
            }
            for (const ModelData_Point& p : set.Points()) {
                checkPoint(p, "mesh point");
            }
        }
    }
    bool VisitEnter(const ModelData_Instance& instance) override {
        checkElement(instance);
        return true;
    }
    bool VisitEnter(const ModelData_Assembly& assembly) override {
        checkElement(assembly);
        return true;
    }
    void operator()(const TopoDS_Shape&, const ModelData_Appearance& appearance) override {
        checkAppearance(appearance, "sub-shape colour");
    }

private:
    static void checkElement(const ModelData_SceneGraphElement& element) {
        checkAppearance(element.Appearance(), "element colour");
        checkPMI(element.PMI());
    }
};

const char* const theExtensions[] = {".step", ".iges", ".brep", ".stl", ".gltf", ".glb", ".obj"};

/// The folder the inputs are written to, removed when the process ends.
struct InputFolder {
    InputFolder()
        : path(std::filesystem::temp_directory_path() /
               ("velmor-importer-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~InputFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

} // namespace

// No leak checks: OCCT's translators keep per-process tables they never
// free and its allocator hides who asked for a block (cmake/suppressions/lsan.supp
// lists them), so every process would end with thousands of reports to look
// up, seconds each in fork mode. Leaks of our own code are the sanitize and
// memcheck tests' business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const InputFolder folder = [] {
        OSD::SetSignal(false);
        Base_Logger::GlobalInstance().SetConsoleOutput(false);
        // Every reader module is mapped before the first input, so the
        // fuzzer sees their code from the start.
        for (const char* extension : theExtensions) {
            ModelData_ModelReader::PrepareReaderFor(Base_UTF16String(std::string("a") + extension));
        }
        return InputFolder();
    }();
    if (size == 0) {
        return 0;
    }
    const std::filesystem::path path =
        folder.path / (std::string("input") + theExtensions[data[0] % std::size(theExtensions)]);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    ModelChecker checker;
    velmor::fuzz::CheckRead(path, checker, fail);
    return 0;
}
