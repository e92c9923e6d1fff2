// Native methods of velmor.VelmorImageJNI. Handles are jlong values holding
// the pointer bits (0 is null); sizes cross with all 64 bits.
#ifndef VELMOR_BINDING_JAVAEXPORTS_HXX
#define VELMOR_BINDING_JAVAEXPORTS_HXX

#include <Image_Macros.hxx>

#include <jni.h>

extern "C" {

VELMOR_IMAGE_EXPORT jlong JNICALL Java_velmor_VelmorImageJNI_new_1Image_1WriterParameters(JNIEnv*,
                                                                                          jclass);
VELMOR_IMAGE_EXPORT void JNICALL
Java_velmor_VelmorImageJNI_delete_1Image_1WriterParameters(JNIEnv*, jclass, jlong parameters);
VELMOR_IMAGE_EXPORT jlong JNICALL
Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Width(JNIEnv*, jclass, jlong self, jobject);
VELMOR_IMAGE_EXPORT void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetWidth(
    JNIEnv*, jclass, jlong self, jobject, jlong width);
VELMOR_IMAGE_EXPORT jlong JNICALL
Java_velmor_VelmorImageJNI_Image_1WriterParameters_1Height(JNIEnv*, jclass, jlong self, jobject);
VELMOR_IMAGE_EXPORT void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetHeight(
    JNIEnv*, jclass, jlong self, jobject, jlong height);
VELMOR_IMAGE_EXPORT jlong JNICALL
Java_velmor_VelmorImageJNI_Image_1WriterParameters_1BackgroundColor(JNIEnv*, jclass, jlong self,
                                                                    jobject);
VELMOR_IMAGE_EXPORT void JNICALL
Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetBackgroundColor(JNIEnv*, jclass, jlong self,
                                                                       jobject, jlong color,
                                                                       jobject);
VELMOR_IMAGE_EXPORT jboolean JNICALL
Java_velmor_VelmorImageJNI_Image_1WriterParameters_1ShowPMI(JNIEnv*, jclass, jlong self, jobject);
VELMOR_IMAGE_EXPORT void JNICALL Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SetShowPMI(
    JNIEnv*, jclass, jlong self, jobject, jboolean show);
VELMOR_IMAGE_EXPORT jlong JNICALL
Java_velmor_VelmorImageJNI_Image_1WriterParameters_1SWIGUpcast(JNIEnv*, jclass, jlong parameters);

VELMOR_IMAGE_EXPORT jlong JNICALL Java_velmor_VelmorImageJNI_new_1Image_1Writer(JNIEnv*, jclass);
VELMOR_IMAGE_EXPORT void JNICALL Java_velmor_VelmorImageJNI_delete_1Image_1Writer(JNIEnv*, jclass,
                                                                                  jlong writer);
VELMOR_IMAGE_EXPORT jlong JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1Parameters(JNIEnv*,
                                                                                       jclass,
                                                                                       jlong self,
                                                                                       jobject);
VELMOR_IMAGE_EXPORT void JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1SetParameters(
    JNIEnv*, jclass, jlong self, jobject, jlong parameters, jobject);
VELMOR_IMAGE_EXPORT jlong JNICALL
Java_velmor_VelmorImageJNI_Image_1Writer_1SWIGUpcast(JNIEnv*, jclass, jlong writer);

/// Reads a CAD file (STEP, IGES, BREP, STL) into a new model and transfers
/// it; true when the writer grabbed a picture. A null writer or path throws
/// NullPointerException, an unreadable file IOException with the reason.
VELMOR_IMAGE_EXPORT jboolean JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1TransferFile(
    JNIEnv*, jclass, jlong self, jobject, jstring path);
/// Saves the writer's picture (format by extension); false when there is no
/// picture or the file cannot be written.
VELMOR_IMAGE_EXPORT jboolean JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1WriteFile(
    JNIEnv*, jclass, jlong self, jobject, jstring path);

} // extern "C"

#endif
