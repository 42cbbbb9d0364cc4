/*
 * Plays short scripts through a real Runner against a small scene in a hidden window, and checks
 * the exit code, the printed failure and what the scene recorded. Play() parses the text, builds a
 * Runner on the current scene and runs it: 0 means that the script passed, 1 that a step failed.
 * Tests prepare the scene through its public fields and its on_start hook, which runs at the end
 * of Start, when the window and its children exist. Time is that of the scene's virtual clock, so
 * limits are checked against the loop's NowMs. Fresh() swaps in a new scene when a test needs an
 * untouched one.
 */
#include "Runner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "Picture.h"
#include "runtime/device/Window.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace drive {
namespace {

/// A small scene in a headless window that the runner plays as it plays the client: a button
/// that writes into a label, an input field, a handle that follows drags, and a label that a
/// timer changes five seconds after the start. The stage draws it; a test may hand in the
/// picture that a mirror would show.
class Scene : public Target {
 public:
  // Has no alpha, as the stage takes it; Background() adds the full alpha that pictures and pixel
  // checks need.
  static constexpr uint32_t BACKGROUND = 0xF0E8D8;  // the dark texts show on it

  // Builds the window before the children, since they are added to its stage, and does not fail.
  // The sizes come from the runner's options, not from the scene.
  bool Start(const TargetOptions& options, std::string*) override {
    window_ = std::make_unique<rt::Window>(loop_, rt::WindowOptions{.width = options.width,
                                                                    .height = options.height,
                                                                    .surface_width = options.surface_width,
                                                                    .surface_height = options.surface_height,
                                                                    .use_gpu = false,
                                                                    .hidden = true});
    rt::Stage& stage = window_->GetStage();
    stage.SetBackground(BACKGROUND);
    auto button = Box(stage, "BUTTON", 20, 20, 80, 30);
    label_ = Text(stage, "LABEL", 120, 20, rt::TextType::Dynamic);
    input_ = Text(stage, "INPUT", 20, 100, rt::TextType::Input);
    handle_ = Box(stage, "HANDLE", 200, 100, 20, 20);
    connections_.push_back(button->AddListener(rt::events::CLICK, [this](rt::Event&) { label_->SetText("tapped"); }));
    connections_.push_back(handle_->AddListener(rt::events::MOUSE_DOWN, [this](rt::Event&) { dragging_ = true; }));
    // Listens on the stage and not on the handle, so that a drag goes on when the pointer runs
    // ahead of the 20 pixel box. Taking off 10 each way keeps the handle's middle under the
    // pointer.
    connections_.push_back(stage.AddListener(rt::events::MOUSE_MOVE, [this](rt::Event& e) {
      if (!dragging_) return;
      const auto& pointer = static_cast<rt::MouseEvent&>(e);
      handle_->SetPosition(pointer.stageX - 10, pointer.stageY - 10);
    }));
    connections_.push_back(stage.AddListener(rt::events::MOUSE_UP, [this](rt::Event&) { dragging_ = false; }));
    later_ = loop_.After(5000, [this] { label_->SetText("later"); });
    // Comes last so that a hook can reach the button, the label and the input field, and can
    // replace the timer set just above.
    if (on_start) on_start();
    return true;
  }
  rt::Loop& GetLoop() override { return loop_; }
  rt::Window& GetWindow() override { return *window_; }
  // Null until Start has made the window; GetWindow and Screen have no such check and need Start
  // to have run.
  rt::Container* Root() override { return window_ ? &window_->GetStage() : nullptr; }
  std::shared_ptr<rt::BitmapData> Screen() override { return window_->Capture(); }
  // Without a hook there is no mirror picture, and a picture step then passes with nothing to
  // compare, as in the first test below.
  std::shared_ptr<rt::BitmapData> Mirror() override { return mirror ? mirror() : nullptr; }
  uint32_t Background() override { return 0xFF000000u | BACKGROUND; }
  std::vector<std::shared_ptr<rt::DisplayObject>> Overlays() override { return overlays; }
  std::vector<std::string> Windows() override { return {"scene.Main"}; }
  bool OpenWindow(const std::string& name, std::string* error) override {
    *error = "the scene has no window " + name;
    return false;
  }
  const std::vector<SentCommand>& Sent() override { return sent; }
  const std::vector<std::string>& Heard() override { return heard; }
  // Empties both lists, so positions remembered in them from before are no longer valid
  // afterwards.
  bool Forget() override {
    sent.clear();
    heard.clear();
    return true;
  }
  std::vector<std::string> Reports(size_t from) override {
    // The start is clamped to the length, so a position past the end gives an empty list: with 3
    // reports, 1 gives the last two and 5 gives none.
    return {reports.begin() + static_cast<std::ptrdiff_t>(std::min(from, reports.size())), reports.end()};
  }
  std::vector<std::string> Uncaught() override { return {}; }
  bool SetPlayer(const std::string& email, const std::string&, const std::string&, std::string*) override {
    player = email;
    return true;
  }
  bool SetFault(const std::string& field, const std::string& value, std::string*) override {
    fault = field + "=" + value;
    return true;
  }
  bool SetNextMatch(int state, int round, uint64_t seed, std::string*) override {
    // Joins the three values into one text that a test can compare at once, such as "4/3/7" for
    // state 4, round 3 and seed 7.
    next_match = std::to_string(state) + "/" + std::to_string(round) + "/" + std::to_string(seed);
    return true;
  }
  bool Inject(const std::string& elements, std::string*) override {
    // Shows the elements as plain text in the label, so a script can put whatever wording it likes
    // on the screen and then look for it.
    label_->SetText(elements);
    return true;
  }
  std::string Email() override { return "joueur@velmora.local"; }
  std::string Password() override { return "s3cret"; }

