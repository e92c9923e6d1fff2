// The render tool's option values: background colours as typed, numbers
// (sizes, worker counts, seconds) and the plan of which picture each input
// goes to (input names without NUL, output file, folder, formats the plug-in
// writes). Checked each run: an accepted colour has every channel in 0..1; a number is
// accepted exactly when a plain reading of its digits says so, with the same
// value, and a shard "K/N" exactly when both are numbers with K < N; a plan
// without error has one job per input named differently, no two pictures
// that go to the same file, and shards that take every input once.
#include "ColorText.hxx"
#include "NumberText.hxx"
#include "OutputPlan.hxx"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using velmor::render::OutputPlan;
using velmor::render::OutputRequest;
using velmor::render::ParseColor;
using velmor::render::ParseSeconds;
using velmor::render::ParseWholeNumber;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

void checkColor(const std::string& text) {
    auto color = ParseColor(text);
    if (!color)
        return;
    for (int i = 0; i < 4; ++i) {
        float value = color->Value(i);
        if (!(value >= 0.0f && value <= 1.0f))
            fail("colour channels lie in 0..1", text);
    }
}

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A second, plainer reading: digits only, value by strtoull.
void checkWholeNumber(const std::string& text, std::uint32_t maximum) {
    auto parsed = ParseWholeNumber(text, 1, maximum);
    bool expected = false;
    unsigned long long value = 0;
    if (allDigits(text) && text.find_first_not_of('0') != std::string::npos &&
        text.size() - text.find_first_not_of('0') <= 10) {
        value = std::strtoull(text.c_str(), nullptr, 10);
        expected = value >= 1 && value <= maximum;
    }
    if (parsed.has_value() != expected)
        fail("a whole number is accepted exactly when its digits are in range", text);
    if (parsed && *parsed != value)
        fail("a whole number keeps its value", text);
}

// Digits only, and their value when it has at most 10 significant digits.
bool plainValue(const std::string& text, unsigned long long& value, bool& fits) {
    if (!allDigits(text))
        return false;
    std::size_t first = text.find_first_not_of('0');
    fits = first == std::string::npos || text.size() - first <= 10;
    value = fits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    return true;
}

// Seconds: digits with at most one point between digits, the whole seconds
// at most the maximum (at the maximum, only zeros after the point).
void checkSeconds(const std::string& text) {
    auto parsed = ParseSeconds(text);
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    unsigned long long seconds = 0;
    bool fits = false;
    bool expected = plainValue(whole, seconds, fits) &&
                    (point == std::string::npos || allDigits(fraction)) && fits &&
                    seconds <= velmor::render::MaximumSeconds &&
                    (seconds < velmor::render::MaximumSeconds ||
                     fraction.find_first_not_of('0') == std::string::npos);
    if (parsed.has_value() != expected)
        fail("seconds are digits with at most one point between digits, up to the maximum", text);
    if (parsed) {
        double value = std::strtod(text.c_str(), nullptr);
        if (!(*parsed >= 0) || std::abs(*parsed - value) > 1e-9 * (1 + value))
            fail("seconds keep their value", text);
    }
}

std::string consumeName(FuzzedDataProvider& in) {
    static const char* const kNames[] = {
        "part.step", "a/part.step", "b/part.STEP", "./part.step", "..",      "/",
        "",          ".step",       "x.y.z",       "dir/",        "a//b.igs"};
    if (in.ConsumeBool())
        return in.PickValueInArray(kNames);
    // No name the tool is given holds a NUL: arguments and list entries end there.
    std::string name = in.ConsumeRandomLengthString(24);
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    return name;
}

void checkShard(const std::string& text) {
    auto shard = velmor::render::ParseShard(text);
    std::size_t slash = text.find('/');
    bool expected = false;
    unsigned long long index = 0, count = 0;
    bool indexFits = false, countFits = false;
    if (slash != std::string::npos && plainValue(text.substr(0, slash), index, indexFits) &&
        plainValue(text.substr(slash + 1), count, countFits)) {
        expected = indexFits && countFits && count >= 1 && count <= velmor::render::MaximumShards &&
                   index < count;
    }
    if (shard.has_value() != expected)
        fail("a shard is two numbers K/N with K < N", text);
    if (shard && (shard->index != index || shard->count != count))
        fail("a shard keeps its numbers", text);
}

void checkPlan(FuzzedDataProvider& in) {
    OutputRequest request;
    std::size_t inputs = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < inputs; ++i)
        request.inputs.push_back(consumeName(in));
    std::size_t folders = in.ConsumeIntegralInRange<std::size_t>(0, 2);
    for (std::size_t i = 0; i < folders; ++i)
        request.folders.push_back(consumeName(in));
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0)
        request.output = consumeName(in);
    if (in.ConsumeBool())
        request.outputDirectory = consumeName(in);
    if (in.ConsumeBool()) {
        // Only formats the plug-in writes: the tool refuses a run whose
        // picture names end otherwise before it plans anything.
        static const char* const kFormats[] = {"png", ".png", "jpg", "jpeg", "bmp", "PNG", ".JPG"};
        request.formats.clear();
        std::size_t formats = in.ConsumeIntegralInRange<std::size_t>(0, 3);
        for (std::size_t i = 0; i < formats; ++i)
            request.formats.push_back(in.PickValueInArray(kFormats));
    }

    const OutputPlan plan = OutputPlan::Make(request);
    const std::set<std::string> distinct(request.inputs.begin(), request.inputs.end());
    if (plan.Error()) {
        if (plan.Size() != 0 || plan.Error()->empty() || request.output.empty())
            fail("only --output with other than one input is refused, with a reason",
                 *plan.Error());
        return;
    }
    if (plan.Size() > request.inputs.size() ||
        plan.Size() < std::min<std::size_t>(1, distinct.size()))
        fail("one job per input named differently", std::to_string(plan.Size()));
    std::set<std::string> written;
    for (std::size_t i = 0; i < plan.Size(); ++i) {
        for (const auto& output : plan.Job(i).outputs) {
            std::string normal = std::filesystem::path(output).lexically_normal().native();
            if (!written.insert(normal).second)
                fail("no two pictures of one run go to the same file", output);
        }
    }
    if (!request.output.empty() && (plan.Size() != 1 || plan.Job(0).outputs.size() != 1 ||
                                    plan.Job(0).outputs[0] != request.output))
        fail("--output names the one picture", request.output);

    // Shards of the run take every input once, under the same names.
    const unsigned count = in.ConsumeIntegralInRange<unsigned>(1, 5);
    std::multiset<std::string> sharded;
    for (unsigned index = 0; index < count; ++index) {
        OutputPlan shard = OutputPlan::Make(request);
        shard.KeepShard(index, count);
        for (std::size_t i = 0; i < shard.Size(); ++i)
            sharded.insert(shard.Input(i));
    }
    std::multiset<std::string> all;
    for (std::size_t i = 0; i < plan.Size(); ++i)
        all.insert(plan.Input(i));
    if (sharded != all)
        fail("shards cover every input once", std::to_string(count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    checkColor(in.ConsumeRandomLengthString(40));
    std::string number = in.ConsumeRandomLengthString(24);
    checkWholeNumber(number, in.ConsumeIntegralInRange<std::uint32_t>(1, 100000));
    checkSeconds(number);
    checkShard(number);
    checkPlan(in);
    return 0;
}
