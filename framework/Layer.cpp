// Registration entry point of the framework layer; filled in as its types arrive.
namespace Snapfolk::Layers {
void Register_framework() {}
}  // namespace Snapfolk::Layers
