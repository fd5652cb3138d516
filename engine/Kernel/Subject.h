#pragma once
// A source that the owner drives by hand: every OnNext reaches the current subscribers. The
// delivery rules (re-entrant calls, subscribing and disposing during a delivery, the end) are
// those of ObserverList.h. A subscriber that comes after the end gets the end at once.
// Destroying a Subject drops its subscribers without calling them.
#include <exception>
#include <memory>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Observable.h"
#include "engine/Kernel/ObserverList.h"

namespace Engine {

template <class T>
class Subject final : public IObservable<T> {
public:
    Subject() : list_(std::make_shared<detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() override { list_->Drop(); }

    void OnNext(const T& value) { list_->Next(value); }
    // `error` must hold an exception: subscribers may rethrow it.
    void OnError(std::exception_ptr error) {
        if (!error) throw ArgumentNullException("error");
        list_->Error(std::move(error));
    }
    void OnCompleted() { list_->Completed(); }

    bool IsCompleted() const { return list_->IsClosed(); }
    size_t ObserverCount() const { return list_->Count(); }

    Subscription SubscribeObserver(Observer<T> observer) const override {
        return SubscribeTo(list_, std::move(observer));
    }
    AnyObservable<T> AsObservable() const override {
        return AnyObservable<T>(
            [list = list_](Observer<T> observer) { return SubscribeTo(list, std::move(observer)); });
    }

private:
    static Subscription SubscribeTo(const std::shared_ptr<detail::ObserverList<T>>& list,
                                    Observer<T> observer) {
        if (list->IsClosed()) {
            list->DeliverEndTo(observer);
            return Subscription();
        }
        return list->Add(std::move(observer)).subscription;
    }

    std::shared_ptr<detail::ObserverList<T>> list_;
};

}  // namespace Engine
