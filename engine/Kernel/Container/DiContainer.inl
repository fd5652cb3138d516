// Template parts of the container; included by DiContainer.h.
#pragma once

namespace Engine {

template <class... TContracts>
auto DiContainer::Bind() {
    static_assert(sizeof...(TContracts) > 0, "Bind needs at least one contract");
    auto binding = AddBinding({TypeOf<TContracts>()...});
    if constexpr (sizeof...(TContracts) == 1) {
        using T = std::tuple_element_t<0, std::tuple<TContracts...>>;
        BindingBuilder<T, T> builder(*this, binding);
        builder.template UseConcrete<T>();
        builder.Provide(detail::DefaultProvider<T>());
        return builder;
    } else {
        return BindingBuilder<detail::Unset, TContracts...>(*this, binding);
    }
}

template <class T>
BindingBuilder<T> DiContainer::BindInterfacesTo() {
    auto binding = AddBinding(InterfacesOf(TypeOf<T>(), false));
    BindingBuilder<T> builder(*this, binding);
    builder.template UseConcrete<T>();
    builder.Provide(detail::DefaultProvider<T>());
    return builder;
}

template <class T>
BindingBuilder<T, T> DiContainer::BindInterfacesAndSelfTo() {
    auto binding = AddBinding(InterfacesOf(TypeOf<T>(), true));
    BindingBuilder<T, T> builder(*this, binding);
    builder.template UseConcrete<T>();
    builder.Provide(detail::DefaultProvider<T>());
    return builder;
}

template <class T, class... Args>
BindingBuilder<Factory<T, Args...>, IFactory<T, Args...>> DiContainer::BindFactory() {
    auto builder = Bind<IFactory<T, Args...>>().template To<Factory<T, Args...>>();
    builder.AsCached();
    return builder;
}

template <class T, class... Args>
BindingBuilder<MemoryPool<T, Args...>, MemoryPool<T, Args...>, IDisposable> DiContainer::BindMemoryPool() {
    auto builder = Bind<MemoryPool<T, Args...>, IDisposable>().template To<MemoryPool<T, Args...>>();
    builder.AsCached();
    return builder;
}

template <class T>
void DiContainer::DeclareSignal() {
    BusForDeclaring(TypeOf<T>())->template DeclareSignal<T>();
    LogSignal(TypeOf<T>());
}

template <class TInstaller, class... Args>
void DiContainer::Install(Args&&... args) {
    static_assert(std::is_base_of_v<Installer, TInstaller>, "Install<T>: T must derive from Installer");
    TInstaller installer(std::forward<Args>(args)...);
    RunInstaller(installer, TypeOf<TInstaller>());
}

template <class TInstaller>
requires std::is_base_of_v<Installer, TInstaller>
void DiContainer::Install(TInstaller& installer) {
    RunInstaller(installer, TypeOf<TInstaller>());
}

template <class T>
std::shared_ptr<T> DiContainer::Resolve() {
    return std::static_pointer_cast<T>(ResolveCore(TypeOf<T>(), true));
}

template <class T>
std::shared_ptr<T> DiContainer::TryResolve() {
    return std::static_pointer_cast<T>(ResolveCore(TypeOf<T>(), false));
}

template <class T>
std::vector<std::shared_ptr<T>> DiContainer::ResolveAll() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& object : ResolveAll(TypeOf<T>())) out.push_back(std::static_pointer_cast<T>(object));
    return out;
}

namespace detail {
// Marks an object being made (or injected) for cycle detection and error messages.
class ResolveFrame {
public:
    ResolveFrame(const void* key, Type type);
    ~ResolveFrame();
    ResolveFrame(const ResolveFrame&) = delete;
    ResolveFrame& operator=(const ResolveFrame&) = delete;
};
}  // namespace detail

template <class T, class... Extra>
std::shared_ptr<T> DiContainer::Instantiate(Extra&&... extra) {
    CheckUsable();
    FinalizePending();
    detail::ResolveFrame frame(TypeOf<T>(), TypeOf<T>());
    return detail::Build<T>(*this, std::forward<Extra>(extra)...);
}

template <class T>
void DiContainer::Inject(T& object) {
    CheckUsable();
    FinalizePending();
    detail::ResolveFrame frame(&object, TypeOf<T>());
    detail::InjectMethod(*this, object);
}

}  // namespace Engine
