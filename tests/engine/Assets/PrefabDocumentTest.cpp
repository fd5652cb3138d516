/*
 * Checks how prefab and scene documents in JSON become template objects, and what is reported when
 * they can't. Parse takes a name and the text, and MakeTemplate builds the tree, sets component
 * fields and turns path strings into handles. The first tests follow one popup document through
 * building and cloning, and one scene document with several roots. The parameterised test runs
 * faulty documents through the same two calls and compares the start of the message.
 */
#include <gtest/gtest.h>

#include "engine/Assets/AssetErrors.h"
#include "engine/Assets/PrefabDocument.h"
#include "engine/Runtime/Runtime.h"
#include "engine/Scene/SceneSystem.h"
#include "engine/Scene/Transform.h"
#include "tests/engine/Assets/AssetTestSupport.h"

namespace Engine::Testing {
namespace {

// References are paths from the root object, with "." for the root itself. Spinner is given by its
// full dotted name and ButtonStub by its short one, as both forms are accepted. Vectors appear
// both as arrays and as objects, and offset leaves out y to show that a partial object is allowed.
const char* kPopup = R"({
  "name": "Popup", "tag": "Dialog", "layer": "UI",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": {"x": 2, "y": 2, "z": 2}},
  "components": [{
    "type": "Engine.Testing.Spinner",
    "fields": {
      "speed": 2.5, "mode": "Fast", "offset": {"x": 1, "z": -1}, "tint": [1, 0.5, 0, 1],
      "limits": {"min": -1, "max": 1}, "pivot": "Body/Pivot", "okButton": "Panel/OkButton", "self": ".",
      "tags": ["a", "b"], "buttons": ["Panel/OkButton", "Panel/CancelButton"]
    }}],
  "children": [
    {"name": "Body", "children": [{"name": "Pivot", "active": false}]},
    {"name": "Panel", "children": [
      {"name": "OkButton", "components": [{"type": "ButtonStub", "fields": {"label": "OK"}}]},
      {"name": "CancelButton", "components": [{"type": "ButtonStub", "enabled": false}]}]}
  ]})";

class PrefabDocumentTest : public RuntimeFixture {
protected:
    // The documents name their components by type, so the types have to be registered before a
    // test parses anything.
    PrefabDocumentTest() { RegisterTestComponents(); }
};

TEST_F(PrefabDocumentTest, MakesTheTreeWithFieldsAndReferences) {
    GameObject& root = PrefabDocument::Parse("Popup", kPopup).MakeTemplate();
    EXPECT_TRUE(root.IsTemplate());
    EXPECT_EQ(root.Tag(), "Dialog");
    // The document gives the layer by name, and "UI" resolves to number 5.
    EXPECT_EQ(root.Layer(), 5);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition().y, 2.0f);
    EXPECT_NEAR(root.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 2.0f);

    auto* spinner = root.GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
    EXPECT_EQ(spinner->mode, SpinMode::Fast);
    EXPECT_FLOAT_EQ(spinner->offset.z, -1.0f);
    EXPECT_FLOAT_EQ(spinner->tint.g, 0.5f);
    EXPECT_FLOAT_EQ(spinner->limits.max, 1.0f);
    EXPECT_EQ(spinner->tags, (std::vector<std::string>{"a", "b"}));
    // Pivot is inactive, so this also shows that an inactive object can be found by path and be
    // the target of a reference.
    Transform* pivot = root.GetTransform().Find("Body/Pivot");
    EXPECT_EQ(spinner->pivot.Get(), pivot);
    EXPECT_FALSE(pivot->GetGameObject().ActiveSelf());
    EXPECT_EQ(spinner->self.Get(), &root);
    ASSERT_EQ(spinner->Buttons().size(), 2u) << "private fields are set too";
    EXPECT_EQ(spinner->okButton->label, "OK");
    // Two fields with the same path get the same component, not one instance each.
    EXPECT_EQ(spinner->Buttons()[0].Get(), spinner->okButton.Get());
    EXPECT_FALSE(spinner->Buttons()[1]->Enabled());
}

TEST_F(PrefabDocumentTest, CopiesReferToTheirOwnParts) {
    GameObject& root = PrefabDocument::Parse("Popup", kPopup).MakeTemplate();
    GameObject& copy = Object::Instantiate(root);
    auto* spinner = copy.GetComponent<Spinner>();
    // The handles in the template point at the template's own button. Instantiate has to redirect
    // them to the matching parts of the clone, or a click handler on the copy would act on the
    // template.
    EXPECT_EQ(spinner->okButton.Get(),
              copy.GetTransform().Find("Panel/OkButton")->GetGameObject().GetComponent<ButtonStub>());
    EXPECT_EQ(spinner->self.Get(), &copy);
    EXPECT_FALSE(copy.IsTemplate());
    // The path starts at the clone's own root name, which proves that references inside a list are
    // redirected as well as single ones.
    EXPECT_EQ(spinner->Buttons()[1]->GetGameObject().HierarchyPath(), "Popup (Clone)/Panel/CancelButton");
}

