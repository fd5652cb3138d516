#pragma once
// The Cartesian products of IterTools: every combination taking one element from each input,
// the first input varying slowest and the last fastest, like the digits of an odometer.
//
// The two- and three-input shapes buffer nothing: they start a fresh enumeration of a later
// input for every element of the earlier ones (so the later inputs must give the same elements
// each time for the product to be complete). The list shapes read every input in full into a
// buffer at the first advance and step an odometer over the buffers, handing out a new vector
// per combination; with no inputs the product is one empty vector.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Utilities/Extension/EnumerableExtension.h"
#include "framework/Utilities/Extension/IterToolsZip.h"
#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::IterTools {

namespace detail {

using Extension::detail::ToVector;

template <class R, class F, class A, class B>
class NestedProduct2 final : public Enumerator<R> {
public:
    NestedProduct2(Sequence<A> first, Sequence<B> second, std::shared_ptr<F> selector)
        : first_(std::move(first)), second_(std::move(second)), selector_(std::move(selector)) {}

private:
    void Start() override { a_ = first_.GetEnumerator(); }
    bool Step() override {
        for (;;) {
            if (b_) {
                if (b_->MoveNext()) {
                    this->SetCurrent((*selector_)(a_->Current(), b_->Current()));
                    return true;
                }
                DisposeInOrder(b_);
            }
            if (!a_->MoveNext()) return false;
            b_ = second_.GetEnumerator();
        }
    }
    void Release() override { DisposeInOrder(b_, a_); }

    Sequence<A> first_;
    Sequence<B> second_;
    std::shared_ptr<F> selector_;
    std::unique_ptr<IEnumerator<A>> a_;
    std::unique_ptr<IEnumerator<B>> b_;
};

template <class R, class F, class A, class B, class C>
class NestedProduct3 final : public Enumerator<R> {
public:
    NestedProduct3(Sequence<A> first, Sequence<B> second, Sequence<C> third, std::shared_ptr<F> selector)
        : first_(std::move(first)),
          second_(std::move(second)),
          third_(std::move(third)),
          selector_(std::move(selector)) {}

private:
    void Start() override { a_ = first_.GetEnumerator(); }
    bool Step() override {
        for (;;) {
            if (c_) {
                if (c_->MoveNext()) {
                    this->SetCurrent((*selector_)(a_->Current(), b_->Current(), c_->Current()));
                    return true;
                }
                DisposeInOrder(c_);
            }
            if (b_) {
                if (b_->MoveNext()) {
                    c_ = third_.GetEnumerator();
                    continue;
                }
                DisposeInOrder(b_);
            }
            if (!a_->MoveNext()) return false;
            b_ = second_.GetEnumerator();
        }
    }
    void Release() override { DisposeInOrder(c_, b_, a_); }

    Sequence<A> first_;
    Sequence<B> second_;
    Sequence<C> third_;
    std::shared_ptr<F> selector_;
    std::unique_ptr<IEnumerator<A>> a_;
    std::unique_ptr<IEnumerator<B>> b_;
    std::unique_ptr<IEnumerator<C>> c_;
};

template <class F, SequenceSource A, SequenceSource B>
auto NestedProduct(F resultSelector, A&& first, B&& second) {
    using R = std::decay_t<std::invoke_result_t<F&, const ElementOf<A>&, const ElementOf<B>&>>;
    using E = NestedProduct2<R, F, ElementOf<A>, ElementOf<B>>;
    auto a = AsSequence(std::forward<A>(first));
    auto b = AsSequence(std::forward<B>(second));
    auto selector = std::make_shared<F>(std::move(resultSelector));
    return Sequence<R>([a, b, selector]() -> std::unique_ptr<IEnumerator<R>> {
        return std::make_unique<E>(a, b, selector);
    });
}

template <class F, SequenceSource A, SequenceSource B, SequenceSource C>
auto NestedProduct(F resultSelector, A&& first, B&& second, C&& third) {
    using R =
        std::decay_t<std::invoke_result_t<F&, const ElementOf<A>&, const ElementOf<B>&, const ElementOf<C>&>>;
    using E = NestedProduct3<R, F, ElementOf<A>, ElementOf<B>, ElementOf<C>>;
    auto a = AsSequence(std::forward<A>(first));
    auto b = AsSequence(std::forward<B>(second));
    auto c = AsSequence(std::forward<C>(third));
    auto selector = std::make_shared<F>(std::move(resultSelector));
    return Sequence<R>([a, b, c, selector]() -> std::unique_ptr<IEnumerator<R>> {
        return std::make_unique<E>(a, b, c, selector);
    });
}

// The odometer over buffered inputs.
template <class T>
class BufferedProduct final : public Enumerator<std::vector<T>> {
public:
    explicit BufferedProduct(std::shared_ptr<const std::vector<Sequence<T>>> inputs)
        : inputs_(std::move(inputs)) {}

private:
    void Start() override {
        // Every input is read in full, also after an earlier one turned out to be empty.
        buffers_.reserve(inputs_->size());
        for (const auto& input : *inputs_) buffers_.push_back(ToVector(input));
        positions_.assign(buffers_.size(), 0);
    }
    bool Step() override {
        if (!started_) {
            started_ = true;
            for (const auto& buffer : buffers_)
                if (buffer.empty()) return false;
        } else {
            if (buffers_.empty()) return false;
            for (std::size_t i = buffers_.size(); i-- > 0;) {
                if (++positions_[i] < buffers_[i].size()) break;
                positions_[i] = 0;  // wrapped: back to its first element
                if (i == 0) return false;
            }
        }
        std::vector<T> current;
        current.reserve(buffers_.size());
        for (std::size_t i = 0; i < buffers_.size(); ++i) current.push_back(buffers_[i][positions_[i]]);
        this->SetCurrent(std::move(current));
        return true;
    }
    void Release() override {
        buffers_.clear();
        positions_.clear();
    }

