#include "RendererPool.hxx"

#include "RendererModule.hxx"

#include <velmor/ModelPrs_OffscreenWarmUp.hxx>

namespace velmor::internal {

RendererPool& RendererPool::Instance() {
    // Never destroyed: at exit the GL library may already have torn down what
    // a context needs to be destroyed; the system reclaims it all anyway.
    static RendererPool* const pool = new RendererPool();
    return *pool;
}

void RendererPool::WarmUp(std::uint32_t frameWidth, std::uint32_t frameHeight) {
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        if (myWarming || myIdle) {
            return;
        }
        myWarming = true;
    }
    std::unique_ptr<FrameRenderer> renderer;
    try {
        std::string error;
        renderer = RendererModule::CreateShared(error);
        // A renderer that cannot draw the warm-up frame is left to a viewport
        // to make again and report why.
        if (renderer &&
            (!renderer->WarmUp(frameWidth, frameHeight, error) || !renderer->Detach())) {
            renderer.reset();
        }
    } catch (...) {
        renderer.reset();
    }
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        myWarming = false;
        if (!myIdle) {
            myIdle = std::move(renderer);
        }
    }
    myWarmedUp.notify_all();
}

std::unique_ptr<FrameRenderer> RendererPool::Take(std::string& error) {
    {
        std::unique_lock<std::mutex> lock(myMutex);
        myWarmedUp.wait(lock, [this] { return !myWarming; });
        if (myIdle) {
            return std::move(myIdle);
        }
    }
    return RendererModule::CreateShared(error);
}

void RendererPool::Give(std::unique_ptr<FrameRenderer> renderer) {
    if (!renderer || !renderer->Detach()) {
        return;
    }
    const std::lock_guard<std::mutex> lock(myMutex);
    if (!myIdle) {
        myIdle = std::move(renderer);
    }
}

} // namespace velmor::internal

extern "C" void ModelPrs_WarmUpOffscreenRenderer() {
    velmor::internal::RendererPool::Instance().WarmUp(0, 0);
}

extern "C" void ModelPrs_WarmUpOffscreenRendererForSize(std::uint32_t width, std::uint32_t height) {
    velmor::internal::RendererPool::Instance().WarmUp(width, height);
}
