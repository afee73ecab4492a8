/*
 * Writes building files into save slots, opens them in the viewing scene and checks the parts,
 * notes, background, slot pictures and ads that result. Slot files are written before OpenScene,
 * since the pictures on the slots are already judged by them when it returns. A load then starts
 * either through Open, which calls the loader directly, or through Tap, which takes the path of a
 * real press. Loading is spread over 5.5 s, so the tests let six seconds pass before they read the
 * result.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Ads.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/ServiceLog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "ViewingFixture.h"
#include "game/persistence/SlotPicture.h"

namespace viewing_test {
namespace {

using engine::Color;
using engine::Vector3;
using game::GODetails;

/// An ads backend whose ads are always ready; it counts the interstitials shown.
class CountingAds final : public engine::AdsService {
 public:
  // One ad of the given format. It needs no loading time, and showing any format but the
  // interstitial leaves the count alone.
  struct Slot final : engine::AdSlot {
    engine::AdFormat format;
    // Borrowed from the test and shared by the slots of one backend, so it must outlive them.
    int* shows;
    Slot(engine::AdFormat f, int* s) : format(f), shows(s) {}
    void Load(const engine::AdRequest&) override {}
    void Show() override {
      if (format == engine::AdFormat::Interstitial) ++*shows;
    }
    void Hide() override {}
    void Destroy() override {}
    bool IsLoaded() const override { return true; }
  };
  explicit CountingAds(int* shows) : shows_(shows) {}
  void Initialize(std::function<void()> done) override {
    // Reports completion within the call itself, so a caller's callback runs before Initialize
    // returns.
    if (done) done();
  }
  std::shared_ptr<engine::AdSlot> CreateSlot(engine::AdFormat format, const std::string&, engine::AdSize,
                                             engine::AdPosition) override {
    return std::make_shared<Slot>(format, shows_);
  }
  // These ads never claim the screen, so taps after an interstitial still reach the game.
  bool CoversScreen() const override { return false; }

 private:
  int* shows_;
};

/// A template part made in code under "Folder/Name", with its own sprite renderer.
void TemplatePart(const std::string& path) {
  // A template already under this path is kept, so asking twice does not register it twice.
  if (engine::Resources::FindTemplate(path)) return;
  engine::Resources::NewTemplate(path, "Part")->AddComponent<engine::SpriteRenderer>();
}

class LoadFlowTest : public ViewingTest {
 public:
  // Load takes no argument: the selected object is what tells it which slot to open. The selection
  // therefore has to come first.
  void Open(const char* slot) {
    engine::ui::EventSystem::Current()->SetSelectedGameObject(Find(slot));
    loader->Load();
  }
  // The first part of that name, or null; use CountOf where a name may occur more than once.
  GameObject* Part(const std::string& name) const {
    for (GameObject* p : Parts())
      if (p->name == name) return p;
    return nullptr;
  }
  int CountOf(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (GameObject* p : Parts()) n += p->name == name;
    return n;
  }
};

TEST_F(LoadFlowTest, EveryFolderIsTriedForEveryRecordAndMissingAssetsAreSkipped) {
  // "Twin" is a template in two folders, so it comes back twice; "Nowhere" is in none.
  TemplatePart("Door/Twin");
  TemplatePart("Window/Twin");
  // The numbers are exact binary fractions, such as 0.75 and -1.25, so they can be compared for
  // equality after the trip through the file.
  const GODetails bench("Bench", {2.5f, -1.25f, -4}, {0.5f, 0.75f, 0.25f, 1}, 17, {1.5f, 0.5f, 1});
  const GODetails twin("Twin", {-3, 1, -5}, {0.25f, 0.5f, 1, 1}, 8, {1.25f, 1.25f, 1});
  WriteSlot("Slot3", {bench, twin, GODetails("Nowhere", {}, Color::White(), 1, Vector3::One())});
  OpenScene();
  Open("Slot3");
  Seconds(6);

  // Bench gives one part, Twin two and Nowhere none: 1 + 2 + 0 = 3.
  ASSERT_EQ(Parts().size(), 3u);
  EXPECT_EQ(CountOf("Twin"), 2);
  EXPECT_EQ(CountOf("Nowhere"), 0);
  GameObject* sprite = Part("Bench");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Position(), bench._position);
  EXPECT_EQ(sprite->localScale, bench._scale);
  EXPECT_EQ(sprite->localAngle, 0.f);
  auto* renderer = sprite->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sprite, nullptr);
  EXPECT_EQ(renderer->color, bench._color);
  EXPECT_EQ(renderer->sortingOrder, 17);
  EXPECT_NE(sprite->GetComponent<engine::PolygonCollider2D>(), nullptr) << "touched like in the build scene";
  // Both copies of Twin must carry the values of the one record they came from.
  for (GameObject* p : Parts()) {
    if (p->name != "Twin") continue;
    EXPECT_EQ(p->Position(), twin._position);
    EXPECT_EQ(p->localScale, twin._scale);
    EXPECT_EQ(p->GetComponent<engine::SpriteRenderer>()->color, twin._color);
    EXPECT_EQ(p->GetComponent<engine::SpriteRenderer>()->sortingOrder, 8);
  }
}

TEST_F(LoadFlowTest, TheLoadingCoverStaysUntilEveryFolderHadItsTurnThenTheViewTakesOver) {
  // A building without parts still has to wait for each folder, which leaves the timing as the
  // only thing measured.
  WriteSlot("Slot1", {});
  OpenScene();
  GameObject* cover = Find("Loading Panel");
  Open("Slot1");
  // No sky was chosen: the house stands on the meadow, as it did in the build scene.
  EXPECT_TRUE(Find("Default Background")->ActiveSelf());
  EXPECT_TRUE(Find("Watermark")->ActiveSelf());
  // 500 ms, then 500 ms before each of the eight folders, then 1000 ms.
  Seconds(5.3f);
  // The waits add up to 0.5 + 8 x 0.5 + 1 = 5.5 s, so at 5.3 s the cover must still be there.
  EXPECT_TRUE(cover->ActiveSelf());
  // Now at 5.7 s, just past the end.
  Seconds(0.4f);
  EXPECT_FALSE(cover->ActiveSelf());
  EXPECT_TRUE(Parts().empty());
  const auto* main = Find("Slot List")->GetComponent<engine::CanvasGroup>();
  const auto* share = Find("View Controls")->GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(main->alpha, 0.f);
  EXPECT_FALSE(main->interactable);
  // Alpha alone would not do: an invisible list that still blocked raycasts could catch taps meant
  // for the view.
  EXPECT_FALSE(main->blocksRaycasts);
  EXPECT_EQ(share->alpha, 1.f);
  EXPECT_TRUE(share->interactable);
  EXPECT_TRUE(share->blocksRaycasts);
}

TEST_F(LoadFlowTest, GoingBackRemovesThePartsAndTheNextSlotShowsOnlyItsOwn) {
  WriteSlot("Slot1", {GODetails("Bench", {}, Color::White(), 3, Vector3::One())});
  // A different part from Slot1, so that anything left over from the first building would show by
  // its name.
  WriteSlot("Slot2", {GODetails("BirdBath", {}, Color::White(), 3, Vector3::One())});
  OpenScene();
  Open("Slot1");
  Seconds(6);
  ASSERT_EQ(CountOf("Bench"), 1);
  Tap(Find("Close View Button"));
  Seconds(2.2f);
  EXPECT_TRUE(Parts().empty());
  EXPECT_TRUE(Find("Default Background")->ActiveSelf());
  EXPECT_FALSE(Find("Watermark")->ActiveSelf());
  EXPECT_FALSE(Find("Loading Panel")->ActiveSelf());
  EXPECT_TRUE(Find("Slot List")->GetComponent<engine::CanvasGroup>()->interactable);

  // Tapped rather than opened directly, so the slot list must really be taking input again.
  Tap(Find("Slots/Slot2"));
  Seconds(6);
  ASSERT_EQ(Parts().size(), 1u);
  EXPECT_EQ(Parts()[0]->name, "BirdBath");
}

// Written out by hand instead of through WriteSlot, so the tests that use it also pin the file
// format: one bench at layer 3.
const char* const kBenchSlot =
    R"({"list":[{"_name":"Bench","_position":{"x":0,"y":0,"z":-4},"_scale":{"x":1,"y":1,"z":1},"_color":{"r":1,"g":1,"b":1,"a":1},"_layer":3}]})";

// What a slot file holds and what a press on that slot must lead to.
struct PressCase {
  const char* label;
  const char* fileText;  // null: no file
  bool viewShown;
  bool emptyNoteShown;
  bool damagedNoteShown;
  int interstitials;
};

// Adds the parameter to the plain fixture, which the TEST_F cases go on using without one.
class SlotPress : public LoadFlowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SlotPress, ABuildingOrAFreeSlotBringsTheInterstitialADamagedOneSaysSoAndStaysAsItIs) {
  int shows = 0;
  // Set before the scene opens, so ad slots created from then on count into shows.
  engine::Services::SetAds(std::make_unique<CountingAds>(&shows));
  const PressCase& c = GetParam();
  const std::string path = game::SaveBuilding::SlotPath("Slot4");
  if (c.fileText) {
    ASSERT_TRUE(engine::FileAccess::WriteAllText(path, c.fileText));
  }
  OpenScene();
  Tap(Find("Slots/Slot4"));
  Seconds(6);
  EXPECT_EQ(shows, c.interstitials);
  EXPECT_EQ(Find("Empty Slot")->ActiveSelf(), c.emptyNoteShown);
  EXPECT_EQ(Find("Damaged Slot")->ActiveSelf(), c.damagedNoteShown);
  bool said = false;
  // The comparison below works both ways: the line must be heard with the damaged note and must be
  // absent in the other cases.
  for (const auto& p : engine::AudioSystem::Played()) said = said || p.clip == "Voice/SlotDamaged";
  EXPECT_EQ(said, c.damagedNoteShown) << "Tobrik says it when the note shows";
  EXPECT_EQ(Find("View Controls")->GetComponent<engine::CanvasGroup>()->interactable, c.viewShown);
  // None of these has a sky of its own: the meadow stays.
  EXPECT_TRUE(Find("Default Background")->ActiveSelf());
  EXPECT_FALSE(Find("Loading Panel")->ActiveSelf());
  // Pressing a slot only reads. A damaged file keeps its exact text, and a missing one is not
  // created.
  if (c.fileText) {
    EXPECT_EQ(engine::FileAccess::ReadAllText(path), std::string(c.fileText));
  } else {
    EXPECT_FALSE(engine::FileAccess::Exists(path));
  }
}

// The two damaged files fail differently: one is valid JSON whose list is a number, the other
// breaks off inside its list. The labels become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotPress,
    ::testing::Values(PressCase{"Building", kBenchSlot, true, false, false, 1},
                      PressCase{"NoFile", nullptr, false, true, false, 1},
                      PressCase{"NotABuilding", R"({"list": 5})", false, false, true, 0},
                      PressCase{"NotJson", "{\"list\": [", false, false, true, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LoadFlowTest, TheMeadowStaysUnlessTheHouseHasASkyOfItsOwn) {
  const GODetails bench("Bench", {0, -3, -4}, Color::White(), 3, Vector3::One());
  // The only difference between the two slots, so the change of background must come from this
  // record.
  const GODetails night("Night", {0, 0, 0}, Color::White(), -100, Vector3::One());
  WriteSlot("Slot1", {bench});
  WriteSlot("Slot2", {bench, night});
  OpenScene();
  Open("Slot1");
  Seconds(6);
  EXPECT_TRUE(Find("Default Background")->ActiveSelf());
  Tap(Find("Close View Button"));
  Seconds(2.2f);
  Open("Slot2");
  Seconds(6);
  EXPECT_FALSE(Find("Default Background")->ActiveSelf());
  // The sky is itself one of the loaded parts, so it is counted like them.
  EXPECT_EQ(CountOf("Night"), 1);
}

TEST_F(LoadFlowTest, EachSlotShowsWhetherItIsFreeFullOrDamaged) {
  WriteSlot("Slot2", {});  // a building without parts is a free slot
  ASSERT_TRUE(engine::FileAccess::WriteAllText(game::SaveBuilding::SlotPath("Slot3"), kBenchSlot));
  // Valid JSON with a proper list, but the name is a number: a single bad record is enough to mark
  // the slot damaged.
  ASSERT_TRUE(engine::FileAccess::WriteAllText(game::SaveBuilding::SlotPath("Slot4"), R"({"list": [{"_name": 5}]})"));
  OpenScene();
  // Gives "none" for a missing sprite, so a failure shows as a wrong path instead of a null
  // access.
  auto picture = [this](const std::string& slot) {
    const auto* image = Find("Slots/" + slot + "/Picture")->GetComponent<engine::ui::Image>();
    return image->sprite ? image->sprite->path : std::string("none");
  };
  // Slot1 has no file at all, yet looks the same as Slot2 with its empty list.
  EXPECT_EQ(picture("Slot1"), "UI/SlotButtonEmpty");
  EXPECT_EQ(picture("Slot2"), "UI/SlotButtonEmpty");
  EXPECT_EQ(picture("Slot3"), "UI/SlotButton");
  EXPECT_EQ(picture("Slot4"), "UI/SlotDamaged");
  EXPECT_FALSE(Find("Slots/Slot4/Icon")->ActiveSelf()) << "no little house on a damaged slot";
}

TEST_F(LoadFlowTest, ASlotTooLargeOrBeyondWhatTheToolsMakeIsShownDamagedAndNotDrawn) {
  // A gigabyte (sparse), a bench far outside the meadow, a bench grown fifty times.
  ASSERT_TRUE(engine::FileAccess::WriteAllText(game::SaveBuilding::SlotPath("Slot1"), "{\"list\": []}"));
  // The file must exist before it can be resized. It begins as a valid empty building and grows to
  // 2^30 bytes.
  std::filesystem::resize_file(game::SaveBuilding::SlotPath("Slot1"), std::uintmax_t{1} << 30);
  WriteSlot("Slot2", {GODetails("Bench", {2e9f, 0, 0}, Color::White(), 1, Vector3::One())});
  WriteSlot("Slot3", {GODetails("Bench", {0, 0, 0}, Color::White(), 1, {50, 50, 1})});
  engine::LogCapture log;
  // Capturing starts before the scene opens, because the first of the two messages counted below
  // comes while the slot faces are made.
  OpenScene();
  for (const char* slot : {"Slot1", "Slot2", "Slot3"}) {
    SCOPED_TRACE(slot);
    const auto* image = Find(std::string("Slots/") + slot + "/Picture")->GetComponent<engine::ui::Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->path, "UI/SlotDamaged");
    EXPECT_FALSE(std::filesystem::exists(game::SlotPicture::PicturePath(slot))) << "no picture drawn of it";
    Open(slot);
    Seconds(6);
    EXPECT_TRUE(loader->damagedPanel->ActiveSelf());
    EXPECT_TRUE(Parts().empty());
    // Hidden by hand, so the next round sees the panel shown by its own press and not left over
    // from this one.
    loader->damagedPanel->SetActive(false);
  }
  // Slot2 and Slot3 are small files, so both messages belong to Slot1.
  EXPECT_EQ(log.Count("too large to read"), 2u) << "once for the face, once for the press";
  EXPECT_EQ(std::filesystem::file_size(game::SaveBuilding::SlotPath("Slot1")), std::uintmax_t{1} << 30);
}

TEST_F(LoadFlowTest, ASavedNameThatIsNotAPlainNameNeverReachesAFolder) {
  // The same asset under a path that climbs out and back: it must not be found.
  WriteSlot("Slot1", {GODetails("../Garden/Bench", {}, Color::White(), 1, Vector3::One()),
                      GODetails("Bench", {}, Color::White(), 1, Vector3::One())});
  OpenScene();
  Open("Slot1");
  Seconds(6);
  ASSERT_EQ(Parts().size(), 1u);
  EXPECT_EQ(Parts()[0]->name, "Bench");
  // The bad name is gone from the loader's records too; it is not merely a lookup that found
  // nothing.
  EXPECT_EQ(loader->Records().size(), 1u);
}

TEST_F(LoadFlowTest, WhileTheInterstitialCoversTheScreenATapReachesNothingUnderIt) {
  // Replaces the services before the scene opens, this time with the desktop ads, which do cover
  // the screen.
  engine::Services::Install(*engine, {.headless = true, .offline = false, .adStandIn = true});
  WriteSlot("Slot1", {});
  OpenScene();
  Seconds(2);  // the interstitial loads
  // The cast to a reference throws if another backend is installed, so the test cannot go on with
  // the wrong one.
  auto& ads = dynamic_cast<engine::DesktopAds&>(engine::Services::Ads());
  Tap(Find("Slots/Slot1"));
  ASSERT_TRUE(ads.CoversScreen());
  // The building goes on loading under the ad, so the view is ready by the time the back button is
  // tried.
  Seconds(6);
  GameObject* back = Find("Close View Button");
  Tap(back);
  Seconds(2.5f);
  EXPECT_TRUE(Find("View Controls")->GetComponent<engine::CanvasGroup>()->interactable) << "the back button felt it";

  // The card's own close control still hears its tap; after that the game does again.
  const engine::RectInt close = engine::DesktopAds::CloseControlRect();
  // The middle of the close control; dividing by 2.f keeps the half pixel of an odd size.
  const engine::Vector2 at{close.x + close.width / 2.f, close.y + close.height / 2.f};
  engine::Input::FeedFinger(0, engine::Input::FingerEvent::Down, at);
  // Down and up are fed in separate frames, so the press is seen before its release.
  engine->Step();
  engine::Input::FeedFinger(0, engine::Input::FingerEvent::Up, at);
  Frames(2);
  ASSERT_FALSE(ads.CoversScreen());
  // The same tap as before, now with no ad over it. That it works this time shows the ad was what
  // held it back.
  Tap(back);
  Seconds(2.5f);
  EXPECT_FALSE(Find("View Controls")->GetComponent<engine::CanvasGroup>()->interactable);
  EXPECT_TRUE(Find("Default Background")->ActiveSelf());
}

}  // namespace
}  // namespace viewing_test
