/*
 * Gives asset tests components with described fields, files on disk to load them from, and a
 * catalogue to load them with. A test writes documents through the scratch folder, then has the
 * fixture write the index and load it, and then steps frames until its handles finish. The folder
 * is also installed as the process-wide resources path, so two live scratch folders would compete
 * for that setting.
 */
#pragma once
// Test components, a scratch resources folder and a fixture with a catalogue over it.
#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Assets/AssetCatalog.h"
#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Paths.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "tests/support/RuntimeFixture.h"

namespace Engine::Testing {

// Stands in for the audio source component until the real one exists.

class ButtonStub : public Component {
public:
    std::string label;
    int clicks = 0;
    BOOST_DESCRIBE_CLASS(ButtonStub, (Component), (label), (), ())
};

enum class SpinMode { Idle, Fast };
BOOST_DESCRIBE_ENUM(SpinMode, Idle, Fast)

struct SpinLimits {
    float min = 0.0f;
    float max = 0.0f;
};
BOOST_DESCRIBE_STRUCT(SpinLimits, (), (min, max))

class Spinner : public Component {
public:
    float speed = 0.0f;
    SpinMode mode = SpinMode::Idle;
    Vector3 offset;
    Color tint;
    SpinLimits limits;
    Handle<Transform> pivot;
    Handle<ButtonStub> okButton;
    Handle<GameObject> self;
    std::vector<std::string> tags;
    int updates = 0;

    const std::vector<Handle<ButtonStub>>& Buttons() const { return buttons; }

protected:
    void Update() override { ++updates; }

private:
    std::vector<Handle<ButtonStub>> buttons;
    // updates is left out of the described members, while the private buttons list is among them,
    // so field code driven by the description can reach buttons but not the counter.
    BOOST_DESCRIBE_CLASS(Spinner, (Component),
                         (speed, mode, offset, tint, limits, pivot, okButton, self, tags), (), (buttons))
};

inline void RegisterTestComponents() {
    RegisterComponent<ButtonStub>();
    RegisterComponent<Spinner>();
}

// A resources folder of its own, for the life of the object.
class ScratchResources {
public:
    ScratchResources() {
        static std::atomic<int> counter{0};
        // The process id separates test processes running side by side and the counter separates
        // objects within one process: the second object in process 4242 gets the suffix 4242-1.
        root_ = std::filesystem::temp_directory_path() /
                ("snapfolk-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        Paths::SetResourcesPath(root_);
    }
    ~ScratchResources() {
        Paths::Reset();
        // With an error code, remove_all reports a failed deletion without throwing, as an
        // exception leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the same folder a second time, while the first object may still be using
    // it.
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    // Writes resources/<path> (with its extension).
    void Write(const std::string& path, const std::string& text) const {
        auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text can be read
        // back as soon as Write returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& path) const { std::filesystem::remove(root_ / path); }

private:
    std::filesystem::path root_;
};

class AssetFixture : public RuntimeFixture {
protected:
    AssetFixture() { RegisterTestComponents(); }
    ~AssetFixture() override { catalog.Reset(); }

    // Writes the index from the asset entries given as JSON objects.
    void Index(const std::vector<std::string>& assets) {
        std::string text = "{\"assets\": [";
        // The comma goes before every entry but the first, so two entries give [A,B] and an empty
        // list gives [].
        for (size_t i = 0; i < assets.size(); ++i) text += (i ? "," : "") + assets[i];
        files.Write("AssetCatalog.json", text + "]}");
        catalog.Load();
    }

    // Steps frames until the handle is done (at most `max`); the frames it took.
    template <class T>
    int FramesUntilDone(const AsyncOperationHandle<T>& handle, int max = 20) {
        // A result equal to max may also mean that the handle never finished, so check IsDone when
        // that matters.
        int n = 0;
        while (!handle.IsDone() && n < max) {
            Frames(1);
            ++n;
        }
        return n;
    }

    // Declared before the catalogue, so the folder is in place when the catalogue is constructed
    // and outlives it.
    ScratchResources files;
    AssetCatalog catalog;
};

// A null pointer gives an empty string, which lets it be streamed into a failure message for an
// operation that succeeded. Something thrown that is not a std::exception passes through to the
// caller.
inline std::string MessageOf(const std::exception_ptr& e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    }
    return {};
}

}  // namespace Engine::Testing
