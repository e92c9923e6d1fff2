// Java native methods of our own beyond the object methods: transfer a CAD
// file and save the picture, so a Java program can render without a model
// API.
#include <Binding_ExportGuard.hxx>
#include <Binding_HeapObjects.hxx>
#include <Binding_JavaExceptions.hxx>
#include <Binding_JavaExports.hxx>
#include <Binding_ModelFile.hxx>

#include <optional>
#include <string>
#include <string_view>

using velmor::Base_UTF16String;
using velmor::Image_Writer;
using namespace velmor::internal;

namespace {

// Borrowed UTF-16 units of a Java string, released on every path.
class StringUnits {
public:
    StringUnits(JNIEnv* env, jstring text)
        : myEnv(env), myText(text), myLength(env->GetStringLength(text)),
          myUnits(env->GetStringChars(text, nullptr)) {}
    ~StringUnits() {
        if (myUnits) {
            myEnv->ReleaseStringChars(myText, myUnits);
        }
    }
    StringUnits(const StringUnits&) = delete;
    StringUnits& operator=(const StringUnits&) = delete;

    const jchar* Units() const { return myUnits; }
    jsize Length() const { return myLength; }

private:
    JNIEnv* myEnv;
    jstring myText;
    jsize myLength;
    const jchar* myUnits;
};

// The path as framework text; empty when the JVM could not hand the units
// over (an OutOfMemoryError is then pending) or the path holds a NUL (an
// IllegalArgumentException is then pending).
std::optional<Base_UTF16String> PathFrom(JNIEnv* env, jstring path) {
    const StringUnits units(env, path);
    if (!units.Units()) {
        return std::nullopt;
    }
    const std::u16string_view text(reinterpret_cast<const char16_t*>(units.Units()),
                                   static_cast<std::size_t>(units.Length()));
    if (!Binding_IsUsablePath(text)) {
        ThrowJavaException(env, Binding_JavaIllegalArgumentException, Binding_NulInPathText);
        return std::nullopt;
    }
    return Base_UTF16String(std::u16string(text));
}

// Unlike the object methods, these check every argument: they are new
// surface, and a clear Java exception beats a crash.
bool ArgumentsPresent(JNIEnv* env, jlong self, jstring path) {
    if (!self) {
        ThrowJavaException(env, Binding_JavaNullPointerException,
                           "velmor::Image_Writer & reference is null");
        return false;
    }
    if (!path) {
        ThrowJavaException(env, Binding_JavaNullPointerException, "path is null");
        return false;
    }
    return true;
}

// What both methods share: checked arguments, then the path as framework
// text and the writer, with any C++ failure turned into a Java exception.
template <class Action>
jboolean WithWriterAndFile(JNIEnv* env, jlong self, jstring path, Action action) {
    if (!ArgumentsPresent(env, self, path)) {
        return JNI_FALSE;
    }
    return Binding_JavaGuard(env, [env, self, path, &action]() -> jboolean {
        const std::optional<Base_UTF16String> file = PathFrom(env, path);
        if (!file) {
            return JNI_FALSE;
        }
        return action(*Binding_FromHandle<Image_Writer>(self), *file);
    });
}

} // namespace

extern "C" {

jboolean JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1TransferFile(JNIEnv* env, jclass,
                                                                        jlong self, jobject,
                                                                        jstring path) {
    return WithWriterAndFile(
        env, self, path, [env](Image_Writer& writer, const Base_UTF16String& file) -> jboolean {
            const Binding_TransferResult result = Binding_TransferFile(writer, file);
            if (!result.read) {
                ThrowJavaException(env, Binding_JavaIOException, result.readError.ToUTF8().c_str());
                return JNI_FALSE;
            }
            return result.transferred ? JNI_TRUE : JNI_FALSE;
        });
}

jboolean JNICALL Java_velmor_VelmorImageJNI_Image_1Writer_1WriteFile(JNIEnv* env, jclass,
                                                                     jlong self, jobject,
                                                                     jstring path) {
    return WithWriterAndFile(env, self, path,
                             [](Image_Writer& writer, const Base_UTF16String& file) -> jboolean {
                                 return writer.WriteFile(file) ? JNI_TRUE : JNI_FALSE;
                             });
}

} // extern "C"
