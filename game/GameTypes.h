#pragma once

namespace Lorvane::Snapfolk {
// Registers every type of the program: the game's and, first, those of the layers below it.
// The app calls it once at start-up. Idempotent.
void RegisterGameTypes();
}  // namespace Lorvane::Snapfolk
