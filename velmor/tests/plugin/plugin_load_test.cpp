// The built library as the framework meets it: loaded at run time, found by
// its undecorated entry point, with the framework members it exports.
#include <velmor/Base_AnalyticsCollector.hxx>
#include <velmor/Base_ConverterExportedFactory.hxx>
#include <velmor/Base_LoggerCapture.hxx>
#include <velmor/Base_Memory.hxx>
#include <velmor/Base_Writer_Private.hxx>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace velmor {
namespace {

// Closes the library when the test ends.
class LoadedLibrary {
public:
    // RTLD_NOW binds every undefined symbol at load, so a library that lacks one fails here with
    // dlerror() set rather than at its first call. RTLD_LOCAL keeps its symbols out of the global
    // scope, so Symbol with this handle is how the tests reach them.
    explicit LoadedLibrary(const char* path) : myHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (myHandle) {
            dlclose(myHandle);
        }
    }
    // Copying is deleted so that one object owns the handle and dlclose runs once for it.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool IsLoaded() const { return myHandle != nullptr; }
    // Casts whatever dlsym finds to the caller's pointer type. A missing name gives null, which
    // the tests check before any call. T must match the real signature of the symbol, and nothing
    // here checks that.
    template <class T> T Symbol(const char* name) const {
        return reinterpret_cast<T>(dlsym(myHandle, name));
    }

private:
    void* myHandle;
};

using CreateFactoryFunction = internal::Base_ConverterExportedFactory* (*)();

// The collector is cleared, and the log and the live allocation count are captured, before dlopen.
// Loading must leave all three unchanged: the library may not allocate, record events or log while
// it loads.
TEST(PluginLibrary, LoadingRunsNothingAndTheFactoryWorks) {
    internal::Base_AnalyticsCollector::GlobalInstance().Clear();
    Base_LoggerCapture log;
    const std::size_t before = velmor_live_allocations();

    LoadedLibrary library(VELMOR_IMAGE_LIBRARY_PATH);
    ASSERT_TRUE(library.IsLoaded()) << dlerror();
    EXPECT_EQ(velmor_live_allocations(), before);
    EXPECT_TRUE(internal::Base_AnalyticsCollector::GlobalInstance().Events().empty());
    EXPECT_TRUE(log.Records().empty());

    // The factory entry point is looked up under its plain name, with no C++ mangling.
    const auto create = library.Symbol<CreateFactoryFunction>("CreateConverterFactory");
    ASSERT_NE(create, nullptr);
    internal::Base_ConverterExportedFactory* factory = create();
    ASSERT_NE(factory, nullptr);
    EXPECT_TRUE(factory->IsWritable(Base_UTF16String("shot.jpeg")));
    EXPECT_FALSE(factory->IsWritable(Base_UTF16String("shot.step")));
    EXPECT_FALSE(factory->IsReadable(Base_UTF16String("shot.png")));
    {
        // The writer lives in its own scope so its shared_ptr is released before the factory is
        // deleted and allocations are counted again.
        const std::shared_ptr<Base_Writer> writer = factory->CreateWriter();
        ASSERT_TRUE(writer);
        EXPECT_FLOAT_EQ(writer->Private()->NumericHint(), 10.0f);
        // Plain Base_WriterParameters, not the image writer's own kind, are refused with false.
        EXPECT_FALSE(factory->SetWriterParameters(Base_WriterParameters()));
    }
    delete factory;
    // Deleting the factory after the writer is gone must bring the count back to its value before
    // loading, so nothing made through the library stays allocated.
    EXPECT_EQ(velmor_live_allocations(), before);
}

