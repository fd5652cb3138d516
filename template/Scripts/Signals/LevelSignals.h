/*
 * Plain value types announcing that a level started, ended or was skipped, each described to Boost
 * so that reflection can walk its members.
 */
#pragma once
#include <boost/describe.hpp>

#include <memory>
#include <string>

#include "framework/Utilities/Extension/Dictionary.h"

namespace Lorvane::Panekit::Panekit::Signals {

struct LevelStartedSignal {
    int Level = 0;

    LevelStartedSignal() = default;
    explicit LevelStartedSignal(int level) : Level(level) {}
};
BOOST_DESCRIBE_STRUCT(LevelStartedSignal, (), (Level))

struct LevelEndedSignal {
    int Level = 0;
    bool IsWin = false;
    // The play time the caller passed.
    int Time = 0;
    // None when the level controller fires it.
    std::shared_ptr<Grundwerk::Scripts::Utilities::Extension::Dictionary<std::string, int>> CurrentIdToValue;
};
// The member list is kept by hand: a field added to the struct but not here stays invisible to
// reflection. Copies of the signal share one dictionary.
BOOST_DESCRIBE_STRUCT(LevelEndedSignal, (), (Level, IsWin, Time, CurrentIdToValue))

struct LevelSkippedSignal {
    int Level = 0;
    int Time = 0;
};
BOOST_DESCRIBE_STRUCT(LevelSkippedSignal, (), (Level, Time))

}  // namespace Lorvane::Panekit::Panekit::Signals
