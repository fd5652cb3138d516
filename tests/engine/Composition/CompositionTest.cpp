/*
 * Checks the order in which dependency injection and object lifetime events happen for project
 * containers, scene containers and prefabs. Helper services and components append a line to one
 * shared trace when they are constructed, woken, started or disposed, and tests compare that trace
 * with an exact list. The fixture empties the trace and registers the component types before a
 * test body runs, and disposes the project container after it. Tests that install a project give
 * scene containers a parent from which they take the Clock. Such scene tests clear the trace after
 * installing, so that project lines do not mix with scene lines.
 */
#include <gtest/gtest.h>

#include "engine/Composition/NewComponentOnNewGameObject.h"
#include "engine/Composition/ProjectContext.h"
#include "engine/Composition/SceneContext.h"
#include "engine/Composition/SceneInjection.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Engine::Testing {
namespace {

// The static is built on first use and lives until the process ends, so lines would carry over
// from one test to the next if the fixture did not clear it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

struct Clock {
    int ticks = 0;
};

// Its start and dispose lines appear when it is bound under IInitializable and IDisposable as
// well. The prefab test binds it by its own type, and its trace has no Score.Initialize line.
class ScoreService : public IInitializable, public IDisposable {
public:
    explicit ScoreService(std::shared_ptr<Clock> c) : clock(std::move(c)) {}
    void Initialize() override { Trace().push_back("Score.Initialize"); }
    void Dispose() override { Trace().push_back("Score.Dispose"); }
    std::shared_ptr<Clock> clock;
};

// A component bound on a new object: Construct before Awake, frames afterwards.
class FpsProbe : public Component {
public:
    void Construct(std::shared_ptr<Clock> c) {
        clock = std::move(c);
        Trace().push_back("Fps.Construct");
    }
    std::shared_ptr<Clock> clock;
    int updates = 0;

protected:
    // The text depends on whether clock is set at this moment, so "injected" proves that Construct
    // ran before Awake and not just at some time.
    void Awake() override { Trace().push_back(std::string("Fps.Awake ") + (clock ? "injected" : "empty")); }
    void Update() override { ++updates; }
};

// A scene component that needs a scene service.
class ScoreView : public Component {
public:
    void Construct(std::shared_ptr<ScoreService> s) {
        score = std::move(s);
        // The line starts with the object's name, which lets a test tell apart several views in
        // one trace, such as Hud and Label.
        Trace().push_back(Name() + ".Construct");
    }
    std::shared_ptr<ScoreService> score;
    int updates = 0;

protected:
    void Awake() override { Trace().push_back(Name() + ".Awake " + (score ? "injected" : "empty")); }
    // Each view adds one tick per frame to the Clock behind its service, so the tick count is
    // views times frames. A view without injection still counts its updates but leaves the clock
    // alone.
    void Update() override {
        ++updates;
        if (score) ++score->clock->ticks;
    }
    void OnDestroy() override { Trace().push_back(Name() + ".OnDestroy"); }
};

// The scene's installer: injected from the project before it binds, with a reference set in the
// scene document.
class LevelInstaller : public InstallerComponent {
public:
    void Construct(std::shared_ptr<Clock> c) {
        clock = std::move(c);
        Trace().push_back("LevelInstaller.Construct");
    }
    // The trace line captures what is ready at install time: the injected clock and the button
    // reference from the document. With both present it reads "LevelInstaller.Install injected
    // Play".
    void InstallBindings() override {
        Trace().push_back(std::string("LevelInstaller.Install ") + (clock ? "injected" : "empty") + " " +
                          (button ? button->label : "no button"));
        // The three contracts share one cached instance, so the service that views receive is also
        // the one the container initializes and disposes.
        Container().Bind<ScoreService, IInitializable, IDisposable>().To<ScoreService>().AsCached().NonLazy();
        // FpsProbe is bound in the project container too. Here it yields a separate object that
        // belongs to the scene and goes with it.
        FromNewComponentOnNewGameObject(Container().Bind<FpsProbe>()).AsCached().NonLazy();
    }
    std::shared_ptr<Clock> clock;
    Handle<ButtonStub> button;
    // Describing button lets the loader set it under that name from the document's fields. clock
    // is not described, since it arrives through Construct.
    BOOST_DESCRIBE_CLASS(LevelInstaller, (InstallerComponent), (button), (), ())
};

class CompositionTest : public AssetFixture {
protected:
    CompositionTest() {
        Trace().clear();
        RegisterCompositionTypes();
        RegisterComponent<FpsProbe>();
        RegisterComponent<ScoreView>();
        RegisterComponent<LevelInstaller>();
    }
    // Runs before the base fixture's destructor, while what the base set up still exists. It is
    // also reached in tests that installed no project and in one that has already disposed it, so
    // Dispose has to accept both cases.
    ~CompositionTest() override { Runtime::Current().Project().Dispose(); }

