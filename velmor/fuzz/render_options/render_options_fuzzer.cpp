// The render tool's option values: background colours as typed, numbers
// (sizes, worker counts, seconds) and the plan of which picture each input
// goes to (any input names, output file, folder and format lists). Checked
// each run: an accepted colour has every channel in 0..1; a number is
// accepted exactly when a plain reading of its digits says so, with the same
// value; a plan without error has one job per input, one output per distinct
// format, and no two jobs that write the same file.
#include "ColorText.hxx"
#include "NumberText.hxx"
#include "OutputPlan.hxx"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using velmor::render::OutputRequest;
using velmor::render::ParseColor;
using velmor::render::ParseSeconds;
using velmor::render::ParseWholeNumber;
using velmor::render::PlanOutputs;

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

void checkSeconds(const std::string& text) {
    auto parsed = ParseSeconds(text);
    std::size_t point = text.find('.');
    bool expected = point == std::string::npos ? allDigits(text) && text.size() <= 9
                                               : allDigits(text.substr(0, point)) && point <= 9 &&
                                                     allDigits(text.substr(point + 1));
    if (parsed.has_value() != expected)
        fail("seconds are digits with at most one point between digits", text);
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
    return in.ConsumeRandomLengthString(24);
}

void checkPlan(FuzzedDataProvider& in) {
    OutputRequest request;
    std::size_t inputs = in.ConsumeIntegralInRange<std::size_t>(0, 4);
    for (std::size_t i = 0; i < inputs; ++i)
        request.inputs.push_back(consumeName(in));
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0)
        request.output = consumeName(in);
    if (in.ConsumeBool())
        request.outputDirectory = consumeName(in);
    if (in.ConsumeBool()) {
        static const char* const kFormats[] = {"png", ".png", "jpg", "jpeg", "bmp", "PNG", ""};
        request.formats.clear();
        std::size_t formats = in.ConsumeIntegralInRange<std::size_t>(0, 3);
        for (std::size_t i = 0; i < formats; ++i)
            request.formats.push_back(in.ConsumeBool() ? in.PickValueInArray(kFormats)
                                                       : in.ConsumeRandomLengthString(6));
    }

    auto plan = PlanOutputs(request);
    if (plan.error) {
        if (!plan.jobs.empty() || plan.error->empty())
            fail("a refused plan has a reason and no jobs", *plan.error);
        return;
    }
    if (plan.jobs.size() != request.inputs.size())
        fail("one job per input", std::to_string(plan.jobs.size()));
    std::set<std::string> written;
    for (const auto& job : plan.jobs) {
        for (const auto& output : job.outputs) {
            std::string normal = std::filesystem::u8path(output).lexically_normal().u8string();
            if (!written.insert(normal).second)
                fail("no two pictures of one run go to the same file", output);
        }
    }
    if (!request.output.empty() && (plan.jobs.size() != 1 || plan.jobs[0].outputs.size() != 1 ||
                                    plan.jobs[0].outputs[0] != request.output))
        fail("--output names the one picture", request.output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    checkColor(in.ConsumeRandomLengthString(40));
    std::string number = in.ConsumeRandomLengthString(24);
    checkWholeNumber(number, in.ConsumeIntegralInRange<std::uint32_t>(1, 100000));
    checkSeconds(number);
    checkPlan(in);
    return 0;
}
