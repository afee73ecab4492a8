// The build event hub between the toggles and their listeners.
#include <map>
#include <ostream>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/build/EventManager.h"
#include "tests/game/build/BuildFixture.h"

namespace build_test {
namespace {

using engine::Ref;
using engine::ui::Toggle;
using game::EventManager;

using ToggleField = Ref<Toggle> EventManager::*;
using SimpleEvent = EventManager::HubEvent<EventManager::EmptyArgs> EventManager::*;
using ModeEvent = EventManager::HubEvent<EventManager::OnClickBuildEventArgs> EventManager::*;

// Checks that each of the hub's ten toggles raises its own event, and what its listeners receive.
// The table below ties a toggle to its event through member pointers, with exactly one of the two
// event pointers set. The fixture builds the hub, subscribes a recorder to every event and only
// then steps the engine, since the hub takes its listeners when it starts. Recorders count calls
// under a text key and, for the mode events, also keep the text they were sent.
struct Binding {
  const char* label;
  ToggleField toggle;
  SimpleEvent simple;  // null for the two mode toggles
  ModeEvent mode;      // null for the eight category toggles
};
// The test library finds this overload by the argument's type and prints the label, where it would
// otherwise dump the raw bytes of the member pointers.
void PrintTo(const Binding& b, std::ostream* os) { *os << b.label; }

// The eight category rows come first and the two mode rows last; a test below takes the mode rows
// by the indices 8 and 9.
const Binding kBindings[] = {
    {"Roof", &EventManager::roofCategory, &EventManager::OnClickRoofSelectionButton, nullptr},
    {"Wall", &EventManager::wallCategory, &EventManager::OnClickWallSelectionButton, nullptr},
    {"Door", &EventManager::doorCategory, &EventManager::OnClickDoorSelectionButton, nullptr},
    {"Foundation", &EventManager::foundationCategory, &EventManager::OnClickFoundationSelectionButton, nullptr},
    {"Garden", &EventManager::gardenCategory, &EventManager::OnClickGardenSelectionButton, nullptr},
    {"Window", &EventManager::windowCategory, &EventManager::OnClickWindowSelectionButton, nullptr},
    {"Background", &EventManager::backgroundCategory, &EventManager::OnClickBackgroundSelectionButton, nullptr},
    {"Base", &EventManager::baseCategory, &EventManager::OnClickBaseSelectionButton, nullptr},
    {"Build", &EventManager::buildToggle, nullptr, &EventManager::OnClickBuildButton},
    {"Colour", &EventManager::colorToggle, nullptr, &EventManager::OnClickColorButton},
};

/// A hub with its ten toggles, and a recording listener on every event,
/// subscribed while the scene is enabled (before the hub's start).
class EventManagerTest : public BuildTest {
 public:
  void SetUp() override {
    BuildTest::SetUp();
    // Calls BuildScene directly and not the fixture's Scene helper, because that one also steps
    // the engine and would start the hub before anyone has subscribed.
    world().BuildScene("Hub", [&] {
      hub = GameObject::Create("Hub")->AddComponent<EventManager>();
      for (const Binding& b : kBindings)
        hub->*b.toggle = GameObject::Create(std::string(b.label) + " Toggle")->AddComponent<Toggle>();
    });
    for (const Binding& b : kBindings) ids[b.label] = Listen(b);
    engine->Step();  // the hub binds its toggles
  }

  /// Subscribes a recorder to the event of `b`; the id removes it again.
  int Listen(const Binding& b, const std::string& name = "") {
    // Without a name the calls are counted under the label; a second recorder on the same event
    // passes its own name to be counted apart.
    const std::string key = name.empty() ? b.label : name;
    if (b.simple)
      return (hub->*b.simple).Subscribe([this, key](EventManager* sender, const EventManager::EmptyArgs&) {
        ++calls[key];
        EXPECT_EQ(sender, hub);
      });
    return (hub->*b.mode).Subscribe([this, key](EventManager* sender, const EventManager::OnClickBuildEventArgs& args) {
      ++calls[key];
      // Keeps each text in the order it came, so a test can compare the whole sequence.
      texts[key].push_back(args.doSomething);
      EXPECT_EQ(sender, hub);
    });
  }