    // Leaves two lines in the trace, Fps.Construct and Fps.Awake, because the non-lazy probe is
    // created during Install. The binding order matters: a test reads the probe's entry at index 1
    // of the binding log.
    static void InstallProject() {
        Runtime::Current().Project().Install([](DiContainer& c) {
            c.Bind<Clock>().AsSingle();
            FromNewComponentOnNewGameObject(c.Bind<FpsProbe>()).AsCached().NonLazy();
        });
    }
};

TEST_F(CompositionTest, ProjectBindingOnANewObjectIsKeptAcrossSceneLoads) {
    InstallProject();
    // A plain reference does not own the container, so it must not be used after the Dispose
    // further down.
    auto& container = *Runtime::Current().Project().Container();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Fps.Construct", "Fps.Awake injected"}));
    GameObject* go = GameObject::Find("FpsProbe");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetScene().Name(), "DontDestroyOnLoad");
    auto fps = container.Resolve<FpsProbe>();
    EXPECT_EQ(fps.get(), go->GetComponent<FpsProbe>());
    EXPECT_EQ(fps->clock, container.Resolve<Clock>());
    EXPECT_EQ(container.BindingLog()[1].ToString(),
              "Bind FpsProbe to FpsProbe from new component on a new game object as cached, non-lazy");

    SceneManager::RegisterScene("Other", [](Scene) {});
    SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(fps->updates, 2) << "it outlives the scene load and runs every frame";

    // go would dangle once the object is destroyed, so the handle is what gets asked about it. The
    // test's own share in the component is dropped before Dispose, leaving no outside owner.
    Handle<GameObject> handle(go);
    fps.reset();
    Runtime::Current().Project().Dispose();
    Frames(1);
    EXPECT_FALSE(handle.IsAlive()) << "the object goes with its container";
    EXPECT_FALSE(log.Contains(LogType::Error, "destroyed while its container")) << "released first";
}

TEST_F(CompositionTest, DestroyingABoundObjectBehindTheContainersBackIsReported) {
    InstallProject();
    // Destroys the object directly while the project container still holds its component. The
    // error is looked for after a frame, and names the component type first and then the object,
    // which here are the same word.
    Object::Destroy(GameObject::Find("FpsProbe"));
    Frames(1);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "FpsProbe on 'FpsProbe' was destroyed while its container still holds it"));
}

TEST_F(CompositionTest, ProjectContextIsInstalledOnce) {
    EXPECT_THROW(Runtime::Current().Project().Container(), InvalidOperationException);
    EXPECT_THROW(Runtime::Current().Project().Install([](DiContainer& c) {
        // NonLazy forces the service to be resolved during Install, which is what makes Install
        // itself throw. A lazy binding would hide the missing Clock until someone asked for the
        // service.
        c.Bind<ScoreService>().AsSingle().NonLazy();  // its Clock is not bound
    }),
                 ResolveException);
    EXPECT_FALSE(Runtime::Current().Project().IsInstalled()) << "a failed install leaves none";
    // Succeeds because the failed attempt left nothing installed. The next call meets a live
    // project container and is refused.
    InstallProject();
    EXPECT_THROW(InstallProject(), InvalidOperationException);
}

