#pragma once
#include <boost/describe.hpp>

#include <string>

namespace Lorvane::Panekit::Panekit::Signals {

// A balance changed: Amount is what was actually applied (after the cap), FinalValue the new one.
struct OnUpdateCurrencySignal {
    std::string Id;
    int Amount = 0;
    int FinalValue = 0;

    OnUpdateCurrencySignal() = default;
    OnUpdateCurrencySignal(std::string id, int amount, int finalValue)
        : Id(std::move(id)), Amount(amount), FinalValue(finalValue) {}
};
BOOST_DESCRIBE_STRUCT(OnUpdateCurrencySignal, (), (Id, Amount, FinalValue))

// A spend was refused: the balance would have gone below zero.
struct OnNotEnoughCurrencySignal {
    std::string Id;

    OnNotEnoughCurrencySignal() = default;
    explicit OnNotEnoughCurrencySignal(std::string id) : Id(std::move(id)) {}
};
BOOST_DESCRIBE_STRUCT(OnNotEnoughCurrencySignal, (), (Id))

}  // namespace Lorvane::Panekit::Panekit::Signals