  Toggle& ToggleOf(const Binding& b) { return *(hub->*b.toggle); }
  // Looks the key up without inserting it, so an event that was never raised reads as 0 and the
  // method can stay const.
  int Calls(const std::string& key) const { return calls.contains(key) ? calls.at(key) : 0; }
  int TotalCalls() const {
    int n = 0;
    for (auto& [key, count] : calls) n += count;
    return n;
  }

  EventManager* hub = nullptr;
  std::map<std::string, int> calls;
  std::map<std::string, std::vector<std::string>> texts;
  std::map<std::string, int> ids;
};

class HubBindingTest : public EventManagerTest, public ::testing::WithParamInterface<Binding> {};

TEST_P(HubBindingTest, EachRealChangeRaisesItsOwnEventOnce) {
  const Binding& b = GetParam();
  // A new toggle is off, so this is a real change, and so is switching it off again below.
  ToggleOf(b).SetIsOn(true);
  EXPECT_EQ(Calls(b.label), 1);
  EXPECT_EQ(TotalCalls(), 1);  // no other event
  ToggleOf(b).SetIsOn(false);
  EXPECT_EQ(Calls(b.label), 2);
  EXPECT_EQ(TotalCalls(), 2);
}

TEST_P(HubBindingTest, SettingTheStateItAlreadyHasRaisesNothing) {
  const Binding& b = GetParam();
  // The toggle is already off, so nothing is raised. Of the two calls that follow only the first
  // changes anything, which gives a total of one.
  ToggleOf(b).SetIsOn(false);
  EXPECT_EQ(TotalCalls(), 0);
  ToggleOf(b).SetIsOn(true);
  ToggleOf(b).SetIsOn(true);
  EXPECT_EQ(TotalCalls(), 1);
}

TEST_P(HubBindingTest, OnlyTheListenersOfTheStartAreCalled) {
  const Binding& b = GetParam();
  // The set-up has already run the hub's start, so both the unsubscribe and the new subscription
  // come too late to change who is called.
  if (b.simple)
    (hub->*b.simple).Unsubscribe(ids[b.label]);
  else
    (hub->*b.mode).Unsubscribe(ids[b.label]);
  Listen(b, "late");
  ToggleOf(b).SetIsOn(true);
  ToggleOf(b).SetIsOn(false);
  EXPECT_EQ(Calls(b.label), 2);  // unsubscribed after the start: still called
  EXPECT_EQ(Calls("late"), 0);   // subscribed after the start: never called
}

INSTANTIATE_TEST_SUITE_P(Toggles, HubBindingTest, ::testing::ValuesIn(kBindings),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventManagerTest, EveryModeRaiseCarriesTheTextOfThatMoment) {
  for (const Binding& b : {kBindings[8], kBindings[9]}) {
    SCOPED_TRACE(b.label);
    ToggleOf(b).SetIsOn(true);
    hub->doSomething = "build a house";
    ToggleOf(b).SetIsOn(false);
    hub->doSomething = "";
    ToggleOf(b).SetIsOn(true);
    // Puts the starting text back so that the next row expects the same first entry. The text is
    // read at each raise, which gives the sequence start text, "build a house", empty.
    hub->doSomething = "DO SOMETHING";
    EXPECT_EQ(texts[b.label], (std::vector<std::string>{"DO SOMETHING", "build a house", ""}));
  }
}

TEST_F(EventManagerTest, ListenersAreCalledInTheOrderTheySubscribed) {
  std::vector<int> order;
  EventManager* late = nullptr;
  // A second hub with only its wall toggle set. It is built without a step, which leaves time to
  // subscribe three listeners before it starts.
  world().BuildScene("Ordered", [&] {
    late = GameObject::Create("Hub 2")->AddComponent<EventManager>();
    late->wallCategory = GameObject::Create("Wall 2")->AddComponent<Toggle>();
  });
  for (int i = 0; i < 3; ++i)
    late->OnClickWallSelectionButton.Subscribe([&order, i](EventManager*, const EventManager::EmptyArgs&) {
      order.push_back(i);
    });
  engine->Step();
  late->wallCategory->SetIsOn(true);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace build_test
