// The Java exception table and the way native methods raise exceptions.
#include "FakeJniEnv.hxx"

#include <Binding_ExportGuard.hxx>
#include <Binding_JavaExceptions.hxx>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using velmor::testing::FakeJniEnv;

namespace {

// One code and the Java class the table must give for it.
struct ClassRow {
    int code;
    const char* expectedClass;
};

// Every listed code, codes that share a class, and codes past the table.
const ClassRow theClassRows[] = {
    {1, "java/lang/OutOfMemoryError"},     {2, "java/io/IOException"},
    {3, "java/lang/RuntimeException"},     {4, "java/lang/IndexOutOfBoundsException"},
    {5, "java/lang/ArithmeticException"},  {6, "java/lang/IllegalArgumentException"},
    {7, "java/lang/NullPointerException"}, {8, "java/lang/RuntimeException"},
    {9, "java/lang/UnknownError"},         {10, "java/lang/IllegalStateException"},
    {0, "java/lang/UnknownError"},         {11, "java/lang/UnknownError"},
    {-1, "java/lang/UnknownError"},
};

} // namespace

// Codes 0, 11 and -1 match no listed row and fall through to UnknownError.
TEST(JavaExceptionTable, RowWalkFindsTheClassOfEachCode) {
    for (const ClassRow& row : theClassRows) {
        EXPECT_STREQ(velmor::internal::Binding_JavaExceptionClass(row.code), row.expectedClass)
            << "code " << row.code;
    }
}

TEST(JavaExceptionTable, EndsWithTheZeroRow) {
    // Eleven rows: index 10 is the zero-code terminator, and indices 0 to 9 carry codes 1 to 10 in
    // order.
    const Binding_JavaExceptionEntry& last = JavaExceptionTable[10];
    EXPECT_EQ(last.code, 0);
    EXPECT_STREQ(last.javaClass, "java/lang/UnknownError");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(JavaExceptionTable[i].code, i + 1) << "row " << i;
    }
}

TEST(ThrowJavaException, ClearsThenFindsThenThrowsTheTableClass) {
    for (const ClassRow& row : theClassRows) {
        FakeJniEnv jni;
        // An earlier pending exception makes the leading "clear" call visible in the recorded
        // calls.
        jni.SetPending("java/lang/IllegalStateException", "earlier");
        ThrowJavaException(jni.Env(), row.code, "why");
        const std::vector<std::string> expected = {
            "clear", std::string("find ") + row.expectedClass,
            std::string("throw ") + row.expectedClass + ": why"};
        EXPECT_EQ(jni.calls, expected) << "code " << row.code;
        EXPECT_EQ(jni.pendingClass, row.expectedClass);
        EXPECT_EQ(jni.pendingMessage, "why");
    }
}

// When the class cannot be found, no throw call follows; the fake leaves NoClassDefFoundError
// pending instead.
TEST(ThrowJavaException, MissingClassThrowsNothingFurther) {
    FakeJniEnv jni;
    jni.missingClasses.insert("java/lang/NullPointerException");
    ThrowJavaException(jni.Env(), Binding_JavaNullPointerException, "lost");
    const std::vector<std::string> expected = {"clear", "find java/lang/NullPointerException"};
    EXPECT_EQ(jni.calls, expected);
    EXPECT_EQ(jni.pendingClass, "java/lang/NoClassDefFoundError");
}

TEST(JavaExportGuard, TurnsNativeFailuresIntoPendingJavaErrors) {
    struct Row {
        const char* name;
        void (*fail)();
        const char* expectedClass;
        const char* expectedMessage;
    };
    // bad_alloc becomes OutOfMemoryError; a std::exception and anything else both become
    // RuntimeException, with what() or a fixed message.
    const Row rows[] = {
        {"heap exhausted", [] { throw std::bad_alloc(); }, "java/lang/OutOfMemoryError",
         "out of memory"},
        {"standard failure", [] { throw std::runtime_error("broken scene"); },
         "java/lang/RuntimeException", "broken scene"},
        {"anything else", [] { throw 42; }, "java/lang/RuntimeException", "unknown native failure"},
    };
    for (const Row& row : rows) {
        FakeJniEnv jni;
        const jlong result = velmor::internal::Binding_JavaGuard(jni.Env(), [&row]() -> jlong {
            row.fail();
            return 5;
        });
        // A failed call returns 0, not the lambda's 5.
        EXPECT_EQ(result, 0) << row.name;
        EXPECT_EQ(jni.pendingClass, row.expectedClass) << row.name;
        EXPECT_EQ(jni.pendingMessage, row.expectedMessage) << row.name;
    }
}

TEST(JavaExportGuard, SuccessPassesTheResultAndRaisesNothing) {
    FakeJniEnv jni;
    EXPECT_EQ(velmor::internal::Binding_JavaGuard(jni.Env(), []() -> jlong { return 5; }), 5);
    // On success the guard makes no call on the environment at all.
    EXPECT_TRUE(jni.calls.empty());
}
