// A JNIEnv whose exception functions record what the native code asked
// for and whose string functions hand out strings made by the test; every
// other function pointer is null, so an unexpected JNI call fails loudly.
#ifndef VELMOR_TESTS_BINDINGS_FAKEJNIENV_HXX
#define VELMOR_TESTS_BINDINGS_FAKEJNIENV_HXX

#include <jni.h>

#include <list>
#include <set>
#include <string>
#include <vector>

namespace velmor {
namespace testing {

class FakeJniEnv {
public:
    FakeJniEnv() {
        myTable.ExceptionClear = &ExceptionClear;
        myTable.FindClass = &FindClass;
        myTable.ThrowNew = &ThrowNew;
        myTable.GetStringLength = &GetStringLength;
        myTable.GetStringChars = &GetStringChars;
        myTable.ReleaseStringChars = &ReleaseStringChars;
        myEnv.functions = &myTable;
        theCurrent = this;
    }
    ~FakeJniEnv() { theCurrent = nullptr; }
    FakeJniEnv(const FakeJniEnv&) = delete;
    FakeJniEnv& operator=(const FakeJniEnv&) = delete;

    JNIEnv* Env() { return &myEnv; }

    /// Classes FindClass does not find.
    std::set<std::string> missingClasses;
    /// "clear", "find <class>", "throw <class>: <message>" in call order.
    std::vector<std::string> calls;
    /// Class and message of the pending exception; empty when none.
    std::string pendingClass;
    std::string pendingMessage;

    /// A Java string holding text (any UTF-16 units, NUL included), alive as
    /// long as this environment.
    jstring String(const std::u16string& text) {
        myStrings.push_back(text);
        return reinterpret_cast<jstring>(&myStrings.back());
    }

    /// Units handed out by GetStringChars and not released yet.
    int heldStrings = 0;

    /// Leaves an exception pending as if Java code had thrown it.
    void SetPending(const std::string& className, const std::string& message) {
        pendingClass = className;
        pendingMessage = message;
    }

private:
    // FindClass hands out the address of its interned name as the class.
    static void JNICALL ExceptionClear(JNIEnv*) {
        theCurrent->calls.push_back("clear");
        theCurrent->pendingClass.clear();
        theCurrent->pendingMessage.clear();
    }
    static jclass JNICALL FindClass(JNIEnv*, const char* name) {
        theCurrent->calls.push_back(std::string("find ") + name);
        if (theCurrent->missingClasses.count(name)) {
            theCurrent->SetPending("java/lang/NoClassDefFoundError", name);
            return nullptr;
        }
        const std::string& interned = *theCurrent->myClassNames.insert(name).first;
        return reinterpret_cast<jclass>(const_cast<std::string*>(&interned));
    }
    static jint JNICALL ThrowNew(JNIEnv*, jclass cls, const char* message) {
        const std::string& name = *reinterpret_cast<const std::string*>(cls);
        theCurrent->calls.push_back("throw " + name + ": " + message);
        theCurrent->SetPending(name, message);
        return 0;
    }

    static const std::u16string& TextOf(jstring text) {
        return *reinterpret_cast<const std::u16string*>(text);
    }
    static jsize JNICALL GetStringLength(JNIEnv*, jstring text) {
        return static_cast<jsize>(TextOf(text).size());
    }
    static const jchar* JNICALL GetStringChars(JNIEnv*, jstring text, jboolean* isCopy) {
        if (isCopy) {
            *isCopy = JNI_FALSE;
        }
        ++theCurrent->heldStrings;
        return reinterpret_cast<const jchar*>(TextOf(text).data());
    }
    static void JNICALL ReleaseStringChars(JNIEnv*, jstring, const jchar*) {
        --theCurrent->heldStrings;
    }

    static inline FakeJniEnv* theCurrent = nullptr;
    JNINativeInterface_ myTable{};
    JNIEnv myEnv{};
    std::set<std::string> myClassNames;
    std::list<std::u16string> myStrings;
};

} // namespace testing
} // namespace velmor

#endif
