// Registration of the managed exception callbacks and the way C# exports
// raise through them.
#include <Binding_CSharpCallbacks.hxx>
#include <Binding_ExportGuard.hxx>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records which callback ran, with its arguments.
std::vector<std::string> theRaised;

// Each callback writes its slot number, so the recorded text shows which slot was called.
template <int Code> void ExceptionCallback(const char* message) {
    theRaised.push_back("exception " + std::to_string(Code) + ": " + message);
}

// A null parameter name is printed as "(null)", which the raise helpers below produce.
template <int Code> void ArgumentCallback(const char* message, const char* paramName) {
    theRaised.push_back("argument " + std::to_string(Code) + ": " + message + " / " +
                        (paramName ? paramName : "(null)"));
}

// Slot i receives callback<i>, so the number recorded for a raised code shows where registration
// stored it.
void RegisterAll() {
    SWIGRegisterExceptionCallbacks_VelmorImage(
        &ExceptionCallback<0>, &ExceptionCallback<1>, &ExceptionCallback<2>, &ExceptionCallback<3>,
        &ExceptionCallback<4>, &ExceptionCallback<5>, &ExceptionCallback<6>, &ExceptionCallback<7>,
        &ExceptionCallback<8>, &ExceptionCallback<9>, &ExceptionCallback<10>);
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(&ArgumentCallback<0>, &ArgumentCallback<1>,
                                                       &ArgumentCallback<2>);
}

} // namespace

// The tables are global, so this test holds only if nothing in the process has registered before
// it runs.
TEST(CSharpCallbackTables, StartOutEmpty) {
    for (int code = 0; code < 11; ++code) {
        // Each entry carries its own index as its code.
        EXPECT_EQ(ExceptionCallbackTable[code].code, code);
        EXPECT_EQ(ExceptionCallbackTable[code].callback, nullptr) << code;
    }
    for (int code = 0; code < 3; ++code) {
        EXPECT_EQ(ArgumentCallbackTable[code].code, code);
        EXPECT_EQ(ArgumentCallbackTable[code].callback, nullptr) << code;
    }
}

TEST(CSharpCallbackTables, RegistrationStoresCallbacksInArgumentOrder) {
    RegisterAll();
    for (int code = 0; code < 11; ++code) {
        theRaised.clear();
        // Raising code i must reach exactly the callback registered in position i.
        velmor::internal::Binding_RaiseCSharpException(
            static_cast<Binding_CSharpExceptionCode>(code), "m");
        ASSERT_EQ(theRaised.size(), 1u);
        EXPECT_EQ(theRaised[0], "exception " + std::to_string(code) + ": m");
    }
    for (int code = 0; code < 3; ++code) {
        theRaised.clear();
        velmor::internal::Binding_RaiseCSharpArgumentException(
            static_cast<Binding_CSharpArgumentCode>(code), "m");
        ASSERT_EQ(theRaised.size(), 1u);
        // The raise helper passes no parameter name, hence "(null)".
        EXPECT_EQ(theRaised[0], "argument " + std::to_string(code) + ": m / (null)");
    }
}

TEST(CSharpCallbackTables, ReRegistrationOverwrites) {
    RegisterAll();
    // A second registration replaces all three slots, nulls included: slot 1 (argument null) now
    // calls callback 7 and slot 0 has no callback.
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(nullptr, &ArgumentCallback<7>, nullptr);
    theRaised.clear();
    velmor::internal::Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentNullException,
                                                           "m");
    // Slot 0 was cleared above, so this call records nothing and only the first raise appears.
    velmor::internal::Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentException, "m");
    EXPECT_EQ(theRaised, std::vector<std::string>{"argument 7: m / (null)"});
}

// A raise whose slot holds no callback is skipped instead of calling through a null pointer.
TEST(CSharpCallbackTables, RaisingWithoutACallbackDoesNothing) {
    SWIGRegisterExceptionCallbacks_VelmorImage(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr);
    SWIGRegisterExceptionArgumentCallbacks_VelmorImage(nullptr, nullptr, nullptr);
    theRaised.clear();
    velmor::internal::Binding_RaiseCSharpException(Binding_CSharpOutOfMemoryException, "m");
    velmor::internal::Binding_RaiseCSharpArgumentException(Binding_CSharpArgumentNullException,
                                                           "m");
    // Registering a null string callback is also accepted.
    SWIGRegisterStringCallback_VelmorImage(nullptr);
    EXPECT_TRUE(theRaised.empty());
}

TEST(CSharpExportGuard, TurnsNativeFailuresIntoManagedExceptions) {
    RegisterAll();
    struct Row {
        const char* name;
        void (*fail)();
        const char* expected;
    };
    // bad_alloc goes to code 8 with a fixed message, a std::exception goes to code 0 with its
    // what() text, and anything else goes to code 0 with a fixed message.
    const Row rows[] = {
        {"heap exhausted", [] { throw std::bad_alloc(); }, "exception 8: out of memory"},
        {"standard failure", [] { throw std::invalid_argument("bad model"); },
         "exception 0: bad model"},
        {"anything else", [] { throw 42; }, "exception 0: unknown native failure"},
    };
    for (const Row& row : rows) {
        theRaised.clear();
        int marker = 0;
        // On success the guard would return &marker; a null result shows the failure path produced
        // the default value.
        void* result = velmor::internal::Binding_CSharpGuard([&row, &marker]() -> void* {
            row.fail();
            return &marker;
        });
        EXPECT_EQ(result, nullptr) << row.name;
        EXPECT_EQ(theRaised, std::vector<std::string>{row.expected}) << row.name;
    }
}
