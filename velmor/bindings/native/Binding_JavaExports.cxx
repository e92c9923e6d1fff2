// Java native methods of the writer and its parameters. The two null checks
// and a background that is no colour are reported; an exhausted heap or a
// failing constructor leaves an OutOfMemoryError or RuntimeException
// pending and returns the null handle (Binding_ExportGuard).
#include <Binding_ExportGuard.hxx>
#include <Binding_HeapObjects.hxx>
#include <Binding_JavaExceptions.hxx>
#include <Binding_JavaExports.hxx>

#include <Image_BackgroundColor.hxx>

#include <cstdint>
#include <string>

using velmor::Image_Writer;
using velmor::Image_WriterParameters;
using velmor::ModelData_Color;
using namespace velmor::internal;

namespace {

// Dereferences the handle unchecked: it must be nonzero and hold the bits of a live
// Image_WriterParameters.
Image_WriterParameters& ParametersOf(jlong handle) {
    return *Binding_FromHandle<Image_WriterParameters>(handle);
}

// Same as ParametersOf: the handle must be nonzero and hold a live Image_WriterParameters.
Image_Writer& WriterOf(jlong handle) {
    return *Binding_FromHandle<Image_Writer>(handle);
}

} // namespace

extern "C" {

// The pointer bits go to Java as a jlong; the object lives on the framework heap and is released
// by delete_Image_WriterParameters.
jlong JNICALL Java_velmor_VelmorImageJNI_new_1Image_1WriterParameters(JNIEnv* env, jclass) {
    return Binding_JavaGuard(
        env, []() { return Binding_ToHandle(Base_NewOnFrameworkHeap<Image_WriterParameters>()); });
}

void JNICALL Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(JNIEnv*, jclass,
                                                                        jlong parameters) {
    // Unlike the constructors, this runs without a guard; a 0 handle reaches
    // Base_DeleteOnFrameworkHeap as a null pointer.
    Base_DeleteOnFrameworkHeap(Binding_FromHandle<Image_WriterParameters>(parameters));
}

jlong JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Width(JNIEnv*, jclass, jlong self,
                                                                        jobject) {
    // The unsigned 64-bit width is cast to jlong, so a width above 2^63−1 reads as negative in
    // Java.
    return static_cast<jlong>(ParametersOf(self).Width());
}

void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetWidth(JNIEnv*, jclass,
                                                                          jlong self, jobject,
                                                                          jlong width) {
    // A negative Java value wraps here: -1 is stored as 2^64−1, and Width() casts it back to -1.
    ParametersOf(self).SetWidth(static_cast<std::uint64_t>(width));
}

jlong JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Height(JNIEnv*, jclass,
                                                                         jlong self, jobject) {
    return static_cast<jlong>(ParametersOf(self).Height());
}

void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetHeight(JNIEnv*, jclass,
                                                                           jlong self, jobject,
                                                                           jlong height) {
    // Height crosses exactly like the width: all 64 bits, unchanged, in both directions.
    ParametersOf(self).SetHeight(static_cast<std::uint64_t>(height));
}

jlong JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1BackgroundColor(JNIEnv* env,
                                                                                  jclass,
                                                                                  jlong self,
                                                                                  jobject) {
    // The handle is to a new heap copy of the background, not the colour inside the parameters, so
    // changing that copy leaves the parameters unchanged until SetBackgroundColor.
    return Binding_JavaGuard(env, [self]() {
        return Binding_ToHandle(
            Base_NewOnFrameworkHeap<ModelData_Color>(ParametersOf(self).BackgroundColor()));
    });
}

void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetBackgroundColor(
    JNIEnv* env, jclass, jlong self, jobject, jlong color, jobject) {
    if (!color) {
        ThrowJavaException(env, Binding_JavaNullPointerException,
                           "velmor::ModelData_Color const & reference is null");
        return;
    }
    // The command line refuses such a colour too; the settings stay as they were.
    const ModelData_Color& background = *Binding_FromHandle<const ModelData_Color>(color);
    // The checker's text doubles as the exception message; a non-empty text refuses the colour
    // before anything is stored.
    if (const std::string problem = Image_BackgroundColorProblem(background); !problem.empty()) {
        ThrowJavaException(env, Binding_JavaIllegalArgumentException, problem.c_str());
        return;
    }
    // Reached only with a non-null colour that passed the check.
    ParametersOf(self).SetBackgroundColor(background);
}

jboolean JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1ShowPMI(JNIEnv*, jclass,
                                                                             jlong self, jobject) {
    return ParametersOf(self).ShowPMI() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetShowPMI(JNIEnv*, jclass,
                                                                            jlong self, jobject,
                                                                            jboolean show) {
    // Any nonzero jboolean counts as true, not only JNI_TRUE.
    ParametersOf(self).SetShowPMI(show != 0);
}

jlong JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SWIGUpcast(JNIEnv*, jclass,
                                                                             jlong parameters) {
    // The static_cast to the base type may shift the address, so the Java base proxy gets the
    // pointer of the Base_WriterParameters subobject, not necessarily the same bits.
    return Binding_ToHandle(static_cast<velmor::Base_WriterParameters*>(
        Binding_FromHandle<Image_WriterParameters>(parameters)));
}

jlong JNICALL Java_velmor_VelmorImageJNI_new_1Image_1Writer(JNIEnv* env, jclass) {
    return Binding_JavaGuard(
        env, []() { return Binding_ToHandle(Base_NewOnFrameworkHeap<Image_Writer>()); });
}

void JNICALL Java_velmor_VelmorImageJNI_delete_1Image_1Writer(JNIEnv*, jclass, jlong writer) {
    // Deletes through Base_Writer*, the same pointer type SWIGUpcast hands out for a writer.
    Base_DeleteOnFrameworkHeap(
        static_cast<velmor::Base_Writer*>(Binding_FromHandle<Image_Writer>(writer)));
}

jlong JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1Parameters(JNIEnv* env, jclass, jlong self,
                                                                   jobject) {
    return Binding_JavaGuard(env, [self]() {
        // Returns a new heap copy of the writer's parameters, so edits made through it reach the
        // writer only when passed back with SetParameters.
        return Binding_ToHandle(
            Base_NewOnFrameworkHeap<Image_WriterParameters>(WriterOf(self).Parameters()));
    });
}

void JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1SetParameters(JNIEnv* env, jclass,
                                                                     jlong self, jobject,
                                                                     jlong parameters, jobject) {
    // The null check covers the parameters handle; self is used as given.
    if (!parameters) {
        ThrowJavaException(env, Binding_JavaNullPointerException,
                           "velmor::Image_WriterParameters & reference is null");
        return;
    }
    // Assignment copies the given parameters into the writer's own, so the Java object stays
    // separate and may be deleted afterwards.
    WriterOf(self).Parameters() = ParametersOf(parameters);
}

jlong JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1SWIGUpcast(JNIEnv*, jclass, jlong writer) {
    // As with the parameters, the cast may adjust the address to the Base_Writer subobject.
    return Binding_ToHandle(
        static_cast<velmor::Base_Writer*>(Binding_FromHandle<Image_Writer>(writer)));
}

} // extern "C"