  std::shared_ptr<rt::Sprite> Box(rt::Container& parent, const std::string& name, double x, double y, double w,
                                  double h) {
    auto box = rt::Make<rt::Sprite>();
    box->SetName(name);
    box->GetGraphics().BeginFill(0x80A0C0);
    box->GetGraphics().DrawRect(0, 0, w, h);
    // The rectangle is drawn at the box's own origin and placed by its position, so moving the
    // handle needs no new drawing.
    box->SetPosition(x, y);
    parent.AddChild(box);
    return box;
  }
  std::shared_ptr<rt::TextField> Text(rt::Container& parent, const std::string& name, double x, double y,
                                      rt::TextType type) {
    auto field = rt::Make<rt::TextField>();
    field->SetName(name);
    field->SetType(type);
    field->SetPosition(x, y);
    field->SetWidth(180);
    field->SetHeight(24);
    parent.AddChild(field);
    return field;
  }

  // The order of these members matters: the loop is built from the clock and the window from the
  // loop. They are destroyed in reverse, so listeners and timer go before the window, and the
  // window before the loop and clock.
  rt::VirtualClock clock_;
  rt::Loop loop_{clock_};
  std::unique_ptr<rt::Window> window_;
  std::shared_ptr<rt::TextField> label_, input_;
  std::shared_ptr<rt::Sprite> handle_;
  bool dragging_ = false;
  rt::Timer later_;
  std::vector<rt::ScopedConnection> connections_;
  // The fields from here on are set by tests. The two hooks may stay empty, which is checked
  // before they are called.
  std::function<std::shared_ptr<rt::BitmapData>()> mirror;
  std::function<void()> on_start;
  std::vector<std::shared_ptr<rt::DisplayObject>> overlays;
  std::vector<SentCommand> sent;
  std::vector<std::string> heard;
  std::vector<std::string> reports;
  std::string player, fault, next_match;
};

class RunnerTest : public ::testing::Test {
 protected:
  // SDL's video stays up for the whole run, so that the graphics libraries stay loaded.
  static void SetUpTestSuite() {
    // The static runs this once, however often the function is called. SDL_InitSubSystem returns 0
    // on success, and the GL library is loaded only after video is up.
    static const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    ASSERT_TRUE(up) << SDL_GetError();
  }

