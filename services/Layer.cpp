// Registration entry point of the services layer; filled in as its types arrive.
namespace Snapfolk::Layers {
void Register_services() {}
}  // namespace Snapfolk::Layers