// A scene built in code: the context installs, injects the scene's objects before they wake,
// starts the container after they woke and disposes it when the scene goes.
TEST_F(CompositionTest, SceneContextInstallsInjectsStartsAndDisposesInOrder) {
    InstallProject();
    Trace().clear();
    // The builder runs during LoadScene. Adding the context does not wake it on the spot: the
    // installer is added afterwards and still takes part, so waking waits for the builder to
    // finish.
    SceneManager::RegisterScene("Level", [](Scene) {
        auto& context = GameObject::Create("Context").AddComponent<SceneContext>();
        context.AddInstaller([](DiContainer& c) {
            Trace().push_back("Install");
            c.Bind<ScoreService, IInitializable, IDisposable>().To<ScoreService>().AsCached().NonLazy();
        });
        GameObject& hud = GameObject::Create("Hud");
        hud.AddComponent<ScoreView>();
        GameObject::Create("Label", &hud.GetTransform()).AddComponent<ScoreView>();
    });
    Scene level = SceneManager::LoadScene("Level");
    // No frame has run yet, so the whole sequence belongs to LoadScene. Injection reaches children
    // as well as roots, and both views are constructed before either wakes. Score.Initialize comes
    // last although the service was already built for Hud.Construct.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Install", "Hud.Construct", "Label.Construct", "Hud.Awake injected",
                                        "Label.Awake injected", "Score.Initialize"}));
    auto* context = Object::FindObjectOfType<SceneContext>();
    ASSERT_NE(context, nullptr);
    // Kept so that the container can still be queried after its scene is gone. The raw context
    // pointer is not used past that point.
    auto container = context->Container();
    EXPECT_EQ(container->Parent(), Runtime::Current().Project().Container());
    EXPECT_EQ(SceneContext::SceneOf(*container), level);
    // The scene container has no Clock binding of its own, so the request goes up to the parent
    // and returns the same instance.
    EXPECT_EQ(container->Resolve<Clock>(), Runtime::Current().Project().Container()->Resolve<Clock>());

    Frames(3);
    EXPECT_EQ(container->Resolve<ScoreService>()->clock->ticks, 6) << "two views, three frames";

    Trace().clear();
    SceneManager::RegisterScene("Next", [](Scene) {});
    // Loading without a mode replaces Level. Its container is disposed before the scene's objects
    // are destroyed, so Score.Dispose precedes both OnDestroy lines, while the project container
    // stays in use.
    SceneManager::LoadScene("Next");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Score.Dispose", "Hud.OnDestroy", "Label.OnDestroy"}));
    EXPECT_TRUE(container->IsDisposed());
    EXPECT_FALSE(SceneContext::SceneOf(*container).IsValid());
    EXPECT_FALSE(Runtime::Current().Project().Container()->IsDisposed());
}

TEST_F(CompositionTest, AFailingSceneInstallFailsTheLoadAndLeavesNothing) {
    // No project is installed, so no container offers a Clock. The service binding is lazy, and
    // the failure comes when View is injected: ScoreView needs ScoreService, which needs Clock.
    // The throw happens while arguments are resolved, so not even View.Construct is traced.
    SceneManager::RegisterScene("Broken", [](Scene) {
        GameObject::Create("Context").AddComponent<SceneContext>().AddInstaller(
            [](DiContainer& c) { c.Bind<ScoreService>().AsCached(); });
        GameObject::Create("View").AddComponent<ScoreView>();  // needs ScoreService, which needs a Clock
    });
    EXPECT_THROW(SceneManager::LoadScene("Broken", LoadSceneMode::Additive), ResolveException);
    EXPECT_FALSE(SceneManager::GetSceneByName("Broken").IsValid());
    EXPECT_EQ(Trace(), std::vector<std::string>{}) << "nothing woke";
}

TEST_F(CompositionTest, AnInactiveContextDoesNothing) {
    SceneManager::RegisterScene("Quiet", [](Scene) {
        GameObject& go = GameObject::Create("Context");
        // The object is inactive before the context is added, so the context does not wake with
        // the scene and its installer is not called.
        go.SetActive(false);
        go.AddComponent<SceneContext>().AddInstaller([](DiContainer&) { Trace().push_back("Install"); });
    });
    SceneManager::LoadScene("Quiet");
    EXPECT_TRUE(Trace().empty());
}

