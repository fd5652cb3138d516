#pragma once
// Transient factories: each Create(args...) makes a new T with injection; `args` are the last
// parameters of T's constructor. Bound with DiContainer::BindFactory<T, Args...>(); consumers
// take a std::shared_ptr<IFactory<T, Args...>>. The container does not keep what they make.
#include <memory>
#include <utility>

#include "engine/Kernel/Container/DiContainer.h"

namespace Engine {

template <class T, class... Args>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual std::shared_ptr<T> Create(Args... args) = 0;
};

template <class T, class... Args>
class Factory final : public IFactory<T, Args...> {
    static_assert(detail::kInjectable<T, Args&&...>,
                  "BindFactory<T, Args...>: T needs a constructor of injected parameters followed by Args");

public:
    explicit Factory(std::weak_ptr<DiContainer> container) : container_(std::move(container)) {}

    std::shared_ptr<T> Create(Args... args) override {
        auto container = container_.lock();
        if (!container)
            throw InvalidOperationException("The container of the factory of " + TypeOf<T>()->FullName() +
                                            " is gone.");
        return container->template Instantiate<T>(std::forward<Args>(args)...);
    }

private:
    std::weak_ptr<DiContainer> container_;
};

}  // namespace Engine