TEST(PluginLibrary, ExportsTheFrameworkMembersItsHeadersDefine) {
    LoadedLibrary library(VELMOR_IMAGE_LIBRARY_PATH);
    ASSERT_TRUE(library.IsLoaded()) << dlerror();
    // Each name must resolve through the handle, and a failure message names the one that is
    // missing.
    const char* const symbols[] = {
        "_ZN5boost13serialization16singleton_module8get_lockEv",
        "_ZN5boost13serialization16singleton_module4lockEv",
        "_ZN5boost13serialization16singleton_module6unlockEv",
        "_ZN5boost13serialization16singleton_module9is_lockedEv",
        "_ZZN5boost13serialization16singleton_module8get_lockEvE4lock",
        "_ZN6velmor12ModelData_XYC1ERKNS_8internal16ModelData_BaseXYIdEE",
        "_ZN6velmor13ModelData_XYZC1ERKNS_8internal17ModelData_BaseXYZIdEE",
        "_ZN6velmor24ModelPrs_BackgroundStyleC1Ev",
        "_ZN6velmor8internal25ModelPrs_InteractiveEventC1Ev",
        "_ZNK6velmor8internal28ModelPrs_ViewPortImplBackend16SelectionEnabledEv",
        "_ZNK6velmor8internal28ModelPrs_ViewPortImplBackend16HighlightEnabledEv",
        "_ZNK6velmor8internal28ModelPrs_ViewPortImplBackend18ControlMouseButtonEv",
        "_ZNK6velmor8internal28ModelPrs_ViewPortImplBackend16CurrentMouseModeEv",
        "_ZNK6velmor8internal28ModelPrs_ViewPortImplBackend20CameraProjectionTypeEv",
        "_ZNK6velmor8internal28ModelPrs_ViewPortImplBackend16AntialiasingModeEv",
        "_ZN6velmor30ModelAlgo_BRepMesherParametersC1Ev",
        "_ZN6velmor35ModelPrs_SceneNodeFactoryParametersC1Ev",
        "_ZN6velmor15ModelData_ModelC1Ev",
        "_ZNK6velmor18ModelData_BodyList5FirstEv",
        "_ZN6velmor12Image_WriterC1Ev",
        "_ZN6velmor22Image_WriterParametersC1Ev",
        "_ZN6velmor8internal20Image_Writer_PrivateC1Ev",
        "_ZN6velmor8internal27Image_ModelSceneNodeFactoryC1Ev",
        "_ZN6velmor8internal29Image_DrawingSceneNodeFactoryC1Ev",
    };
    for (const char* symbol : symbols) {
        EXPECT_NE(library.Symbol<void*>(symbol), nullptr) << symbol;
    }
}

TEST(PluginLibrary, ExportedMembersBehaveAsTheirHeadersSay) {
    LoadedLibrary library(VELMOR_IMAGE_LIBRARY_PATH);
    ASSERT_TRUE(library.IsLoaded()) << dlerror();

    // singleton_module has no data: its members act on the library's flag.
    using Member = void (*)(void*);
    using Query = bool (*)(void*);
    // Each member takes an object address as its first argument. This byte's address is passed
    // there, and, as the comment above says, the members read no data through it.
    char module = 0;
    const auto lock = library.Symbol<Member>("_ZN5boost13serialization16singleton_module4lockEv");
    const auto unlock =
        library.Symbol<Member>("_ZN5boost13serialization16singleton_module6unlockEv");
    const auto isLocked =
        library.Symbol<Query>("_ZN5boost13serialization16singleton_module9is_lockedEv");
    // This symbol is a variable, not a function, so reading through this pointer shows directly
    // what lock and unlock did to the library's flag.
    const auto flag =
        library.Symbol<bool*>("_ZZN5boost13serialization16singleton_module8get_lockEvE4lock");
    ASSERT_TRUE(lock && unlock && isLocked && flag);
    EXPECT_FALSE(isLocked(&module));
    lock(&module);
    EXPECT_TRUE(isLocked(&module));
    // lock must both report true through isLocked and set the shared flag itself.
    EXPECT_TRUE(*flag);
    unlock(&module);
    EXPECT_FALSE(*flag);

    using CopyConstructor = void (*)(void*, const void*);
    // Each copy constructor is called on plain double arrays, the object laid out as its
    // coordinates in order. memcmp compares bits, so the values must come through exactly.
    const double xyz[3] = {1.5, -2.5, 3.25};
    double copied[3] = {0, 0, 0};
    library.Symbol<CopyConstructor>(
        "_ZN6velmor13ModelData_XYZC1ERKNS_8internal17ModelData_BaseXYZIdEE")(copied, xyz);
    EXPECT_EQ(std::memcmp(copied, xyz, sizeof xyz), 0);
    // The two-coordinate constructor takes the same three-double source but must copy only its
    // first two values, 1.5 and -2.5.
    double copiedXY[2] = {0, 0};
    library.Symbol<CopyConstructor>(
        "_ZN6velmor12ModelData_XYC1ERKNS_8internal16ModelData_BaseXYIdEE")(copiedXY, xyz);
    EXPECT_EQ(std::memcmp(copiedXY, xyz, sizeof copiedXY), 0);

    using DefaultConstructor = void (*)(void*);
    // Every float starts at 9, so a field the constructor leaves unwritten shows up as 9 rather
    // than as a zero it happened to hold.
    float background[4] = {9, 9, 9, 9};
    library.Symbol<DefaultConstructor>("_ZN6velmor24ModelPrs_BackgroundStyleC1Ev")(background);
    EXPECT_EQ(background[0], 0.0f);
    EXPECT_EQ(background[1], 0.0f);
    EXPECT_EQ(background[2], 0.0f);
    // The default is three zero components followed by 1 in the last slot.
    EXPECT_EQ(background[3], 1.0f);
    // The event gets the same pre-fill, a single int, which must become 0.
    int event = 9;
    library.Symbol<DefaultConstructor>("_ZN6velmor8internal25ModelPrs_InteractiveEventC1Ev")(
        &event);
    EXPECT_EQ(event, 0);
}

} // namespace
} // namespace velmor
