#pragma once
// Deep links: the address the app was opened with, and links that arrive while it runs.
// Headless, a test sets the launch address before start-up and plays later links with Activate.
#include <string>
#include <vector>

#include "engine/Kernel/Event.h"

namespace Engine {

class IDeepLinks {
public:
    virtual ~IDeepLinks() = default;
    // The address the app was opened with, or the latest link since; empty when none.
    virtual const std::string& AbsoluteUrl() const = 0;
    // Fires with each link that arrives while the app runs.
    virtual Event<std::string>& DeepLinkActivated() = 0;
};

class DeepLinks : public IDeepLinks {
public:
    const std::string& AbsoluteUrl() const override { return absoluteUrl_; }
    Event<std::string>& DeepLinkActivated() override { return activated_; }

    // The app was opened with this address (set before start-up; fires nothing).
    void SetLaunchUrl(std::string url) { absoluteUrl_ = std::move(url); }
    // A link arrives while the app runs: it becomes AbsoluteUrl and the event fires. An empty
    // link throws ArgumentException.
    void Activate(std::string url);
    // The links passed to Activate, in order.
    const std::vector<std::string>& Activations() const { return activations_; }
    // Forgets the address, the links and every handler.
    void Reset();

private:
    std::string absoluteUrl_;
    std::vector<std::string> activations_;
    Event<std::string> activated_;
};

}  // namespace Engine
