// Registration entry point of the game layer; filled in as its types arrive.
namespace Snapfolk::Layers {
void Register_game() {}
}  // namespace Snapfolk::Layers
