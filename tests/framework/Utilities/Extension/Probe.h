#pragma once
// An instrumented sequence for the tests of the lazy helpers: it records every start, advance
// and disposal of its enumerations in a shared log, and can fail on cue.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Utilities/Extension/Sequence.h"

namespace Grundwerk::Scripts::Utilities::Extension::Testing {

struct ProbeLog {
    std::vector<std::string> events;
    int Count(std::string_view event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    void Clear() { events.clear(); }
};

// An error raised by a probe, so tests can tell it reached them unchanged.
struct ProbeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProbeOptions {
    bool failOnStart = false;
    int failAtAdvance = 0;  // 1-based number of the advance that fails; 0 never
    bool failOnDispose = false;
    bool onlyFirstEnumeration = false;  // later enumerations give nothing
};

template <class T>
class ProbeEnumerator final : public IEnumerator<T> {
public:
    ProbeEnumerator(std::shared_ptr<ProbeLog> log, std::string name, std::vector<T> items,
                    ProbeOptions options)
        : log_(std::move(log)), name_(std::move(name)), items_(std::move(items)), options_(options) {}

    bool MoveNext() override {
        log_->events.push_back(name_ + ".next");
        ++advances_;
        if (options_.failAtAdvance == advances_) throw ProbeError(name_ + " failed");
        if (position_ < items_.size()) {
            current_ = &items_[position_++];
            return true;
        }
        current_ = nullptr;
        return false;
    }
    const T& Current() const override {
        if (!current_) throw std::logic_error(name_ + ": Current without an element");
        return *current_;
    }
    void Dispose() override {
        log_->events.push_back(name_ + ".dispose");
        if (options_.failOnDispose) throw ProbeError(name_ + " dispose failed");
    }

private:
    std::shared_ptr<ProbeLog> log_;
    std::string name_;
    std::vector<T> items_;
    ProbeOptions options_;
    std::size_t position_ = 0;
    int advances_ = 0;
    const T* current_ = nullptr;
};

template <class T>
Sequence<T> Probe(std::shared_ptr<ProbeLog> log, std::string name, std::vector<T> items,
                  ProbeOptions options = {}) {
    auto enumerations = std::make_shared<int>(0);
    return Sequence<T>([=]() -> std::unique_ptr<IEnumerator<T>> {
        log->events.push_back(name + ".start");
        if (options.failOnStart) throw ProbeError(name + " failed to start");
        const bool empty = options.onlyFirstEnumeration && (*enumerations)++ > 0;
        return std::make_unique<ProbeEnumerator<T>>(log, name, empty ? std::vector<T>{} : items, options);
    });
}

// Reads every element of a sequence through one enumeration and disposes it.
template <class T>
std::vector<T> Drain(const Sequence<T>& sequence) {
    return std::vector<T>(sequence.begin(), sequence.end());
}

}  // namespace Grundwerk::Scripts::Utilities::Extension::Testing
