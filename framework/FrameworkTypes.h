#pragma once
// Registration of the framework layer's types with the type registry (C++ cannot list the
// classes of a module by itself), and of its sequence track kinds with the current runtime.
// Called once per runtime, before the container is composed; calling it again does nothing new.
// Each area of the framework adds its own function here.
namespace Grundwerk::Scripts {

void RegisterFrameworkTypes();

void RegisterKitConfigTypes();
void RegisterLogServiceTypes();
void RegisterUserDataTypes();
void RegisterApplicationServiceTypes();
void RegisterBlueprintServiceTypes();
void RegisterCoreServiceTypes();
void RegisterSequenceUtilsTypes();
void RegisterUIKitTypes();
void RegisterScreenFlowTypes();
void RegisterScreenManagerTypes();

}  // namespace Grundwerk::Scripts
