#pragma once

namespace Lorvane::Snapfolk {
// Registers every type of the program: the game's and, first, those of the layers below it.
// The app calls it once its runtime is made; each runtime needs it once (the type registry is
// the program's, the sequence track kinds are the runtime's). Idempotent.
void RegisterGameTypes();
}  // namespace Lorvane::Snapfolk
