/*
 * Text output for rays, where the stream operator writes what ToString builds from both vectors'
 * own text.
 */
#include "engine/Math/Ray.h"

#include <fmt/format.h>

#include <ostream>

namespace Engine {

std::string Ray::ToString() const {
    return fmt::format("Origin: {}, Dir: {}", origin.ToString(), direction.ToString());
}

std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << r.ToString();
}

}  // namespace Engine
