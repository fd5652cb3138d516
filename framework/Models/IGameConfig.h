#pragma once
#include <boost/describe.hpp>

namespace Models {

// Marks a typed feature configuration held by the kit configuration. Abstract so that "every
// concrete configuration" never lists the marker itself.
class IGameConfig {
public:
    virtual ~IGameConfig() = 0;

protected:
    IGameConfig() = default;
    IGameConfig(const IGameConfig&) = default;
    IGameConfig& operator=(const IGameConfig&) = default;

    BOOST_DESCRIBE_CLASS(IGameConfig, (), (), (), ())
};

inline IGameConfig::~IGameConfig() = default;

}  // namespace Models