// A scene document from the catalogue, with its context, its installer component and injected
// components, running frame by frame; unloading disposes its container and releases its load.
TEST_F(CompositionTest, DocumentSceneWithAContextRunsInjectedAndUnloadsCleanly) {
    InstallProject();
    Trace().clear();
    // References are written as object paths: "Installers" names a root and "Hud/Play" a child of
    // Hud. Both point at objects listed later, so they can be resolved only once those objects
    // exist.
    files.Write("Scenes/Level.json", R"({"roots": [
        {"name": "Context", "components": [{"type": "SceneContext", "fields": {"installers": ["Installers"]}}]},
        {"name": "Installers", "components": [{"type": "LevelInstaller", "fields": {"button": "Hud/Play"}}]},
        {"name": "Hud", "components": [{"type": "ScoreView"}],
         "children": [{"name": "Play", "components": [{"type": "ButtonStub", "fields": {"label": "Play"}}]}]}]})");
    // The catalogue path leaves off the .json ending of the file written above.
    Index({R"({"key": "Level", "type": "Scene", "path": "Scenes/Level"})"});

    auto level = catalog.LoadSceneAsync("Level", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_EQ(level.Status(), AsyncOperationStatus::Succeeded) << MessageOf(level.OperationException());
    // LevelInstaller takes its Clock from the project, since its own scene's bindings do not exist
    // yet, and it is constructed once even though it is also an object of the scene. The scene's
    // FpsProbe is created when the container starts, after Hud woke.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"LevelInstaller.Construct", "LevelInstaller.Install injected Play",
                                        "Hud.Construct", "Hud.Awake injected", "Fps.Construct",
                                        "Fps.Awake injected", "Score.Initialize"}));
    Scene scene = level.Result()->GetScene();
    auto roots = scene.GetRootGameObjects();
    // Searches the roots of this scene because the project's probe has the same name and lives in
    // another scene, so a global Find could return that one.
    auto fps =
        std::find_if(roots.begin(), roots.end(), [](GameObject* go) { return go->Name() == "FpsProbe"; });
    ASSERT_NE(fps, roots.end()) << "a scene binding's object is in the scene";
    Handle<GameObject> sceneFps(*fps);

    auto* view = GameObject::Find("Hud")->GetComponent<ScoreView>();
    Frames(2);
    // The frame that finished the load ran one update and Frames(2) ran two more, giving 3. With a
    // single view the clock has 3 ticks as well.
    EXPECT_EQ(view->updates, 3);
    EXPECT_EQ(view->score->clock->ticks, 3);

    Trace().clear();
    auto unload = catalog.UnloadSceneAsync(level);
    Frames(1);
    ASSERT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(Trace().front(), "Score.Dispose");
    EXPECT_EQ(catalog.ReferenceCount("Level"), 0);
    EXPECT_FALSE(sceneFps.IsAlive());
    EXPECT_FALSE(log.Contains(LogType::Error, "destroyed while its container"));
}

TEST_F(CompositionTest, PrefabsInstantiatedThroughTheContainerAreInjectedBeforeTheyWake) {
    files.Write("Prefabs/View.json", R"({"name": "View", "components": [{"type": "ScoreView"}],
        "children": [{"name": "Inner", "components": [{"type": "ScoreView"}]}]})");
    Index({R"({"key": "View", "type": "Prefab", "path": "Prefabs/View"})"});
    // A container without project or scene, so the test has to start and dispose it itself.
    auto container = DiContainer::Create();
    container->Bind<Clock>().AsSingle();
    container->Bind<ScoreService>().AsSingle();
    container->Start();
    GameObject& parent = GameObject::Create("Parent");

    GameObject& byKey = InstantiatePrefab(*container, "View", &parent.GetTransform(), catalog);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"View (Clone).Construct", "Inner.Construct",
                                                 "View (Clone).Awake injected", "Inner.Awake injected"}));
    EXPECT_EQ(byKey.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(catalog.ReferenceCount("View"), 1);

    Trace().clear();
    // Copies a live instance instead of a catalogue entry. The root's name gains a second
    // "(Clone)" while the child keeps its name, and the copy is injected afresh before it wakes.
    GameObject& byTemplate = InstantiatePrefab(*container, byKey);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"View (Clone) (Clone).Construct", "Inner.Construct",
                                        "View (Clone) (Clone).Awake injected", "Inner.Awake injected"}));
    EXPECT_EQ(byTemplate.GetComponent<ScoreView>()->score, container->Resolve<ScoreService>());

    // The container is disposed between the request and its completion, so the operation fails on
    // the next frame. The count stays at 1, held by byKey, which shows that the failed request
    // keeps no reference.
    auto pending = InstantiatePrefabAsync(*container, "View", nullptr, catalog);
    container->Dispose();
    Frames(1);
    EXPECT_EQ(pending.Status(), AsyncOperationStatus::Failed) << "a disposed container injects nothing";
    EXPECT_EQ(catalog.ReferenceCount("View"), 1);
    // The count drops to 0 although byTemplate is not destroyed here: the instance made by key
    // held the reference, and copying it added none.
    Object::Destroy(byKey);
    Frames(1);
    EXPECT_EQ(catalog.ReferenceCount("View"), 0);
}

}  // namespace
}  // namespace Engine::Testing
