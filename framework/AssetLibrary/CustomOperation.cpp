/*
 * Makes pending operations whose work is a stored callback, and can run that callback in the next
 * frame unless the operation was completed earlier.
 */
#include "framework/AssetLibrary/CustomOperation.h"

#include "engine/Kernel/Log.h"
#include "engine/Kernel/Tasks.h"

namespace Grundwerk::Scripts::AssetLibrary {

OperationPtr NewOperation(std::string name, std::function<void(Operation&)> finish) {
    auto op = std::make_shared<Operation>(std::move(name), 1);
    op->execute = std::move(finish);
    op->Acquire();
    return op;
}

void FinishNextFrame(const OperationPtr& op) {
    std::weak_ptr<Operation> weak = op;
    // Holds the operation weakly, so waiting for the frame does not keep a released one alive.
    Engine::NextFrame().OnCompleted([weak] {
        auto o = weak.lock();
        if (!o || o->IsDone() || o->IsDestroyed()) return;
        try {
            o->CompleteNow();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    });
}

}  // namespace Grundwerk::Scripts::AssetLibrary
