/*
 * Turns container log records into one-line text: signals and installers print only their subject,
 * while bindings go on to their contracts, concrete type, source, scope and conditions.
 */
#include "engine/Kernel/Container/BindingRecord.h"

namespace Engine {

const char* ToString(BindingScope scope) {
    switch (scope) {
        case BindingScope::Transient:
            return "transient";
        case BindingScope::Cached:
            return "cached";
        case BindingScope::Single:
            return "single";
    }
    // Reached only by a value outside the enum, since each named case returns.
    return "?";
}

namespace {
std::string Names(const std::vector<Type>& types) {
    std::string out;
    for (Type t : types) {
        if (!out.empty()) out += ", ";
        out += t ? t->Name() : std::string("?");
    }
    return out;
}
}  // namespace

std::string BindingRecord::ToString() const {
    switch (Kind) {
        case RecordKind::Signal:
            return "Declare " + (Subject ? Subject->Name() : std::string("?"));
        case RecordKind::Installer:
            return "Install " + (Subject ? Subject->Name() : std::string("?"));
        case RecordKind::Binding:
            break;
    }
    // A cached binding of A and B to C without a source reads "Bind A, B to C as cached"; a
    // missing type prints as "?".
    std::string out = "Bind " + Names(Contracts) + " to " + (Concrete ? Concrete->Name() : std::string("?"));
    if (!Source.empty()) out += " from " + Source;
    out += " as ";
    out += Engine::ToString(Scope);
    if (NonLazy) out += ", non-lazy";
    if (!WhenInjectedInto.empty()) out += ", when injected into " + Names(WhenInjectedInto);
    return out;
}

}  // namespace Engine
