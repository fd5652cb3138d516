/*
 * Checks GetOrAdd in its two forms: with a factory that returns the value, and with one that
 * returns a Task for it. The typed tests run against three dictionary types. A
 * TaskCompletionSource lets a test hold a load open, look at the dictionary meanwhile, and then
 * decide how and in which order loads finish.
 */
#include "framework/Utilities/Extension/DictionaryExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/Kernel/Task.h"
#include "framework/Utilities/Extension/Dictionary.h"
#include "tests/support/RuntimeFixture.h"

namespace Grundwerk::Scripts::Utilities::Extension {
namespace {

using DictionaryExtensions::GetOrAdd;
using Engine::Task;
using Engine::TaskCompletionSource;

// The typed tests below run once per dictionary type, so they may use only operations that the
// three types share.
template <class D>
class GetOrAddTest : public Engine::Testing::RuntimeFixture {};

using DictionaryTypes = ::testing::Types<std::map<std::string, int>, std::unordered_map<std::string, int>,
                                         Dictionary<std::string, int>>;
TYPED_TEST_SUITE(GetOrAddTest, DictionaryTypes);

TYPED_TEST(GetOrAddTest, CallsTheFactoryOnlyForAMissingKeyAndReadsTheStoredValue) {
    TypeParam dictionary;
    dictionary["a"] = 1;
    int calls = 0;
    // The return type of the factory selects the form: an int gives the direct one, a Task<int>
    // the awaitable one.
    auto factory = [&calls] {
        ++calls;
        return 5;
    };
    EXPECT_EQ(GetOrAdd(dictionary, "a", factory), 1);
    EXPECT_EQ(calls, 0);
    // The result is a reference into the dictionary, so assigning 6 through it changes the stored
    // entry, and the next call reads 6.
    int& added = GetOrAdd(dictionary, "b", factory);
    EXPECT_EQ(added, 5);
    EXPECT_EQ(calls, 1);
    added = 6;
    // Looked up with find because operator[] on a standard map would insert a missing key and hide
    // the failure.
    EXPECT_EQ(dictionary.find("b")->second, 6) << "the result is the dictionary's own value";
    EXPECT_EQ(GetOrAdd(dictionary, "b", factory), 6);
    EXPECT_EQ(calls, 1);
}

TYPED_TEST(GetOrAddTest, AwaitableFormAddsOnceTheFactoryCompletes) {
    TypeParam dictionary;
    dictionary["a"] = 1;
    int calls = 0;
    TaskCompletionSource<int> source;
    auto factory = [&] {
        ++calls;
        return source.GetTask();
    };

    Task<int> present = GetOrAdd(dictionary, "a", factory);
    ASSERT_TRUE(present.IsCompletedSuccessfully()) << "a present key completes without awaiting";
    EXPECT_EQ(present.Result(), 1);
    EXPECT_EQ(calls, 0);

    // The factory has been called by now, but nothing is stored until its task completes, so the
    // key must still be absent.
    Task<int> missing = GetOrAdd(dictionary, "b", factory);
    EXPECT_FALSE(missing.IsCompleted());
    EXPECT_FALSE(dictionary.contains("b"));
    source.SetResult(7);
    // The waiting call must already have resumed and stored its value by the time SetResult
    // returns.
    ASSERT_TRUE(missing.IsCompletedSuccessfully());
    EXPECT_EQ(missing.Result(), 7);
    EXPECT_EQ(dictionary.find("b")->second, 7);
    EXPECT_EQ(calls, 1);
}

TYPED_TEST(GetOrAddTest, AFailingFactoryLeavesTheDictionaryUnchanged) {
    TypeParam dictionary;
    TaskCompletionSource<int> source;
    Task<int> task = GetOrAdd(dictionary, "a", [&] { return source.GetTask(); });
    source.SetException(std::make_exception_ptr(std::runtime_error("no value")));
    ASSERT_TRUE(task.IsFaulted());
    // The failure stays in the task and is thrown again when the result is read. In the direct
    // form below it reaches the caller at once.
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_TRUE(dictionary.empty());

    EXPECT_THROW(GetOrAdd(dictionary, "a", []() -> int { throw std::runtime_error("no value"); }),
                 std::runtime_error);
    EXPECT_TRUE(dictionary.empty());
}

// Two overlapping loads of one key used to make the second fail with a duplicate key; now the
// second returns the value the first stored.
TYPED_TEST(GetOrAddTest, OverlappingAwaitsForOneKeyShareTheFirstStoredValue) {
    TypeParam dictionary;
    TaskCompletionSource<int> first, second;
    Task<int> a = GetOrAdd(dictionary, "k", [&] { return first.GetTask(); });
    // The key is still missing, so this call starts a factory of its own instead of waiting for
    // the first.
    Task<int> b = GetOrAdd(dictionary, "k", [&] { return second.GetTask(); });
    first.SetResult(1);
    // The key now holds 1, so this 2 is dropped and b also yields 1. Without a second look at the
    // dictionary after the await, the two callers would end with different values.
    second.SetResult(2);
    ASSERT_TRUE(a.IsCompletedSuccessfully());
    ASSERT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_EQ(a.Result(), 1);
    EXPECT_EQ(b.Result(), 1);
    EXPECT_EQ(dictionary.find("k")->second, 1);
}

TEST(GetOrAddNoneTest, AStoredNoneIsAValueLikeAnyOther) {
    std::map<int, std::shared_ptr<std::string>> dictionary;
    int calls = 0;
    auto none = [&calls]() -> std::shared_ptr<std::string> {
        ++calls;
        return nullptr;
    };
    EXPECT_EQ(GetOrAdd(dictionary, 1, none), nullptr);
    // Presence is decided by the key, not by the value. Testing the value for null would call the
    // factory again and raise calls to 2.
    EXPECT_EQ(GetOrAdd(dictionary, 1, none), nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Grundwerk::Scripts::Utilities::Extension
