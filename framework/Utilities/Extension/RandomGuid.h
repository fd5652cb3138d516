#pragma once
// The fresh random GUID that the random orders give every item as its sort key.
//
// This is the one place where the helpers draw GUIDs: when the kernel's GUID generator
// (Engine::Guid::NewGuid(), with its replaceable source) is available, NewRandomGuid forwards to
// it and tests script that source instead of SetRandomGuidSource.
#include <array>
#include <cstdint>
#include <functional>

namespace Grundwerk::Scripts::Utilities::Extension {

// 128 random bits (a version-4 GUID), ordered byte by byte.
using RandomGuid = std::array<uint8_t, 16>;

RandomGuid NewRandomGuid();

// Replaces the generator behind NewRandomGuid (tests script the order with it); an empty
// function restores the default one, which is seeded from the system's entropy source.
void SetRandomGuidSource(std::function<RandomGuid()> source);

}  // namespace Grundwerk::Scripts::Utilities::Extension