TEST_F(PrefabDocumentTest, SceneReferencesGoFromTheRoots) {
    // The final true has the text read as a scene document with a "roots" list. Paths then begin
    // with the name of a root, so Logic can reach "Canvas/OkButton" although the button is not
    // below it.
    auto doc = PrefabDocument::Parse("Level", R"({"roots": [
        {"name": "Canvas", "children": [{"name": "OkButton", "components": [{"type": "ButtonStub"}]}]},
        {"name": "Logic", "components": [{"type": "Spinner", "fields": {"okButton": "Canvas/OkButton"}}]}]})",
                                     true);
    EXPECT_EQ(doc.RootCount(), 2u);
    // The roots become children of one shell object named after the document, which is why Logic
    // is looked up below the shell.
    GameObject& shell = doc.MakeTemplate();
    EXPECT_EQ(shell.Name(), "Level");
    auto* spinner = shell.GetTransform().Find("Logic")->GetGameObject().GetComponent<Spinner>();
    EXPECT_EQ(spinner->okButton->GetGameObject().Name(), "OkButton");
}

// The name becomes part of the test's name, and the message is the expected beginning of the error
// text, not the whole of it.
struct ErrorCase {
    const char* name;
    const char* document;
    const char* message;
};

class PrefabErrorTest : public PrefabDocumentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrefabErrorTest, NamesThePrefabTheObjectAndTheField) {
    // Counted before the attempt, so the check at the end holds whatever number of templates the
    // runtime already has.
    const size_t templates = Runtime::Current().Scenes().Templates().roots.size();
    try {
        // Both calls stand inside the try, so a case passes whichever of the two finds the
        // mistake.
        PrefabDocument::Parse("Popup", GetParam().document).MakeTemplate();
        // FAIL returns from the test at once, so the count below is compared just for documents
        // that were refused.
        FAIL() << "no error";
    } catch (const PrefabException& e) {
        // Comparing the beginning lets a case stop before wording it does not want to fix. NotJson
        // expects just "Prefab 'Popup': " and leaves the parser's own text open.
        EXPECT_TRUE(std::string(e.what()).starts_with(GetParam().message)) << e.what();
    }
    EXPECT_EQ(Runtime::Current().Scenes().Templates().roots.size(), templates) << "nothing is left behind";
}

// Object paths in the messages start at the root's name: a bad component on Panel is reported at
// 'Popup/Panel', while a bad child name is reported at its parent. The lambda turns the case name
// into the test name, so a new case needs a unique name made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownComponentType",
                  R"({"name": "Popup", "children": [{"name": "Panel", "components": [{"type": "Nope"}]}]})",
                  "Prefab 'Popup', object 'Popup/Panel': unknown component type \"Nope\" (not a registered "
                  "component)."},
        ErrorCase{
            "UnknownField",
            R"({"name": "Popup", "components": [{"type": "Spinner", "fields": {"sped": 1}}]})",
            "Prefab 'Popup', object 'Popup': component Engine.Testing.Spinner: unknown field \"sped\"."},
        ErrorCase{
            "BrokenReference",
            R"({"name": "Popup", "components": [{"type": "Spinner", "fields": {"okButton": "Panel/OkButton"}}]})",
            "Prefab 'Popup', object 'Popup', component Engine.Testing.Spinner, field 'okButton': no object "
            "at "
            "'Panel/OkButton'"},
        ErrorCase{"ReferenceWithoutTheComponent",
                  R"({"name": "Popup", "children": [{"name": "Ok"}],
                      "components": [{"type": "Spinner", "fields": {"buttons": ["Ok"]}}]})",
                  "Prefab 'Popup', object 'Popup', component Engine.Testing.Spinner, field 'buttons': the "
                  "object at "
                  "'Ok' has no ButtonStub"},
        ErrorCase{
            "WrongValueKind",
            R"({"name": "Popup", "children": [{"name": "A", "components": [{"type": "Spinner",
                      "fields": {"speed": "fast"}}]}]})",
            "Prefab 'Popup', object 'Popup/A', component Engine.Testing.Spinner, field 'speed': JSON at the "
            "root: expected a number but found a string."},
        ErrorCase{
            "UnknownObjectKey", R"({"name": "Popup", "childs": []})",
            "Prefab 'Popup', object 'Popup': unknown key \"childs\" in an object (known: \"name\", \"tag\", "
            "\"layer\", \"active\", \"transform\", \"components\", \"children\")."},
        ErrorCase{"UnknownLayer", R"({"name": "Popup", "layer": "Nope"})",
                  "Prefab 'Popup', object 'Popup': no layer is named \"Nope\"."},
        ErrorCase{
            "SlashInName", R"({"name": "Popup", "children": [{"name": "a/b"}]})",
            "Prefab 'Popup', object 'Popup': the object name \"a/b\" must not be empty or contain \"/\"."},
        ErrorCase{
            "TransformAsComponent", R"({"name": "Popup", "components": [{"type": "Transform"}]})",
            "Prefab 'Popup', object 'Popup': every object has its Transform: set it under \"transform\"."},
        ErrorCase{
            "BadVector", R"({"name": "Popup", "transform": {"position": [1, 2]}})",
            "Prefab 'Popup', object 'Popup': transform position: JSON at the root: expected a Vector3 (an "
            "array of 3 numbers or an object with x, y, z) but found an array."},
        ErrorCase{"NotJson", R"({"name": )", "Prefab 'Popup': "}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Engine::Testing
