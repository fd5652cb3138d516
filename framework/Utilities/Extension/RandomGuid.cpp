/*
 * Builds GUIDs from sixteen random bytes, or takes them from a source installed at run time. One
 * mutex guards both that source and the default generator's engine. It stays held while the source
 * runs, so a source must not call either public function here.
 */
#include "framework/Utilities/Extension/RandomGuid.h"

#include <mutex>
#include <random>

namespace Grundwerk::Scripts::Utilities::Extension {

namespace {
std::mutex g_mutex;
std::function<RandomGuid()> g_source;

RandomGuid DefaultGuid() {
    static std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    RandomGuid guid{};
    for (int half = 0; half < 2; ++half) {
        uint64_t bits = engine();
        for (int i = 0; i < 8; ++i)
            guid[static_cast<size_t>(half * 8 + i)] = static_cast<uint8_t>(bits >> (8 * i));
    }
    // Keeps the low four bits: 0xAB becomes 0x4B.
    guid[6] = static_cast<uint8_t>((guid[6] & 0x0F) | 0x40);  // version 4
    guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return guid;
}
}  // namespace

RandomGuid NewRandomGuid() {
    std::lock_guard lock(g_mutex);
    return g_source ? g_source() : DefaultGuid();
}

void SetRandomGuidSource(std::function<RandomGuid()> source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

}  // namespace Grundwerk::Scripts::Utilities::Extension
