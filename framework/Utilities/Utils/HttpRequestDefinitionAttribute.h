#pragma once
#include <string>
#include <utility>

#include "engine/Kernel/TypeRegistry.h"

namespace Grundwerk::Scripts::Utilities::Utils {

// Names the route of a class that describes an HTTP request.
class HttpRequestDefinitionAttribute : public Engine::Attribute {
public:
    explicit HttpRequestDefinitionAttribute(std::string route) : route_(std::move(route)) {}
    const std::string& Route() const { return route_; }

private:
    std::string route_;
};

}  // namespace Grundwerk::Scripts::Utilities::Utils
