/*
 * Drives the dialog windows through the window manager on a virtual clock, checks their texts,
 * button states, callbacks and stacking, and saves pictures of them. The usual path is a static
 * call that opens a window, WaitFor until that class is in front, Settle until the opening is
 * over, then Tap or PressBack and a second Settle for the closing and the callback. The windows'
 * instances, the overlays and the texts are static state, set up and cleared by the fixture, so a
 * test that leaves a window open affects what the next step finds in front. Results are read from
 * captured locals, because the window itself is gone by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../MirrorCompare.h"
#include "DialogsFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "syscode/api/ConnectionWindowsApi.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/state/SysHost.h"
#include "syscode/windows/UIBase.h"
#include "uibase/dialogs/AppDeactivated.h"
#include "uibase/dialogs/ConnectWait.h"
#include "uibase/dialogs/ConnectionLost.h"
#include "uibase/dialogs/LoginMessageWin.h"
#include "uibase/dialogs/LogoutWindow.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/dialogs/ShutdownWait.h"
#include "uibase/dialogs/WaitAnim.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {
namespace {

using syscode::WinMgr;

class DialogsTest : public DialogsFixture {
 protected:
  /// A picture of a winter sky over hills, as the back end would attach to an offer.
  void WritePicture(const std::string& file) {
    // Shapes are painted back to front: sky, sun, then the two hills over them. The hills run past
    // the edges on purpose of the layout, and the 320x168 bitmap cuts them off.
    auto scene = rt::Make<rt::Sprite>();
    rt::Graphics& g = scene->GetGraphics();
    g.BeginFill(0x8cc8f0);
    g.DrawRect(0, 0, 320, 168);
    g.BeginFill(0xffe27a);
    g.DrawCircle(250, 50, 26);
    g.BeginFill(0xf4f8ff);
    g.DrawEllipse(-40, 100, 240, 120);
    g.BeginFill(0xdfe9f5);
    g.DrawEllipse(120, 116, 260, 100);
    g.EndFill();
    rt::BitmapData picture(320, 168);
    picture.Draw(*scene);
    // Files in app_root are reached as "app:/" plus their name, so WritePicture("offre.png")
    // serves "app:/offre.png".
    picture.SavePng(app_root / file);
  }
  // The placeholder makes a button without a caption field fail as a text mismatch instead of a
  // null dereference.
  static std::string Caption(const VuzoButton& button) {
    return button.captionfield ? button.captionfield->Text() : "(no caption)";
  }
  // Null in three cases: no window is current, the current one has no clip yet or any more, or its
  // clip is of another class. The pointer owns nothing and must not be used once the window has
  // closed.
  template <class T>
  static T* Front() {
    return WinMgr::currentwindow ? dynamic_cast<T*>(WinMgr::currentwindow->mc.get()) : nullptr;
  }
  /// Runs until a window of that class is prepared (made and in front).
  template <class T>
  T* WaitFor() {
    // The wait ends at SETTLE_MS even if the window never comes, so callers must check the result
    // for null. A window found here may still be opening; Settle has to follow before its buttons
    // take taps.
    loop.RunUntil([] { return Front<T>() != nullptr; }, SETTLE_MS);
    return Front<T>();
  }
};

// The last two arguments are the icon, 1, and the countdown in seconds, 3. No arguments of the
// caller's own are given, so the callback receives an empty list.
TEST_F(DialogsTest, AMessageCountsDownOnItsCloseButtonBeforeItWorks) {
  int closed = 0;
  MessageWin::Show(
      "Attention", "Le château ferme ses portes.",
      [&](const rt::Value& args) {
        EXPECT_EQ(args.Size(), 0u);
        ++closed;
      },
      1, 3);
  MessageWin* win = WaitFor<MessageWin>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Text(*win, "TITLE"), "Attention");
  EXPECT_EQ(Text(*win, "MESSAGE"), "Le château ferme ses portes.");
  EXPECT_FALSE(win->btn1->Visible());
  EXPECT_TRUE(win->btnclose->Visible());
  struct Step {
    int64_t at_ms;  // since the window was prepared
    const char* caption;
    bool enabled;
  };
  // The caption is still 3 at 1500 ms and 2 at 2500 ms, which fits a count that starts between 0.5
  // and 1.5 s after the window was prepared, not at once. The button stays disabled through "- 1
  // -" and turns on together with its real caption.
  const Step steps[] = {{0, "- 3 -", false},
                        {1500, "- 3 -", false},
                        {2500, "- 2 -", false},
                        {3500, "- 1 -", false},
                        {4500, "Fermer", true}};
  const int64_t start = loop.NowMs();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at_ms);
    // RunFor takes a duration, so the absolute time of the step is turned into what is left from
    // now: 0 for the first step, 1500 for the second, 1000 for the later ones. Errors cannot add
    // up over the steps.
    loop.RunFor(start + step.at_ms - loop.NowMs());
    EXPECT_EQ(Caption(*win->btnclose), step.caption);
    EXPECT_EQ(win->btnclose->btnenabled, step.enabled);
    // The caption is read a second time through the CAPTION child, so the button's own
    // captionfield and the field found in its clip have to agree.
    EXPECT_EQ(Text(*win->btnclose, "CAPTION"), step.caption);
  }
  Tap(*win->btnclose);
  Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
}

TEST_F(DialogsTest, AQuestionReportsTheFirstAnswerOnceAfterItHasClosed) {
  rt::Value mine = rt::Value::MakeList({7});
  std::vector<rt::Value> answers;
  MessageWin::AskYesNo(
      "Question", "On y va ?", "Oui", "Non",
      [&](const rt::Value& args) {
        // The manager's entry still exists while the callback runs, but its clip is already gone.
        // That is why mc is checked here and not currentwindow itself.
        EXPECT_EQ(WinMgr::currentwindow->mc, nullptr) << "the callback runs once the window has gone";
        answers.push_back(args);
      },
      mine);
  MessageWin* win = WaitFor<MessageWin>();
  ASSERT_NE(win, nullptr);
  Settle();
  EXPECT_EQ(Caption(*win->btn1), "Oui");
  EXPECT_TRUE(win->btn2->Visible());
  EXPECT_FALSE(win->btnclose->Visible());
  PressBack();  // a question cannot be dismissed
  Settle();
  ASSERT_EQ(Front<MessageWin>(), win);

  // Tap only dispatches events and does not run the loop, so the window is still there for all
  // three taps. Only the first may count: the repeated tap must not add an answer, and the late
  // tap on btn1 must not turn answer 2 into 1.
  Tap(*win->btn2);
  Tap(*win->btn2);  // a double tap
  Tap(*win->btn1);
  Settle();
  ASSERT_EQ(answers.size(), 1u);
  // The number of the pressed button goes in front of the caller's own arguments: btn2 and {7}
  // give {2, 7}. The next check fails if that number is inserted into the caller's list itself.
  EXPECT_EQ(answers[0], rt::Value::MakeList({2, 7}));
  EXPECT_EQ(mine, rt::Value::MakeList({7}));
}

TEST_F(DialogsTest, TapsReachAWindowOnlyOnceItHasOpenedAndItsButtonWorks) {
  int closed = 0;
  MessageWin::Show("Info", "Bienvenue !", [&](const rt::Value&) { ++closed; });
  MessageWin* win = WaitFor<MessageWin>();
  ASSERT_NE(win, nullptr);
  // The shared pointer keeps the button alive whatever the first tap does, so the second tap never
  // touches a freed object.
  std::shared_ptr<rt::Clip> button = win->btnclose;
  loop.RunFor(200);
  Tap(*button);  // still opening: its touches are frozen
  Settle();
  // The early tap is dropped, not kept for later: even after the opening has finished, the message
  // is still in front.
  EXPECT_EQ(Front<MessageWin>(), win);
  Tap(*button);
  Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
}

TEST_F(DialogsTest, AMessageShowsTheIconItWasGiven) {
  struct Case {
    int icon;
    int frame;  // 0: the frame of the label
    const char* label;
  };
  // Icons 1 and 2 are compared with the frame their label resolves to, so those frames may move in
  // the art. Icon 5 has no label here and must stand on frame 5 exactly.
  const Case cases[] = {{1, 0, "TRIANGLE1"}, {2, 0, "TRIANGLE2"}, {5, 5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    MessageWin::Show("Info", "Icône", {}, c.icon);
    MessageWin* win = WaitFor<MessageWin>();
    ASSERT_NE(win, nullptr);
    auto icon = win->Child<rt::Clip>("ICON");
    if (c.frame)
      EXPECT_EQ(icon->CurrentFrame(), c.frame);
    else
      EXPECT_EQ(icon->CurrentFrame(), icon->FrameOfLabel(c.label));
    // The message has to be closed before the next pass. Otherwise WaitFor would find the old one
    // at once and its icon would be checked against the next case.
    Settle();
    Tap(*win->btnclose);
    Settle();
  }
}

// The message is opened through syscode::UIBase instead of MessageWin::Show, so that route is
// covered too. Unlike a question, a plain message accepts the back key, and closing it that way
// still runs the callback once.
TEST_F(DialogsTest, TheBackKeyClosesAMessageAndItsCallbackRuns) {
  int closed = 0;
  syscode::UIBase::ShowMessage("Info", "Bienvenue !", [&](const rt::Value&) { ++closed; });
  ASSERT_NE(WaitFor<MessageWin>(), nullptr);
  Settle();
  PressBack();
  Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
}

TEST_F(DialogsTest, TwoMessagesAskedForWhileOneOpensOpenOneAfterTheOther) {
  std::vector<std::string> closed;
  MessageWin::Show("Un", "Premier", [&](const rt::Value&) { closed.push_back("1"); });
  MessageWin::Show("Deux", "Second", [&](const rt::Value&) { closed.push_back("2"); });
  MessageWin* first = WaitFor<MessageWin>();
  ASSERT_NE(first, nullptr);
  Settle();
  EXPECT_EQ(Text(*first, "TITLE"), "Un");
  Tap(*first->btnclose);
  Settle();
  // Front is asked without another wait: the Settle after the tap covers both the closing of the
  // first message and the opening of the second. Only "1" is in the list, as the second is still
  // open.
  MessageWin* second = Front<MessageWin>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Text(*second, "TITLE"), "Deux");
  EXPECT_EQ(closed, std::vector<std::string>{"1"});
}

TEST_F(DialogsTest, TheConnectingOverlayGrowsFromACornerSpinnerToADarkScreen) {
  Resize(1280, 720);
  ConnectWait::Show();
  ConnectWait::Show();  // shown once
  ASSERT_NE(ConnectWait::mc, nullptr);
  // Hide clears ConnectWait::mc, so this extra owner keeps the overlay alive for the check of its
  // parent at the end.
  const std::shared_ptr<ConnectWait> kept = ConnectWait::mc;
  ConnectWait& overlay = *kept;
  // The last child of the root is drawn on top, so the overlay covers whatever else is on the
  // stage.
  EXPECT_EQ(syscode::Imitation::rootmc->ChildAt(syscode::Imitation::rootmc->NumChildren() - 1).get(), &overlay);
  auto anim = overlay.ChildByName("ANIM");
  auto shader = overlay.ChildByName("SHADER");
  auto caption = overlay.ChildByName("CAPTION");
  EXPECT_TRUE(ConnectWait::mini);
  // The small spinner keeps 100 from the right edge and 50 from the top, which is x 1180 on a
  // stage 1280 wide.
  EXPECT_DOUBLE_EQ(anim->X(), 1280 - 100);
  EXPECT_DOUBLE_EQ(anim->Y(), 50);
  EXPECT_DOUBLE_EQ(anim->ScaleX(), 0.33);
  // The shader is fully transparent yet as wide as the stage. It has to stay in place in the small
  // form, because it takes the tap that enlarges the overlay.
  EXPECT_DOUBLE_EQ(shader->Alpha(), 0);
  EXPECT_DOUBLE_EQ(shader->Width(), 1280);
  EXPECT_FALSE(caption->Visible());
  Settle();
  SavePicture("connectwait-small-1280x720");

  Tap(*shader);  // anywhere: the shader covers the stage
  EXPECT_FALSE(ConnectWait::mini);
  EXPECT_DOUBLE_EQ(anim->X(), 640);
  // The spinner's height hangs on the caption's, 100 below it, so the caption has to be placed
  // first.
  EXPECT_DOUBLE_EQ(anim->Y(), caption->Y() + 100);
  EXPECT_DOUBLE_EQ(anim->ScaleX(), 0.75);
  EXPECT_DOUBLE_EQ(shader->Alpha(), 1);
  EXPECT_TRUE(caption->Visible());
  EXPECT_EQ(Text(overlay, "CAPTION"), "Connexion au château en cours…");
  Settle();
  SavePicture("connectwait-full-1280x720");
  // The overlay is already open here: it must follow the resize, keep its full form and move its
  // spinner to the new middle, 800 / 2 = 400.
  Resize(800, 480);
  EXPECT_DOUBLE_EQ(anim->X(), 400);
  SavePicture("connectwait-full-800x480");

  ConnectWait::Hide();
  EXPECT_EQ(ConnectWait::mc, nullptr);
  EXPECT_EQ(overlay.Parent(), nullptr);
  // Hiding when nothing is shown must be harmless.
  ConnectWait::Hide();
}

TEST_F(DialogsTest, TheConnectionWindowsCloseByButtonOrBackKeyAndThenCallBack) {
  int reconnects = 0;
  ConnectionLost::Show("La liaison avec le château est rompue.", [&](const rt::Value&) { ++reconnects; });
  ConnectionLost* lost = WaitFor<ConnectionLost>();
  ASSERT_NE(lost, nullptr);
  Settle();
  EXPECT_EQ(Caption(*lost->btnclose), "Se reconnecter");
  EXPECT_EQ(Text(*lost, "MESSAGE"), "La liaison avec le château est rompue.");
  SavePicture("connectionlost-800x480");
  // The back key counts as pressing the button here: the window closes and the reconnect callback
  // runs. The second window below takes the other way out, a tap.
  PressBack();
  Settle();
  EXPECT_EQ(reconnects, 1);

  int resumed = 0;
  AppDeactivated::Show(syscode::Lang::Get("appdeactivated_msg"), [&](const rt::Value&) { ++resumed; });
  AppDeactivated::Show("twice");  // a single window
  AppDeactivated* resume = WaitFor<AppDeactivated>();
  ASSERT_NE(resume, nullptr);
  Settle();
  EXPECT_EQ(Caption(*resume->btnclose), "D’accord");
  Resize(1280, 720);
  Settle();
  SavePicture("appdeactivated-1280x720");
  Tap(*resume->btnclose);
  Settle();
  EXPECT_EQ(resumed, 1);
  // This also shows that the second Show queued nothing. Two messages open one after the other,
  // but a second AppDeactivated would be in front by now.
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
}

TEST_F(DialogsTest, TheCoreReachesTheConnectionWindowsAndTheQuestionThroughTheirInterfaces) {
  // ConnectCore runs before either interface is fetched; from here on the windows are opened
  // through the interfaces alone, and the window classes serve only to look at the result.
  Dialogs::ConnectCore();
  syscode::ConnectionWindowsApi* windows = syscode::ConnectionWindowsApi::Get();
  ASSERT_NE(windows, nullptr);
  windows->ShowConnectWait();
  EXPECT_TRUE(windows->ConnectWaitShown());
  windows->HideConnectWait();
  EXPECT_FALSE(windows->ConnectWaitShown());

  int reconnects = 0;
  // Through this interface the callback takes no arguments, while ConnectionLost::Show hands its
  // callback a value list.
  windows->ShowConnectionLost(syscode::Lang::Get("server_connect_error"), [&] { ++reconnects; });
  ConnectionLost* lost = WaitFor<ConnectionLost>();
  ASSERT_NE(lost, nullptr);
  Settle();
  Tap(*lost->btnclose);
  Settle();
  EXPECT_EQ(reconnects, 1);

  syscode::DialogsApi* dialogs = syscode::DialogsApi::Get();
  ASSERT_NE(dialogs, nullptr);
  int answer = 0;
  // The caller's own arguments are empty, so the number of the pressed button is the first element
  // of the list the callback gets.
  dialogs->AskYesNo("Quitter Velmora", "Tu pars ?", "Oui", "Non",
                    [&](const rt::Value& args) { answer = static_cast<int>(args[0].Number()); }, {});
  MessageWin* question = WaitFor<MessageWin>();
  ASSERT_NE(question, nullptr);
  Settle();
  Tap(*question->btn2);
  Settle();
  EXPECT_EQ(answer, 2);
  WinMgr::ProvideToCore();
  ASSERT_NE(syscode::WindowsApi::Get(), nullptr);
  EXPECT_TRUE(syscode::WindowsApi::Get()->Initialized());
}

TEST_F(DialogsTest, TheMaintenancePanelShowsTheTimeLeft) {
  struct Case {
    double remaining_ms;
    const char* shown;
  };
  // 3725000 ms are 3725 s, or 1 h 2 min 5 s. 90000000 ms are 25 h, which shows as whole days only,
  // with the hour dropped and the plural word kept for 1. With 1.5 s left the panel already reads
  // 00:00, without an hours part.
  const Case cases[] = {{1500, "00:00"}, {3725000, "01:02:05"}, {90000000, "1 jours"}};
  auto panel = std::dynamic_pointer_cast<ShutdownWait>(library.Create(ShutdownWait::SYMBOL));
  ASSERT_NE(panel, nullptr);
  // This case must come first: once a Draw has filled the field, an empty REMAINING could no
  // longer show that a null tag is skipped.
  syscode::Sys::tag_shutdown = rt::Value();
  panel->Draw();  // without a tag nothing changes
  EXPECT_EQ(Text(*panel, "REMAINING"), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining_ms);
    syscode::Sys::tag_shutdown = rt::Value::MakeRecord({{"REMAINING", c.remaining_ms}});
    panel->Draw();
    EXPECT_EQ(Text(*panel, "REMAINING"), c.shown);
  }
  EXPECT_EQ(Text(*panel, "HEADER"), syscode::Lang::Get("maintenance_header"));
  syscode::Sys::tag_shutdown = rt::Value::MakeRecord({{"REMAINING", 3725000}});
  panel->Draw();
  // The panel is not a window of the manager. It is placed by hand and added to the root so that
  // the picture contains it.
  panel->SetPosition(200, 160);
  syscode::Imitation::rootmc->AddChild(panel);
  SavePicture("shutdownwait-800x480");
  syscode::Sys::tag_shutdown = rt::Value();
}

TEST_F(DialogsTest, TheLoginMessageCountsDownFollowsItsLinkAndIgnoresTheBackKey) {
  std::vector<std::string> opened;
  // Addresses are collected here instead of reaching a browser, so the test can tell that a link
  // was followed and how often.
  syscode::PlatformHost::Current().open_browser = [&](const std::string& address) { opened.push_back(address); };
  std::vector<rt::Value> calls;
  LoginMessageWin::Show(
      "<b>Nouveauté</b>", "Le tournoi d’hiver commence !", "", "Voir", "", true,
      [&](const rt::Value& args) { calls.push_back(args); }, rt::Value::MakeList({"x"}), 2, 3);
  LoginMessageWin* win = WaitFor<LoginMessageWin>();
  ASSERT_NE(win, nullptr);
  // Read right after WaitFor, before any Settle: the count has not moved yet, so the caption is
  // still the full 3.
  EXPECT_EQ(Caption(*win->btn2), "- 3 -");
  EXPECT_FALSE(win->btn2->btnenabled);
  // The markup in the title is consumed as formatting; the field's text holds only the word.
  EXPECT_EQ(Text(*win, "TITLE"), "Nouveauté");
  // 4500 ms cover the opening and the three seconds of the count, as in the steps of the message
  // test.
  Settle(4500);
  EXPECT_EQ(Caption(*win->btn2), "Fermer");
  EXPECT_TRUE(win->btn2->btnenabled);
  SavePicture("loginmessage-800x480");
  PressBack();
  Settle();
  ASSERT_EQ(Front<LoginMessageWin>(), win);

  Tap(*win->btn1);  // a link caption without an address: closes, opens nothing
  Tap(*win->btn1);
  Settle();
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], rt::Value::MakeList({1, "x"}));

  // A picture that cannot be loaded still lets the window open, with its link.
  LoginMessageWin::Show("Offre", "", "app:/missing.png", "J’en profite", "https://velmora.example/offre", false);
  // Waits for full alpha, not just for the class to be in front, and allows twice the time of
  // WaitFor, since the attempt to load the picture is added to the opening.
  loop.RunUntil([] { return LoginMessageWin::mc && LoginMessageWin::mc->Alpha() == 1; }, 2 * SETTLE_MS);
  ASSERT_NE(Front<LoginMessageWin>(), nullptr);
  Settle();
  // The false given as the sixth argument takes the close button away, which leaves the link
  // button to tap.
  EXPECT_FALSE(Front<LoginMessageWin>()->btn2->Visible());
  Tap(*Front<LoginMessageWin>()->btn1);
  Settle();
  EXPECT_EQ(opened, std::vector<std::string>{"https://velmora.example/offre"});

  // A picture that arrives stands in its slot.
  WritePicture("offre.png");
  LoginMessageWin::Show("Offre d’hiver", "", "app:/offre.png", "J’en profite", "", true);
  loop.RunUntil([] { return LoginMessageWin::mc && LoginMessageWin::mc->Alpha() == 1; }, 2 * SETTLE_MS);
  ASSERT_NE(Front<LoginMessageWin>(), nullptr);
  Settle();
  auto slot = Front<LoginMessageWin>()->ChildByName("PICTURE");
  // The bitmap is looked up by its place in the child order, directly above the PICTURE slot. Code
  // that puts another child between the two breaks this lookup.
  auto shown = Front<LoginMessageWin>()->ChildAt(Front<LoginMessageWin>()->ChildIndex(slot.get()) + 1);
  ASSERT_NE(std::dynamic_pointer_cast<rt::Bitmap>(shown), nullptr);
  // Equal scales mean that the picture is fitted to the slot without being distorted.
  EXPECT_DOUBLE_EQ(shown->ScaleX(), shown->ScaleY());
  Resize(1280, 720);
  SavePicture("loginmessage-picture-1280x720");
}

TEST_F(DialogsTest, AMessageWithAPictureOpenedRightAfterAResizeShowsItsTitleAndCaptionsInTheMirror) {
  WritePicture("offre.png");
  Resize(1280, 720);
  LoginMessageWin::Show("Offre d’hiver", "", "app:/offre.png", "J’en profite", "", true);
  loop.RunUntil([] { return LoginMessageWin::mc && LoginMessageWin::mc->Alpha() == 1; }, 2 * SETTLE_MS);
  LoginMessageWin* win = Front<LoginMessageWin>();
  ASSERT_NE(win, nullptr);
  Settle();
  SavePicture("loginmessage-picture-opened-1280x720");
  EXPECT_EQ(Text(*win, "TITLE"), "Offre d’hiver");
  EXPECT_EQ(Caption(*win->btn1), "J’en profite");
  // The text checks above read the window's own fields, which can be right while the mirror shows
  // something else. Each area is therefore taken in stage coordinates and compared with what is
  // shown, with a mismatch below 0.05 allowed.
  for (const char* child : {"TITLE", "BTN1", "BTN2"}) {
    const rt::Rect area = win->ChildByName(child)->GetRect(stage.get());
    EXPECT_LT(MirrorMismatch(*stage, area), 0.05) << child << " is not shown as the window holds it";
  }
}

TEST_F(DialogsTest, LoggingOutEmptiesTheLoginAndStopsTheNextAutomaticLogin) {
  syscode::Config::mobile = syscode::Config::android = true;  // the build with a device store
  syscode::Platform::SavePersistentData(LogoutWindow::LOGIN_RECORD,
                                        rt::Value::MakeRecord({{"email", "a@b.fr"}, {"autologin", "MAIL"}}));
  syscode::Config::loginuserid = "42";
  syscode::Config::stoc = "token";
  WinMgr::OpenWindow(syscode::WinClasses::Of<LogoutWindow>());
  LogoutWindow* win = WaitFor<LogoutWindow>();
  ASSERT_NE(win, nullptr);
  Settle();
  EXPECT_EQ(Text(*win, "TXT_QUIT"), "Tu veux vraiment quitter le jeu ?");
  EXPECT_EQ(Caption(*win->btnlogout), "Se déconnecter");
  SavePicture("logout-800x480");
  // The back key leaves this window open; it closes through its own buttons, btnlogout here and
  // btnx in the picture test.
  PressBack();
  Settle();
  ASSERT_EQ(Front<LogoutWindow>(), win);

  Tap(*win->btnlogout);
  Settle();
  EXPECT_EQ(syscode::Config::loginuserid, "");
  EXPECT_EQ(syscode::Config::stoc, "");
  // Only the switch changes, from "MAIL" to the boolean false. The address stays in the record.
  EXPECT_EQ(syscode::Platform::LoadPersistentData(LogoutWindow::LOGIN_RECORD),
            rt::Value::MakeRecord({{"email", "a@b.fr"}, {"autologin", false}}));
  EXPECT_EQ(LogoutWindow::mc, nullptr);
}

TEST_F(DialogsTest, TheSpinnerStandsOnTopAndRestartsWhenShownAgain) {
  syscode::UIBase::ShowWaitAnim();
  ASSERT_NE(WaitAnim::globalinstance, nullptr);
  // The reference is used to the end, which relies on globalinstance keeping the same object
  // through the second show and the hide: hiding detaches the spinner but does not destroy it.
  WaitAnim& spinner = *WaitAnim::globalinstance;
  Settle(2000);
  // n grows while the spinner runs. It is past 60 after two seconds and below 60 again after the
  // second show, so the count has started over and not gone on.
  EXPECT_GT(spinner.n, 60);
  EXPECT_TRUE(spinner.ChildByName("SHADER")->Visible());
  auto dot = spinner.Child<rt::Container>("ANIM")->ChildByName("D3");
  EXPECT_DOUBLE_EQ(dot->Alpha(), 1);
  SavePicture("waitanim-800x480");

  ConnectWait::Show();  // something else goes on top
  // Showing it again has to move the spinner above the overlay that was added in between, and
  // false switches its shader off.
  WaitAnim::ShowWaitAnim(false);
  rt::Container& root = *syscode::Imitation::rootmc;
  EXPECT_EQ(root.ChildAt(root.NumChildren() - 1).get(), &spinner);
  EXPECT_LT(spinner.n, 60);
  EXPECT_FALSE(spinner.ChildByName("SHADER")->Visible());
  syscode::UIBase::HideWaitAnim();
  EXPECT_EQ(spinner.Parent(), nullptr);
  EXPECT_FALSE(spinner.Visible());
}

TEST_F(DialogsTest, PicturesOfTheOtherWindowsAtBothSizes) {
  // The panels in the loop get no Draw call from the test, so the tag must be set before the first
  // one is created.
  syscode::Sys::tag_shutdown = rt::Value::MakeRecord({{"REMAINING", 3725000}});
  for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1280, 720}}) {
    Resize(width, height);
    const std::string size = "-" + std::to_string(width) + "x" + std::to_string(height);
    ConnectionLost::Show(syscode::Lang::Get("server_connect_error"));
    ASSERT_NE(WaitFor<ConnectionLost>(), nullptr);
    Settle();
    SavePicture("connectionlost" + size);
    Tap(*Front<ConnectionLost>()->btnclose);
    Settle();
    AppDeactivated::Show(syscode::Lang::Get("appdeactivated_msg"));
    ASSERT_NE(WaitFor<AppDeactivated>(), nullptr);
    Settle();
    SavePicture("appdeactivated" + size);
    Tap(*Front<AppDeactivated>()->btnclose);
    Settle();
    LoginMessageWin::Show("Bienvenue !", "Le tournoi d’hiver commence ce soir : rejoins la bataille !", "", "Voir", "",
                          true);
    ASSERT_NE(WaitFor<LoginMessageWin>(), nullptr);
    Settle();
    SavePicture("loginmessage" + size);
    Tap(*Front<LoginMessageWin>()->btn2);
    Settle();
    WinMgr::OpenWindow(syscode::WinClasses::Of<LogoutWindow>());
    ASSERT_NE(WaitFor<LogoutWindow>(), nullptr);
    Settle();
    SavePicture("logout" + size);
    Tap(*Front<LogoutWindow>()->btnx);
    Settle();
    // A window left open would appear in the overlay pictures that follow, so the test stops here
    // if one remains.
    ASSERT_EQ(WinMgr::currentwindow, nullptr);

    auto panel = std::dynamic_pointer_cast<ShutdownWait>(library.Create(ShutdownWait::SYMBOL));
    // The offsets place the panel's corner left of and above the middle: (220, 170) at 800x480 and
    // (460, 290) at 1280x720.
    panel->SetPosition(width / 2.0 - 180, height / 2.0 - 70);
    syscode::Imitation::rootmc->AddChild(panel);
    SavePicture("shutdownwait" + size);
    // No closing button removes the panel, so without this line it would also be in the pictures
    // after it.
    syscode::Imitation::rootmc->RemoveChild(panel.get());
    ConnectWait::Show();
    Settle();
    SavePicture("connectwait-small" + size);
    ConnectWait::Hide();
    WaitAnim::ShowWaitAnim();
    Settle();
    SavePicture("waitanim" + size);
    WaitAnim::HideWaitAnim();
  }
  syscode::Sys::tag_shutdown = rt::Value();
}

TEST_F(DialogsTest, PicturesOfTheMessageAndQuestionWindows) {
  for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1280, 720}}) {
    Resize(width, height);
    MessageWin::Show("Oups !", "Ce nom est déjà pris par un autre seigneur. Essaie un autre nom.", {}, 1);
    ASSERT_NE(WaitFor<MessageWin>(), nullptr);
    Settle();
    SavePicture("message-" + std::to_string(width) + "x" + std::to_string(height));
    Tap(*Front<MessageWin>()->btnclose);
    Settle();
    // The callback is empty: the window must accept an answer that nobody listens to.
    MessageWin::AskYesNo(syscode::Lang::Get("quit_app"), syscode::Lang::Get("are_you_sure_quit_the_game"),
                         syscode::Lang::Get("yes"), syscode::Lang::Get("no"), {});
    ASSERT_NE(WaitFor<MessageWin>(), nullptr);
    Settle();
    SavePicture("question-" + std::to_string(width) + "x" + std::to_string(height));
    Tap(*Front<MessageWin>()->btn1);
    Settle();
  }
}

}  // namespace
}  // namespace uibase

namespace uibase {
namespace {

/// A window that waits for data it never gets, so the load-wait overlay stays in front.
class Waiting : public syscode::Win {
 public:
  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override { properties->waitfordata = true; }
};

TEST_F(DialogsTest, TheLoadWaitOverlayStandsInTheMiddleWhileAWindowWaits) {
  // The class has to be registered before WinClasses::Of can be used to open it, and the local
  // keeps the registration for the whole test.
  const syscode::WinRegistration<Waiting> registration("wintest.Waiting");
  for (const auto& [width, height] : {std::pair{800, 480}, std::pair{1280, 720}}) {
    Resize(width, height);
    WinMgr::OpenWindow(syscode::WinClasses::Of<Waiting>());
    Settle();
    ASSERT_TRUE(WinMgr::loadwait->Visible());
    // The middle is measured on the book and the progress parts together, as one box around both.
    // Either part alone may sit off centre.
    const rt::Rect shown = WinMgr::loadwait->ChildByName("BOOK")
                               ->GetRect(stage.get())
                               .Union(WinMgr::loadwait->ChildByName("PROGRESS")->GetRect(stage.get()));
    EXPECT_NEAR(shown.x + shown.width / 2, width / 2.0, 1);
    EXPECT_NEAR(shown.y + shown.height / 2, height / 2.0, 1);
    SavePicture("loadwait-" + std::to_string(width) + "x" + std::to_string(height));
    // The awaited data never comes, so neither the window nor the overlay leaves by itself. Both
    // are taken away by hand before the next size.
    WinMgr::RemoveWindow(syscode::WinClasses::Of<Waiting>());
    WinMgr::HideLoadWait();
    Settle();
  }
}

}  // namespace
}  // namespace uibase
