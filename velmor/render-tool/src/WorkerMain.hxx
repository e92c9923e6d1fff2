// The body of a worker process.
#ifndef VELMOR_RENDER_WORKERMAIN_HXX
#define VELMOR_RENDER_WORKERMAIN_HXX

#include "ImagePlugin.hxx"
#include "OutputPlan.hxx"

#include <velmor/Base_Writer.hxx>

#include <velmor/ModelData_ReadOptions.hxx>

#include <cstdint>

namespace velmor::render {

/// Renders, with writer, the jobs whose numbers arrive on jobFd and reports
/// on resultFd, until jobFd closes; returns the worker's exit status. Warms
/// the plug-in's renderer up while the first model is read, for pictures of
/// the size the plug-in says the writer's parameters render. The process's signal dispositions are
/// the worker's already (SetWorkerSignals). Under a memory limit (bytes, 0 for none) the worker's
/// allocations are limited (LimitWorkerMemory). Models are read with readOptions.
int ServeJobs(int jobFd, int resultFd, const OutputPlan& plan, const ImagePlugin& plugin,
              const Image_WriterParameters& parameters, Base_Writer& writer,
              const ModelData_ReadOptions& readOptions, std::uint64_t memoryLimitBytes);

} // namespace velmor::render

#endif
