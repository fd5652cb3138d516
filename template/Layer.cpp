// Registration entry point of the template layer; filled in as its types arrive.
namespace Snapfolk::Layers {
void Register_template() {}
}  // namespace Snapfolk::Layers
