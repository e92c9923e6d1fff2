// The loader's string and path operations on arbitrary UTF-16 input: module
// name matching, default extensions, path joins, absolute-path and separator
// tests, prefix copies and the five bounded copy and append routines. Each
// result is compared with the plain model in common/ReferenceStrings.
#include "FakePlatformScope.h"
#include "FuzzText.h"
#include "ReferenceStrings.h"
#include "loader/BoundedCopy.h"
#include "loader/ModuleNames.h"
#include "loader/WideString.h"

#include <cstring>
#include <vector>

namespace {

using namespace driverapi;
namespace ref = fuzz::reference;
using fuzz::ExactWide;
using fuzz::fromWide;

// Each loader routine gets the inputs through ExactWide, and its answer must equal what the plain
// model gives for the same std::u16string. A failed check reports both texts.
void checkNamesAndPaths(const std::u16string& a, const std::u16string& b) {
    ExactWide first(a), second(b);
    FUZZ_CHECK(HasPathSeparator(first.get()) == ref::hasPathSeparator(a), a, b);
    FUZZ_CHECK(IsAbsolutePath(first.get()) == ref::isAbsolutePath(a), a, b);
    FUZZ_CHECK(ModuleFileNameMatches(first.get(), second.get()) == ref::moduleFileNameMatches(a, b),
               a, b);

    // WithDefaultExtension and JoinPath return a LocalString. A null result counts as a failure,
    // so each check needs both a result and equal text.
    LocalString settled = WithDefaultExtension(first.get());
    FUZZ_CHECK(settled && fromWide(settled.get()) == ref::withDefaultExtension(a), a, b);

    LocalString joined = JoinPath(first.get(), second.get());
    FUZZ_CHECK(joined && fromWide(joined.get()) == ref::joinPath(a, b), a, b);
    // A null directory or a null name makes JoinPath return the other operand unchanged, with
    // nothing added. These two calls hold that rule for every input.
    LocalString noDirectory = JoinPath(nullptr, second.get());
    FUZZ_CHECK(noDirectory && fromWide(noDirectory.get()) == b, a, b);
    LocalString noName = JoinPath(first.get(), nullptr);
    FUZZ_CHECK(noName && fromWide(noName.get()) == a, a, b);

    // The copy must equal the input exactly, including when the input is empty.
    LocalString copy = DuplicateString(first.get());
    FUZZ_CHECK(copy && fromWide(copy.get()) == a, a, b);
}

void checkPrefix(FuzzedDataProvider& in, const std::u16string& a) {
    // The edge counts straddle zero, INT32_MAX and both 64-bit limits, so a narrowing or
    // overflowing count inside DuplicateStringPrefix shows up as a disagreement with the model.
    // The other branch picks small counts from -2 to 80, negative ones included.
    static constexpr int64_t kEdges[] = {-1, 0, 1, 2147483646, 2147483647, INT64_MIN, INT64_MAX};
    int64_t count =
        in.ConsumeBool() ? in.PickValueInArray(kEdges) : in.ConsumeIntegralInRange<int64_t>(-2, 80);
    ExactWide text(a);
    LocalString prefix = DuplicateStringPrefix(text.get(), count);
    auto expected = ref::duplicatePrefix(a, count);
    // A nullopt from the model means the count is refused, so the loader must return null in
    // exactly that case. The texts are compared only when both sides produced one.
    FUZZ_CHECK(bool(prefix) == expected.has_value(), a, u"");
    if (prefix)
        FUZZ_CHECK(fromWide(prefix.get()) == *expected, a, *expected);
}

// The expected destination of a copy that is allowed to write `capacity`
// characters: the source, or its truncation with the terminator last.
CopyResult expectedCopy(const std::u16string& source, std::size_t capacity,
                        std::u16string& expected) {
    // Worked example: source "abc" with capacity 4 fits (3 < 4) and gives kCopyOk. With capacity 3
    // it keeps "ab" plus the terminator and gives kCopyInsufficientBuffer. Capacity 0 must never
    // reach here, since capacity - 1 would wrap; the caller returns early on invalid sizes first.
    if (source.size() < capacity) {
        expected = source;
        return kCopyOk;
    }
    expected = source.substr(0, capacity - 1);
    return kCopyInsufficientBuffer;
}

// A destination buffer of exactly `units` characters, filled with a pattern
// so that "left untouched" can be checked.
struct Destination {
    // A request for zero units still gets one unit, so routines given capacity 0 have a real
    // buffer to leave alone. Each unit gets its own non-zero fill value, so any write, even a
    // terminator, changes the snapshot in before.
    explicit Destination(std::size_t units) : units_(units ? units : 1) {
        block.reset(new char16_t[units_]);
        for (std::size_t i = 0; i < units_; ++i)
            block[i] = static_cast<char16_t>(0xA5A5 + i);
        before.assign(block.get(), units_);
    }
    // untouched() compares the whole buffer, not just up to a terminator, so a stray write past
    // one is caught too. text() reads only up to the first zero unit.
    bool untouched() const { return std::u16string(block.get(), units_) == before; }
    std::u16string text() const { return std::u16string(block.get()); }
    std::size_t units_;
    std::unique_ptr<char16_t[]> block;
    std::u16string before;
};

void checkCopies(FuzzedDataProvider& in, const std::u16string& source) {
    ExactWide src(source);
    // capacity counts characters. Byte routines are given the byte count derived from it below.
    std::size_t capacity = in.ConsumeIntegralInRange<std::size_t>(0, 80);

    enum Routine { kChars, kBytes, kCharsN, kAppendChars, kAppendBytes, kCount };
    auto routine = static_cast<Routine>(in.ConsumeIntegralInRange<int>(0, kCount - 1));
    bool oddBytes = in.ConsumeBool();
    // The count is either one past kMaxCopyCount, which CopyCharsN must refuse, or a small count
    // that may be shorter or longer than the source.
    std::size_t count = in.ConsumeBool() ? static_cast<std::size_t>(kMaxCopyCount) + 1
                                         : in.ConsumeIntegralInRange<std::size_t>(0, 80);
    std::u16string existing = fuzz::consumeWide(in, 80);

    // Byte routines get a byte capacity; the buffer holds exactly that.
    uint64_t bytes = capacity * 2 + ((oddBytes && capacity) ? 1 : 0);
    // Worked example: capacity 5 with oddBytes gives 11 bytes, a 6-unit buffer and charCapacity 5,
    // so the odd byte never holds a character. Capacity 0 gives 0 bytes even with oddBytes set.
    Destination dest(routine == kBytes || routine == kAppendBytes ? (bytes + 1) / 2 : capacity);
    // Character routines need room for a terminator (capacity 1 or more), and byte routines need
    // two bytes. An invalid call must return kCopyInvalidParameter and leave the fill as it was.
    bool valid = (routine == kBytes || routine == kAppendBytes) ? bytes >= 2 : capacity >= 1;
    std::size_t charCapacity =
        (routine == kBytes || routine == kAppendBytes) ? bytes / 2 : capacity;

    // Append: the existing text may or may not be terminated within capacity.
    std::size_t existingLength = 0;
    bool existingTerminated = false;
    // For appends, the existing text is clipped to charCapacity and is terminated only if it is
    // shorter than that; otherwise there is no end to append at. The snapshot in before is then
    // retaken, so untouched() compares against this prefilled state.
    if (routine == kAppendChars || routine == kAppendBytes) {
        existingLength = existing.size() < charCapacity ? existing.size() : charCapacity;
        std::memcpy(dest.block.get(), existing.data(), existingLength * sizeof(char16_t));
        existingTerminated = existingLength < charCapacity;
        if (existingTerminated)
            dest.block[existingLength] = u'\0';
        dest.before.assign(dest.block.get(), dest.units_);
    }

    CopyResult result = kCopyOk;
    // Each routine gets its size in its own unit: characters for the Chars routines, and bytes,
    // possibly odd, for the Bytes routines. dest always holds at least that many bytes.
    switch (routine) {
    case kChars:
        result = CopyChars(dest.block.get(), capacity, src.get());
        break;
    case kBytes:
        result = CopyBytes(dest.block.get(), bytes, src.get());
        break;
    case kCharsN:
        result = CopyCharsN(dest.block.get(), capacity, src.get(), count);
        break;
    case kAppendChars:
        result = AppendChars(dest.block.get(), capacity, src.get());
        break;
    case kAppendBytes:
        result = AppendBytes(dest.block.get(), bytes, src.get());
        break;
    // kCount is never picked, because the range ends at kCount - 1; the case only keeps the switch
    // complete.
    case kCount:
        break;
    }

    if (!valid) {
        FUZZ_CHECK(result == kCopyInvalidParameter && dest.untouched(), source, u"");
        return;
    }
    std::u16string expected;
    CopyResult expectedResult = kCopyOk;
    switch (routine) {
    case kChars:
    case kBytes:
        expectedResult = expectedCopy(source, charCapacity, expected);
        break;
    case kCharsN:
        // An over-long count is refused before any copy, yet the destination must still be set to
        // an empty string. The other refusals leave it untouched.
        if (count > kMaxCopyCount) {
            FUZZ_CHECK(result == kCopyInvalidParameter && dest.block[0] == u'\0', source, u"");
            return;
        }
        // Worked example: source "hello" with count 3 and capacity 10 gives "hel" and kCopyOk.
        // With capacity 3 it gives "he" and kCopyInsufficientBuffer.
        expectedResult = expectedCopy(source.substr(0, count), charCapacity, expected);
        break;
    case kAppendChars:
    case kAppendBytes:
        if (!existingTerminated) {
            FUZZ_CHECK(result == kCopyInvalidParameter && dest.untouched(), source, existing);
            return;
        }
        // The room left is charCapacity - existingLength, which is at least 1 because the existing
        // text ended inside the buffer. Worked example: capacity 6 with existing "ab" leaves 4, so
        // source "wxyz" yields "abwxy" and kCopyInsufficientBuffer.
        expectedResult = expectedCopy(source, charCapacity - existingLength, expected);
        expected = existing.substr(0, existingLength) + expected;
        break;
    case kCount:
        break;
    }
    // Both the status and the text must match. text() stops at the first zero unit, so the
    // expected terminator must land where the model puts it.
    FUZZ_CHECK(result == expectedResult, source, expected);
    FUZZ_CHECK(dest.text() == expected, source, expected);
}

// Capacities outside the accepted ranges never touch the destination.
void checkInvalidCapacities(const std::u16string& source) {
    ExactWide src(source);
    Destination dest(4);
    // Each character or byte limit is exceeded by one, and AppendBytes gets a single byte, too few
    // for a terminator. All four calls must refuse before writing into the 4-unit buffer.
    FUZZ_CHECK(CopyChars(dest.block.get(), kMaxCopyChars + 1, src.get()) == kCopyInvalidParameter,
               source, u"");
    FUZZ_CHECK(CopyBytes(dest.block.get(), kMaxCopyBytes + 1, src.get()) == kCopyInvalidParameter,
               source, u"");
    FUZZ_CHECK(AppendChars(dest.block.get(), kMaxCopyChars + 1, src.get()) == kCopyInvalidParameter,
               source, u"");
    FUZZ_CHECK(AppendBytes(dest.block.get(), 1, src.get()) == kCopyInvalidParameter, source, u"");
    // One untouched() check after all four calls catches a write by any of them.
    FUZZ_CHECK(dest.untouched(), source, u"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Every loader allocation goes through the platform; the fake one
    // allocates exactly the bytes asked for and counts what is not released.
    fake::FakePlatformScope fake;
    {
        // a and b come from the input in this order. a feeds the name, prefix and capacity checks;
        // b is the second operand and the copy source.
        std::u16string a = fuzz::consumeWide(in);
        std::u16string b = fuzz::consumeWide(in);
        checkNamesAndPaths(a, b);
        checkPrefix(in, a);
        checkCopies(in, b);
        checkInvalidCapacities(a);
    }
    // The block around the checks closes first, so their locals are gone before the counts are
    // read. Any live allocation, bad free or allocation counted as not zero-filled then fails the
    // run.
    FUZZ_CHECK(fake->liveAllocations() == 0 && fake->badFrees() == 0 &&
                   fake->nonZeroFilledAllocations() == 0,
               u"", u"");
    return 0;
}
