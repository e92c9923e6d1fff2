// Flat colour exports for managed callers, which receive colours from other
// libraries' bindings and must be able to make, read and release them.
#include <velmor/Base_Memory.hxx>
#include <velmor/ModelData_Color.hxx>

#include <jni.h>

#include <cstdint>
#include <new>

using velmor::ModelData_Color;

namespace {
bool ValidIndex(int index) {
    return index >= 0 && index <= 3;
}

// Null when the heap is exhausted: nothing may throw into a managed caller.
ModelData_Color* NewColor() noexcept {
    try {
        return velmor::internal::Base_NewOnFrameworkHeap<ModelData_Color>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DeleteColor(ModelData_Color* color) {
    velmor::internal::Base_DeleteOnFrameworkHeap(color);
}

void ThrowJava(JNIEnv* env, const char* className, const char* message) {
    env->ExceptionClear();
    if (jclass cls = env->FindClass(className)) {
        env->ThrowNew(cls, message);
    }
}

ModelData_Color* FromHandle(jlong handle) {
    return reinterpret_cast<ModelData_Color*>(static_cast<std::intptr_t>(handle));
}
} // namespace

extern "C" {

// C#: a new opaque black colour, or null when memory runs out.
VELMOR_CORE_EXPORT void* CSharp_velmor_new_ModelData_Color() {
    return NewColor();
}

VELMOR_CORE_EXPORT void CSharp_velmor_delete_ModelData_Color(void* color) {
    DeleteColor(static_cast<ModelData_Color*>(color));
}

// Null colours and indices outside 0..3 are ignored.
VELMOR_CORE_EXPORT void CSharp_velmor_ModelData_Color_SetValue(void* color, int index,
                                                               float value) {
    if (color && ValidIndex(index)) {
        static_cast<ModelData_Color*>(color)->SetValue(index, value);
    }
}

// Null colours and indices outside 0..3 read as 0.
VELMOR_CORE_EXPORT float CSharp_velmor_ModelData_Color_Value(void* color, int index) {
    if (!color || !ValidIndex(index)) {
        return 0.0f;
    }
    return static_cast<ModelData_Color*>(color)->Value(index);
}

// Java: handles are the pointer bits; 0 is null.
VELMOR_CORE_EXPORT jlong JNICALL Java_velmor_VelmorCoreJNI_new_1ModelData_1Color(JNIEnv* env,
                                                                                 jclass) {
    ModelData_Color* color = NewColor();
    if (!color) {
        ThrowJava(env, "java/lang/OutOfMemoryError", "velmor::ModelData_Color allocation failed");
        return 0;
    }
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(color));
}

VELMOR_CORE_EXPORT void JNICALL Java_velmor_VelmorCoreJNI_delete_1ModelData_1Color(JNIEnv*, jclass,
                                                                                   jlong handle) {
    DeleteColor(FromHandle(handle));
}

VELMOR_CORE_EXPORT void JNICALL Java_velmor_VelmorCoreJNI_ModelData_1Color_1SetValue(
    JNIEnv* env, jclass, jlong handle, jobject, jint index, jfloat value) {
    if (!handle) {
        ThrowJava(env, "java/lang/NullPointerException",
                  "velmor::ModelData_Color & reference is null");
        return;
    }
    if (!ValidIndex(index)) {
        ThrowJava(env, "java/lang/IndexOutOfBoundsException", "colour index must be 0 to 3");
        return;
    }
    FromHandle(handle)->SetValue(index, value);
}

VELMOR_CORE_EXPORT jfloat JNICALL Java_velmor_VelmorCoreJNI_ModelData_1Color_1Value(
    JNIEnv* env, jclass, jlong handle, jobject, jint index) {
    if (!handle) {
        ThrowJava(env, "java/lang/NullPointerException",
                  "velmor::ModelData_Color & reference is null");
        return 0.0f;
    }
    if (!ValidIndex(index)) {
        ThrowJava(env, "java/lang/IndexOutOfBoundsException", "colour index must be 0 to 3");
        return 0.0f;
    }
    return FromHandle(handle)->Value(index);
}
}
