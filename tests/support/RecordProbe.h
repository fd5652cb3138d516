#pragma once
// A part held through its interface, for the tests of saved records (the key-value store's and
// the user data's): it is written with its concrete type ("$type": "RecordProbe.Wheel").
#include <boost/describe.hpp>

#include "engine/Kernel/Json.h"
#include "engine/Kernel/TypeRegistry.h"

namespace RecordProbe {

struct IPart {
    virtual ~IPart() = default;
};
BOOST_DESCRIBE_STRUCT(IPart, (), ())
struct Wheel : IPart {
    int size = 0;
};
BOOST_DESCRIBE_STRUCT(Wheel, (IPart), (size))

inline void RegisterParts() {
    Engine::Register<IPart>();
    Engine::Json::RegisterRecord<Wheel>();
}

}  // namespace RecordProbe