  // Returns -1 for a text that does not parse, which no test expects as a result. The check is an
  // EXPECT because the fatal ASSERT form cannot be used in a function that returns a value.
  int Play(const std::string& text) {
    std::string error;
    auto script = ScriptParser::Parse(text, "scene", &error);
    EXPECT_TRUE(script) << error;
    if (!script) return -1;
    // Drops the output of an earlier play, so that a later search cannot find an old failure.
    output_.str("");
    Runner runner(*scene_, std::move(*script), {.screens = screens_, .width = 320, .height = 200}, output_);
    return runner.Run();
  }
  /// A new scene in place of the one played (only one loop exists at a time).
  Scene& Fresh() {
    // Assigning the new scene directly would build it while the old one still lives, and so have
    // two loops at once. Hooks, lists and references taken from the old scene are gone after this.
    scene_.reset();
    scene_ = std::make_unique<Scene>();
    return *scene_;
  }
  // Deleting a folder that was never created is no error, so tests that save no picture need
  // nothing special.
  void TearDown() override { std::filesystem::remove_all(screens_); }

  std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
  std::ostringstream output_;
  // The test's name is part of the folder, so that tests running side by side do not delete each
  // other's pictures.
  std::filesystem::path screens_ =
      std::filesystem::temp_directory_path() /
      ("drive-runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(RunnerTest, TapsTypesAndDragsThroughTheWindowsInput) {
  EXPECT_EQ(Play("tap BUTTON\n"
                 "expect text tapped\n"
                 "tap INPUT\n"
                 "type \"$EMAIL\"\n"
                 "press Backspace\n"
                 "drag HANDLE 60 40\n"
                 "picture scene\n"),
            0)
      << output_.str();
  EXPECT_EQ(scene_->input_->Text(), "joueur@velmora.loca");
  // The handle's middle starts at (210, 110); a drag by 60 and 40 ends at (270, 150), and less 10
  // each way that puts the corner at (260, 140).
  EXPECT_NEAR(scene_->handle_->X(), 260, 1);
  EXPECT_NEAR(scene_->handle_->Y(), 140, 1);
  // The file name joins the script's name and the picture's name, which are both "scene" here.
  EXPECT_TRUE(std::filesystem::exists(screens_ / "scene-scene.png"));
}

TEST_F(RunnerTest, APokeTapsOneOfTheShownChildrenOfItsNameAndNothingWhenNoneIsShown) {
  // Unlike tap, poke does not fail when nothing matches. LAB* does find the label, which has no
  // click listener, so the text changes only with BUT*.
  EXPECT_EQ(Play("poke NOWHERE* 3\nexpect no text tapped\npoke LAB* 5\nexpect no text tapped\n"
                 "poke BUT* 7\nexpect text tapped\n"),
            0)
      << output_.str();
  Fresh().on_start = [this] { scene_->Root()->ChildByName("BUTTON")->SetVisible(false); };
  EXPECT_EQ(Play("poke BUTTON 0\nexpect no text tapped\n"), 0) << output_.str();
}

TEST_F(RunnerTest, ResizesTheWindowAndItsPicture) {
  int resizes = 0;
  // Optional because the listener needs the stage, which exists only once Start runs. As a local
  // it is released before the fixture's scene.
  std::optional<rt::ScopedConnection> heard;
  scene_->on_start = [&] {
    heard.emplace(scene_->window_->GetStage().AddListener(rt::events::RESIZE, [&](rt::Event&) { ++resizes; }));
  };
  EXPECT_EQ(Play("resize 400 300\ntap BUTTON\nexpect text tapped\npicture resized\n"), 0) << output_.str();
  EXPECT_EQ(scene_->window_->Width(), 400);
  EXPECT_EQ(scene_->window_->Height(), 300);
  // One change of size must raise one event; a second would make listeners lay themselves out
  // twice.
  EXPECT_EQ(resizes, 1);
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(scene_->window_->Id()), &w, &h);
  EXPECT_EQ(w, 400) << "the window itself has the size, not only its stage";
  EXPECT_EQ(h, 300);
  const auto picture = scene_->Screen();
  EXPECT_EQ(picture->Width(), 400);
  EXPECT_EQ(picture->Height(), 300);
}

TEST_F(RunnerTest, AWindowThatGrowsShowsTheWholeStage) {
  // A headless surface keeps the size it was made at: grown, it used to leave the new part
  // unpainted and the old picture in one corner.
  EXPECT_EQ(Play("resize 1000 640\nresize 400 300\nresize 1000 640\npicture grown\n"), 0) << output_.str();
  const auto picture = scene_->Screen();
  ASSERT_EQ(picture->Width(), 1000);
  ASSERT_EQ(picture->Height(), 640);
  EXPECT_EQ(picture->GetPixel32(30, 30), 0xFF80A0C0u) << "the button stays in the top left corner";
  // Three points near the other corners and one at (600, 400), beyond the 400x300 of the step
  // before; all four are clear of the scene's children and must show the background.
  for (const auto& [x, y] : {std::pair{990, 630}, {990, 10}, {10, 630}, {600, 400}}) {
    EXPECT_EQ(picture->GetPixel32(x, y), 0xFF000000u | Scene::BACKGROUND) << x << "," << y;
  }
}

TEST_F(RunnerTest, PressesKeysWithModifiers) {
  EXPECT_EQ(Play("tap INPUT\ntype ancien\npress Ctrl+a\ntype nouveau\npress Shift+Left Backspace\n"), 0)
      << output_.str();
  // Ctrl+a selects "ancien", so the next word replaces it. Shift+Left then selects the final "u"
  // and Backspace removes it; an unshifted Left would put the caret before the "u" and cost the
  // "a" instead.
  EXPECT_EQ(scene_->input_->Text(), "nouvea");
}

TEST_F(RunnerTest, TypesALongFrenchTextWholeInPiecesThatSdlCanCarry) {
  // An SDL text event holds 32 bytes with its end mark, and the accented letters take two bytes
  // each in UTF-8. The text needs several events, and a cut inside a letter would spoil it.
  const std::string text = "Élève âgé, château fort à l'œuvre : « déjà vu » — ça ira !";
  EXPECT_EQ(Play("tap INPUT\ntype \"" + text + "\"\n"), 0) << output_.str();
  EXPECT_EQ(scene_->input_->Text(), text);
}

TEST_F(RunnerTest, WaitsOnTheVirtualClockUntilWhatItWaitsForHolds) {
  EXPECT_EQ(Play("wait text later 10s\n"), 0) << output_.str();
  EXPECT_GE(scene_->loop_.NowMs(), 5000);
  // The label changes at 5000 ms, so ending before 6000 shows that the wait stops once its text
  // appears and does not use up its 10 seconds.
  EXPECT_LT(scene_->loop_.NowMs(), 6000);
}

TEST_F(RunnerTest, AnUnmetWaitFailsWithItsLineAndAPictureAfterItsTime) {
  EXPECT_EQ(Play("start\n# nothing yet\nwait text later 2s\n"), 1);
  EXPECT_NE(output_.str().find("scene:3: no text \"later\" after 2000 ms"), std::string::npos) << output_.str();
  EXPECT_GE(scene_->loop_.NowMs(), 2000);
  EXPECT_LT(scene_->loop_.NowMs(), 3000);
  EXPECT_TRUE(std::filesystem::exists(screens_ / "scene-failed-line3.png"));
}

TEST_F(RunnerTest, FailsOnAMissingOrHiddenChildAndAnUnmetExpectation) {
  struct Case {
    std::string script;
    std::string failure;
  };
  // The scripts leave out "start", and the runner starts the scene by itself. The reason given by
  // OpenWindow is carried into the message of the failed open.
  const std::vector<Case> cases = {
      {"tap NOWHERE\n", "scene:1: no child NOWHERE on the screen"},
      {"expect text tapped\n", "scene:1: no text \"tapped\" shown"},
      {"expect no child BUTTON\n", "scene:1: child BUTTON is shown"},
      {"expect window scene.Other\n", "scene:1: window scene.Other is not shown; shown: scene.Main"},
      {"expect sent LOGIN\n", "scene:1: the client has sent no LOGIN"},
      {"open clan.Clan\n", "scene:1: no window clan.Clan: the scene has no window clan.Clan"},
      {"show testmodule.Nothing\n",
       "scene:1: cannot show testmodule.Nothing: no window that shows itself is called testmodule.Nothing"},
  };
  for (const Case& c : cases) {
    // A scene for each case, so that nothing left by one failure can change the next.
    Fresh();
    EXPECT_EQ(Play(c.script), 1) << c.script;
    EXPECT_NE(output_.str().find(c.failure), std::string::npos) << output_.str();
  }
}

TEST_F(RunnerTest, LooksForATextBelowTheChildThatTheScriptNames) {
  EXPECT_EQ(Play("tap BUTTON\nexpect text tapped in LABEL\nexpect no text tapped in INPUT\n"), 0) << output_.str();
  Fresh();
  // The text is on the screen, but in the label; a search below INPUT must not find it, and the
  // message names the place searched.
  EXPECT_EQ(Play("tap BUTTON\nexpect text tapped in INPUT\n"), 1);
  EXPECT_NE(output_.str().find("scene:2: no text \"tapped\" shown in INPUT"), std::string::npos) << output_.str();
}

TEST_F(RunnerTest, CountsTheCommandsSentSinceTheLastCheck) {
  scene_->sent = {{"ANSWER", 0}, {"READY", 0}, {"ANSWER", 0}};
  // The first check finds both ANSWERs past the READY between them and uses them up, so the second
  // counts 0.
  EXPECT_EQ(Play("expect sent ANSWER 2\nexpect sent ANSWER 0\n"), 0) << output_.str();
  Fresh();
  scene_->sent = {{"LOGIN", 0}, {"ANSWER", 0}, {"ANSWER", 0}};
  // A check without a number leaves the commands after LOGIN to be counted, so both ANSWERs are
  // still there for the next line.
  EXPECT_EQ(Play("expect sent LOGIN\nexpect sent ANSWER 1\n"), 1) << "a doubled answer";
  EXPECT_NE(output_.str().find("scene:2: the client has sent ANSWER 2 times since the last check, not 1"),
            std::string::npos)
      << output_.str();
}

TEST_F(RunnerTest, TakesTheSoundsHeardOneAfterAnother) {
  scene_->heard = {"click", "fanfare_win", "click"};
  EXPECT_EQ(Play("expect sound click\nwait sound click 1s\nexpect sound fanfare_win\n"), 1);
  EXPECT_NE(output_.str().find("scene:3: no sound fanfare_win heard since the last one expected; heard: none"),
            std::string::npos)
      << output_.str();
  Fresh();
  scene_->heard = {"click"};
  // One click satisfies one wait; the second finds nothing new and runs out after its 2000 ms.
  EXPECT_EQ(Play("wait sound click\nwait sound click 2s\n"), 1);
  EXPECT_NE(output_.str().find("scene:2: no sound click heard after 2000 ms; heard: none"), std::string::npos)
      << output_.str();
  Fresh();
  scene_->on_start = [this] {
    // Takes the place of the label's timer in later_, so that the bell sounds while the wait is
    // already running.
    scene_->later_ = scene_->loop_.After(5000, [this] { scene_->heard.push_back("bell"); });
  };
  EXPECT_EQ(Play("wait sound bell 10s\n"), 0) << output_.str();
}

TEST_F(RunnerTest, AFurtherScriptCountsTheCommandsAndSoundsFromItsOwnStart) {
  scene_->sent = {{"LOGIN", 0}, {"ANSWER", 0}};
  scene_->heard = {"click", "fanfare_win"};
  std::string error;
  auto first = ScriptParser::Parse("expect sent LOGIN\nexpect sound click\n", "scene", &error);
  auto next = ScriptParser::Parse("expect sent ANSWER 0\nwait sound bell 10s\n", "scene", &error);
  ASSERT_TRUE(first && next) << error;
  // Built by hand instead of through Play(), because the same runner has to play the second script
  // on the scene as the first one left it.
  Runner runner(*scene_, std::move(*first), {.screens = screens_, .width = 320, .height = 200}, output_);
  ASSERT_EQ(runner.Run(), 0) << output_.str();
  EXPECT_EQ(scene_->heard.size(), 2u) << "kept until a further script comes";
  // The answer and the fanfare that the first script left unread go with it.
  scene_->later_ = scene_->loop_.After(1000, [this] { scene_->heard.push_back("bell"); });
  // "ANSWER 0" passes only if the ANSWER left over from the first script no longer counts. The
  // bell comes 1000 ms into a wait of up to 10 s.
  EXPECT_EQ(runner.Continue(std::move(*next)), 0) << output_.str();
  EXPECT_TRUE(scene_->sent.empty());
  EXPECT_EQ(scene_->heard, (std::vector<std::string>{"bell"}));
}

TEST_F(RunnerTest, FailsOnAnErrorReportAndOnARawTranslationId) {
  scene_->reports.push_back("TypeError: no such symbol uibase.Nothing");
  // The script itself asks for nothing but time: a report fails whichever step is being played.
  EXPECT_EQ(Play("wait 1s\n"), 1);
  EXPECT_NE(output_.str().find("scene:1: the client sent an error report: TypeError: no such symbol"),
            std::string::npos)
      << output_.str();
  Fresh();
  scene_->reports = {"LOGOUT: ProcessorClassMissing"};
  EXPECT_EQ(Play("allow report ProcessorClassMissing\nwait 1s\n"), 0) << "a report the script expects";
  // The allowed report is still in the list, so this failure comes from the second one, which does
  // not hold the allowed text.
  scene_->reports.push_back("errorlog: something else");
  EXPECT_EQ(Play("allow report ProcessorClassMissing\nwait 1s\n"), 1);
  Fresh();
  // Once the script's backslashes are resolved, the label shows the id in quotes inside
  // parentheses, which is the form the runner takes for a text without wording.
  EXPECT_EQ(Play("start\ninject \"(\\\"win_title\\\")\"\n"), 1);
  EXPECT_NE(output_.str().find("scene:2: the translation id \"win_title\" has no wording"), std::string::npos)
      << output_.str();
  // The texts are looked at again only once the tree has changed: a text that changes after
  // frames of a still tree is seen all the same.
  Fresh();
  EXPECT_EQ(Play("start\nwait 2s\ninject \"(\\\"win_title\\\")\"\nwait 1s\n"), 1);
  EXPECT_NE(output_.str().find("scene:3: the translation id \"win_title\" has no wording"), std::string::npos)
      << output_.str();
}

TEST_F(RunnerTest, APictureFailsWhenTheMirrorShowsSomethingElse) {
  scene_->mirror = [this] { return Picture::Draw(*scene_->Root(), 320, 200, scene_->Background()); };
  EXPECT_EQ(Play("picture same\n"), 0) << output_.str();
  // The hook draws from this scene by reference, which holds until the next call of Fresh().
  Scene& stale = Fresh();
  stale.mirror = [&stale] {
    auto picture = Picture::Draw(*stale.Root(), 320, 200, stale.Background());
    picture->FillRect({20, 20, 80, 30}, 0xFF000000);  // the button is missing from the mirror
    return picture;
  };
  EXPECT_EQ(Play("picture stale\n"), 1);
  EXPECT_NE(output_.str().find("scene:1: the mirror shows something else than the display tree"), std::string::npos)
      << output_.str();
  // The reported area runs from (16, 16) to (104, 52) and so encloses the button at (20, 20) to
  // (100, 50) with a small margin.
  EXPECT_NE(output_.str().find("within 16,16 88x36"), std::string::npos) << output_.str();
  EXPECT_TRUE(std::filesystem::exists(screens_ / "scene-stale-difference.png"));
}

TEST_F(RunnerTest, TheInputFieldsOverTheMirrorShowTheirTextWhereTheTreeHasIt) {
  // A mirror that leaves the typed text to the input field laid over it on the stage.
  auto mirror_without_input = [this] {
    // The field is hidden just for this drawing and shown again before returning, because the
    // display tree on the other side of the comparison must still have it.
    scene_->input_->SetVisible(false);
    auto picture = Picture::Draw(*scene_->Root(), 320, 200, scene_->Background());
    scene_->input_->SetVisible(true);
    return picture;
  };
  const std::string script = "tap INPUT\ntype \"Bonjour tout le monde !\"\npicture typed\n";
  scene_->mirror = mirror_without_input;
  EXPECT_EQ(Play(script), 1) << "the typed text is missing from the mirror alone";
  // The hook reads scene_ at each call, so the same one works for the new scene.
  Fresh().mirror = mirror_without_input;
  // The field exists only after Start has built it, so the overlay list is filled in the hook.
  scene_->on_start = [this] { scene_->overlays = {scene_->input_}; };
  EXPECT_EQ(Play(script), 0) << output_.str();
  // An input field left on over a window that covers its text shows through it.
  Fresh().on_start = [this] {
    // This field is in the overlays but not in the tree. The mirror matches the tree, so the text
    // laid over it is the whole difference.
    auto stray = rt::Make<rt::TextField>();
    stray->SetText("joueur@velmora.local");
    stray->SetPosition(20, 24);
    stray->SetWidth(180);
    scene_->overlays = {stray};
  };
  scene_->mirror = [this] { return Picture::Draw(*scene_->Root(), 320, 200, scene_->Background()); };
  EXPECT_EQ(Play("picture covered\n"), 1);
  EXPECT_NE(output_.str().find("the mirror shows something else"), std::string::npos) << output_.str();
}

TEST_F(RunnerTest, TheCaretOfTheFocusedFieldOverTheMirrorIsNoDifference) {
  // As in the client: the tree holds the field's text without the focus, and the stage's own
  // field over it, drawn large as on a dense screen, has the focus and its caret.
  scene_->on_start = [this] {
    auto native = rt::Make<rt::TextField>();
    native->SetType(rt::TextType::Input);
    native->SetPosition(20, 100);
    native->SetScale(3);
    native->SetWidth(90);
    native->SetHeight(24);
    native->SetText("joueur");
    native->SetFocused(true);
    // Text, position, scale and size equal those of the field above, which leaves the caret as the
    // difference under test.
    scene_->input_->SetText("joueur");
    scene_->input_->SetScale(3);
    scene_->input_->SetWidth(90);
    scene_->overlays = {native};
  };
  bool caret_shown = false;
  scene_->mirror = [this, &caret_shown] {
    // Noted at the moment the mirror is drawn: with the caret hidden just then, the comparison
    // would pass without having tested anything. The cast relies on the one overlay being a text
    // field.
    caret_shown = static_cast<const rt::TextField&>(*scene_->overlays.front()).CaretShown();
    return Picture::Draw(*scene_->Root(), 320, 200, scene_->Background());
  };
  EXPECT_EQ(Play("picture focused\n"), 0) << output_.str();
  EXPECT_TRUE(caret_shown) << "the stage's field showed no caret in the picture";
}

TEST_F(RunnerTest, APictureThatCannotBeWrittenFailsItsLine) {
  // Has to be set before Play(), which hands the folder to the runner.
  screens_ = "/proc/drive-no-screens";
  EXPECT_EQ(Play("start\npicture scene\n"), 1);
  EXPECT_NE(output_.str().find("scene:2: /proc/drive-no-screens/scene-scene.png: cannot write the picture"),
            std::string::npos)
      << output_.str();
}

TEST_F(RunnerTest, HandsThePlayerFaultsAndMessagesToTheStandIn) {
  EXPECT_EQ(Play("player $EMAIL $PASSWORD\nfault delay_ms 3000\ninject \"<NEWS/>\"\nexpect text <NEWS/>\n"), 0)
      << output_.str();
  EXPECT_EQ(scene_->player, "joueur@velmora.local");
  EXPECT_EQ(scene_->fault, "delay_ms=3000");
  // This seed is 2^53 + 1, the first whole number that a double cannot hold; passing through one
  // would turn the final 3 into a 2.
  EXPECT_EQ(Play("match war 3 9007199254740993\n"), 0) << output_.str();
  EXPECT_EQ(scene_->next_match, "4/3/9007199254740993") << "the war's number, its round and the whole seed";
  EXPECT_EQ(Play("match tiebreak\n"), 0) << output_.str();
  EXPECT_EQ(scene_->next_match, "5/1/0") << "round 1 and the stand-in's own seed when none is named";
}

TEST_F(RunnerTest, SettingsComeBeforeTheStart) {
  EXPECT_EQ(Play("size 640 360\nstart\nsize 800 480\n"), 1);
  EXPECT_NE(output_.str().find("scene:3: seed, size and path come before the client starts"), std::string::npos);
  EXPECT_EQ(scene_->window_->Width(), 320) << "the command line wins over the script";
}

}  // namespace
}  // namespace drive
