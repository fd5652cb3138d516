/*
 * Stores each arriving link as the current address and in the history before firing the event, so
 * handlers already see it in AbsoluteUrl.
 */
#include "engine/Device/DeepLinks.h"

#include "engine/Kernel/Errors.h"

namespace Engine {

void DeepLinks::Activate(std::string url) {
    if (url.empty()) throw ArgumentException("A deep link cannot be empty.", "url");
    absoluteUrl_ = url;
    activations_.push_back(url);
    activated_.Invoke(std::move(url));
}

void DeepLinks::Reset() {
    absoluteUrl_.clear();
    activations_.clear();
    activated_.Clear();
}

}  // namespace Engine