    std::shared_ptr<const std::vector<Sequence<T>>> inputs_;
    std::vector<std::vector<T>> buffers_;
    std::vector<std::size_t> positions_;
    bool started_ = false;
};

template <class T>
Sequence<std::vector<T>> ProductOfList(std::shared_ptr<const std::vector<Sequence<T>>> inputs) {
    return Sequence<std::vector<T>>([inputs]() -> std::unique_ptr<IEnumerator<std::vector<T>>> {
        return std::make_unique<BufferedProduct<T>>(inputs);
    });
}

}  // namespace detail

template <SequenceSource A, SequenceSource B, class F>
requires detail::SelectorOf<F, ElementOf<A>, ElementOf<B>>
auto Product(A&& first, B&& second, F resultSelector) {
    return detail::NestedProduct(std::move(resultSelector), std::forward<A>(first), std::forward<B>(second));
}

template <SequenceSource A, SequenceSource B, SequenceSource C, class F>
requires detail::SelectorOf<F, ElementOf<A>, ElementOf<B>, ElementOf<C>>
auto Product(A&& first, B&& second, C&& third, F resultSelector) {
    return detail::NestedProduct(std::move(resultSelector), std::forward<A>(first), std::forward<B>(second),
                                 std::forward<C>(third));
}

template <SequenceSource A, SequenceSource B>
Sequence<std::pair<ElementOf<A>, ElementOf<B>>> Product(A&& first, B&& second) {
    return detail::NestedProduct(detail::MakePair{}, std::forward<A>(first), std::forward<B>(second));
}

template <SequenceSource A, SequenceSource B, SequenceSource C>
Sequence<std::tuple<ElementOf<A>, ElementOf<B>, ElementOf<C>>> Product(A&& first, B&& second, C&& third) {
    return detail::NestedProduct(detail::MakeTriple{}, std::forward<A>(first), std::forward<B>(second),
                                 std::forward<C>(third));
}

template <detail::SourceList L>
Sequence<std::vector<detail::ListElementOf<L>>> Product(L&& enumerables) {
    return detail::ProductOfList(detail::CollectInputs(std::forward<L>(enumerables)));
}

template <class T>
Sequence<std::vector<T>> Product(std::initializer_list<Sequence<T>> enumerables) {
    return detail::ProductOfList(detail::CollectInputs(std::vector<Sequence<T>>(enumerables)));
}

// The list shape over `enumerable` taken `repeat` times (none for 0 or less: one empty vector).
// The list is made now; `enumerable` is read when the result is enumerated, once per copy.
template <SequenceSource R>
Sequence<std::vector<ElementOf<R>>> Product(R&& enumerable, int repeat) {
    auto copies = Extension::detail::ToVector(
        EnumerableExtension::Repeat(AsSequence(std::forward<R>(enumerable)), repeat));
    return detail::ProductOfList(
        std::make_shared<const std::vector<Sequence<ElementOf<R>>>>(std::move(copies)));
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::IterTools
