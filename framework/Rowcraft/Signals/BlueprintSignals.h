#pragma once
// The table loading signals, declared by the table-services installer.
#include <boost/describe.hpp>

#include <cstdint>

#include "framework/Rowcraft/Signals/IProgressPercent.h"

namespace Rowcraft::Signals {

// Once at the end of a load, on the main thread.
struct LoadBlueprintDataSucceedSignal {};

// The package step: 1 at once in resource mode; in remote mode 0 when a download starts, then the
// fraction received whenever the total size is known.
class LoadBlueprintDataProgressSignal : public IProgressPercent {
public:
    explicit LoadBlueprintDataProgressSignal(float percent = 0.0f) : percent_(percent) {}
    float Percent() const override { return percent_; }
    void SetPercent(float percent) { percent_ = percent; }

    BOOST_DESCRIBE_CLASS(LoadBlueprintDataProgressSignal, (IProgressPercent), (), (), ())

private:
    float percent_;
};

// The reading step: tables read so far out of every declared table.
class ReadBlueprintProgressSignal : public IProgressPercent {
public:
    int32_t MaxBlueprint = 0;
    int32_t CurrentProgress = 0;

    // CurrentProgress / MaxBlueprint; 1 when there is nothing to read.
    float Percent() const override {
        if (MaxBlueprint <= 0) return 1.0f;
        return static_cast<float>(CurrentProgress) / static_cast<float>(MaxBlueprint);
    }

    BOOST_DESCRIBE_CLASS(ReadBlueprintProgressSignal, (IProgressPercent), (MaxBlueprint, CurrentProgress), (),
                         ())
};

}  // namespace Rowcraft::Signals
