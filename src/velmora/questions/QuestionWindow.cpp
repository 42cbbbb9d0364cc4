/*
 * Runs a question window through one question after another: it finds the children once, then
 * shows, places, animates and hides them. A show starts with BeginShow, which raises the question
 * number and clears leftovers; RunShowTweens then brings the window in, and AppendHideSteps queues
 * the slide out that ends in HideWindow. Timers and server replies carry the number they were made
 * under and do nothing once it has changed. The booster path runs from ReadBoosterPrices over
 * ArmBooster and a press to the HELP command, whose reply ends in ApplyBooster. The shade is
 * fetched through QuestionHooks and follows the window's place and scale.
 */
#include "velmora/questions/QuestionWindow.h"
#include "velmora/game/Main.h"

#include <algorithm>

#include <pugixml.hpp>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/guessquestion/BoosterButton.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Romanization.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "uibase/widgets/UniqueButton.h"
#include "velmora/questions/QuestionHooks.h"
#include "velmora/questions/QuestionText.h"

namespace velmora {

using syscode::BoosterButton;
using syscode::Imitation;
using syscode::Util;

namespace {

// The highest valid theme number, which is also used as a frame number of THEMEICON.
constexpr int THEMES = 10;
// The time of one swing. The first goes from 0 to 5 degrees, the later ones across the full 10
// degrees in the same time.
constexpr double FULL_ROTATION_SHAKE_SECONDS = 0.1;
// Half of a swell: growing and shrinking back take 0.4 s together.
constexpr double SWELL_LEG_SECONDS = 0.2;

// Accepts either a bare text field or a container that holds one named FIELD. Gives null for a
// null child or a child of another kind, so callers test the result.
std::shared_ptr<rt::TextField> FieldOf(const std::shared_ptr<rt::DisplayObject>& child) {
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

/// A tween's update that tells the mirroring of every new frame of a clip whose timeline it plays.
std::function<void(double)> AnnounceFrames(const std::shared_ptr<rt::Clip>& clip) {
  // The clip is held weakly so that a tween's callback doesn't keep it alive. Several updates can
  // fall within one frame; comparing with the last frame told keeps Imitation::Update to real
  // frame changes.
  return [weak = std::weak_ptr<rt::Clip>(clip), last = clip->CurrentFrame()](double) mutable {
    auto shown = weak.lock();
    if (!shown || shown->CurrentFrame() == last) return;
    last = shown->CurrentFrame();
    Imitation::Update(*shown);
  };
}

}  // namespace

// Gives null when the child is absent or isn't a clip. The windows needn't have the same children,
// so the members set from this are tested before use.
std::shared_ptr<rt::Clip> QuestionWindow::ClipAt(const char* name) const { return Child<rt::Clip>(name); }

std::shared_ptr<rt::TextField> QuestionWindow::FieldAt(const std::shared_ptr<rt::Container>& parent,
                                                       const char* name) const {
  return parent ? FieldOf(parent->ChildByName(name)) : nullptr;
}

void QuestionWindow::Init() {
  Util::StopAllChildrenMov(this);
  BACK = ClipAt("BACK");
  BOUNDS = ClipAt("BOUNDS");
  THEMEICON = ClipAt("THEMEICON");
  REPORT = ClipAt("REPORT");
  HELPOVERLAY = ClipAt("HELPOVERLAY");
  WINANIM = ClipAt("WINANIM");
  AREAMARKER = ClipAt("AREAMARKER");
  BIG_AREAMARKER = ClipAt("BIG_AREAMARKER");
  EXPLOSION = ClipAt("EXPLOSION");
  STRIPRATE = ClipAt("STRIPRATE");
  RIGHTFLAGS = ClipAt("RIGHTFLAGS");
  QUESTION = FieldOf(ChildByName("QUESTION"));
  HELP1 = Child<BoosterButton>("HELP1");
  HELP2 = Child<BoosterButton>("HELP2");
  BTNRATE1 = Child<uibase::UniqueButton>("BTNRATE1");
  BTNRATE5 = Child<uibase::UniqueButton>("BTNRATE5");
  // Read here, before a booster cycle changes the scale: ArmBooster and the second half of the
  // swell both return to these values.
  if (HELP1) {
    boosterbuttonscalex = HELP1->ScaleX();
    boosterbuttonscaley = HELP1->ScaleY();
  }
  if (QUESTION) Util::SwapTextcolor(*QUESTION, "mcqWinQuestionColor", SKIN_MODULE);
  for (const auto& help : {HELP1, HELP2})
    if (const auto label = help ? FieldOf(help->ChildByName("LABEL")) : nullptr)
      Util::SwapTextcolor(*label, "mcqWinHelpButtonCaptionColor", SKIN_MODULE);
  // BOUNDS is hidden but still in use: AlignFunc measures it to place the window, and
  // AppendHideSteps takes the slide distance from its height.
  if (BOUNDS) BOUNDS->SetVisible(false);
  SetVisible(false);
}

// ---- Boosters ----

void QuestionWindow::ReadBoosterPrices(const rt::Value& tag, const char* key1, const char* key2) {
  const rt::Value help = tag.IsRecord() ? Util::ParseJsVar(tag["HELP"]) : rt::Value();
  // A missing HELP record, a missing key or a value that isn't a number counts as not offered, so
  // a tag without boosters needs no special case.
  const auto code = [&help](const char* key) {
    if (!help.IsRecord() || !help[key].IsNumber()) return BoosterButton::NOT_OFFERED;
    const double n = help[key].Number();
    // The range is cut before the cast, because converting a double outside the range of int is
    // undefined. Fractions are dropped: 2.7 becomes 2.
    return n > 1e9 ? 1000000000 : n < -1e9 ? BoosterButton::NOT_OFFERED : static_cast<int>(n);
  };
  // Slot 0 is a filler, so that the button numbers 1 and 2 index the array directly.
  // ReadBoosterPrices has to run before StartBoosterCycle, which would otherwise arm the buttons
  // with the previous codes.
  boosterprice = {BoosterButton::NOT_OFFERED, code(key1), code(key2)};
}

void QuestionWindow::StartBoosterCycle(const char* id1, const char* id2) {
  ArmBooster(1, id1);
  ArmBooster(2, id2);
}

void QuestionWindow::ArmBooster(int index, const char* id) {
  const auto& button = index == 1 ? HELP1 : HELP2;
  if (!button) return;
  const int code = boosterprice[static_cast<size_t>(index)];
  // HELP2 comes in first: (2 - 2) * 0.2 gives it no delay, while HELP1 waits (2 - 1) * 0.2 = 0.2
  // s.
  const double delay = (BOOSTERS - index) * BOOSTER_STAGGER_SECONDS;
  // A shake can be cut off in mid-swing, so the button is set upright again. This stands before
  // the return below and thus also reaches a button that isn't offered.
  button->SetRotation(0);
  if (code < BoosterButton::LOCKED) return;
  button->SetVisible(true);
  button->SetAlpha(0);
  button->SetScaleX(boosterbuttonscalex);
  button->SetScaleY(boosterbuttonscaley);
  rt::Tween::To(button, BOOSTER_FADE_SECONDS, {{"alpha", 1}}, {.ease = rt::Ease::Linear, .delay = delay});
  // A negative code that got past the LOCKED test only fades the button in. The press handler and
  // the three timers need a code of zero or more.
  if (code < 0) return;
  Imitation::AddEventMouseDown(*button, rt::Bind(this, &QuestionWindow::OnBoosterButtonClick),
                               rt::Value::MakeRecord({{"id", id}}));
  Imitation::AddEventClick(*button, [](syscode::TouchEvent&) {});
  BoosterCycle& cycle = cycles_[static_cast<size_t>(index)];
  // Captured by value and compared when a timer fires. BeginShow and HideWindow both raise the
  // member, so a call left over from before either of them finds a different number and does
  // nothing.
  const int forquestion = question;
  auto& loop = rt::Loop::Current();
  // The stagger is passed on and added to the timer: HELP1 starts to swell 1.0 + 0.2 = 1.2 s after
  // arming and is back at rest at 1.6 s, HELP2 runs from 1.0 s to 1.4 s.
  cycle.swell = loop.After(BOOSTER_SWELL_MS, rt::Bind(this, [this, button, delay, forquestion] {
                             if (forquestion == question) BoosterButtonBold(button, delay);
                           }));
  const int64_t shake = IsTutorialMission(button->atype) ? BOOSTER_TUTORIAL_SHAKE_MS : BOOSTER_SHAKE_MS;
  cycle.shake = loop.After(shake, rt::Bind(this, [this, button, forquestion] {
                             if (forquestion == question) BoosterButtonShake(button, true);
                           }));
  cycle.vanish = loop.After(BOOSTER_VANISH_MS, rt::Bind(this, [this, button, forquestion] {
                              if (forquestion == question) BoosterButtonInvisible(button);
                            }));
}

// Two tweens on the same properties, the second delayed by exactly the length of the first, so
// that they follow each other. With a rest scale of 0.8 the button grows to 0.84 and returns to
// 0.8.
void QuestionWindow::BoosterButtonBold(const std::shared_ptr<BoosterButton>& button, double delay) {
  if (!button || !button->Visible() || !BoostersLive()) return;
  const double swellx = boosterbuttonscalex * BOOSTER_SWELL_SCALE, swelly = boosterbuttonscaley * BOOSTER_SWELL_SCALE;
  rt::Tween::To(button, SWELL_LEG_SECONDS, {{"scaleX", swellx}, {"scaleY", swelly}},
                {.ease = rt::Ease::SineIn, .delay = delay});
  rt::Tween::To(button, SWELL_LEG_SECONDS, {{"scaleX", boosterbuttonscalex}, {"scaleY", boosterbuttonscaley}},
                {.ease = rt::Ease::SineOut, .delay = delay + SWELL_LEG_SECONDS});
}

void QuestionWindow::BoosterButtonShake(const std::shared_ptr<BoosterButton>& button, bool dirtoright) {
  ShakeStep(button, dirtoright, question);
}

// Each swing starts the next one in the opposite direction when it completes, so the shake has no
// end of its own. It stops when the button is hidden, BoostersLive turns false or the question
// changes; these are tested before every swing.
void QuestionWindow::ShakeStep(const std::shared_ptr<BoosterButton>& button, bool dirtoright, int forquestion) {
  if (!button || !button->Visible() || !BoostersLive() || forquestion != question) return;
  const double angle = dirtoright ? BOOSTER_SHAKE_DEGREES : -BOOSTER_SHAKE_DEGREES;
  rt::Tween::To(button, FULL_ROTATION_SHAKE_SECONDS, {{"rotation", angle}},
                {.ease = rt::Ease::BounceInOut, .onComplete = rt::Bind(this, [this, button, dirtoright, forquestion] {
                                                  ShakeStep(button, !dirtoright, forquestion);
                                                })});
}

// Stops the swell and shake and takes the listeners off, since ArmBooster adds them anew for each
// question. It leaves the timers alone; HideBoosterButtons cancels those first.
void QuestionWindow::BoosterButtonInvisible(const std::shared_ptr<BoosterButton>& button) {
  if (!button) return;
  rt::Tween::KillTweensOf(button.get());
  Imitation::RemoveEvents(button.get());
  button->SetVisible(false);
}

void QuestionWindow::CancelBoosterTimers() {
  for (BoosterCycle& cycle : cycles_) {
    cycle.swell.Cancel();
    cycle.shake.Cancel();
    cycle.vanish.Cancel();
  }
}

// Acts on both buttons, so a press on one also withdraws the other for the rest of the question.
void QuestionWindow::HideBoosterButtons() {
  CancelBoosterTimers();
  BoosterButtonInvisible(HELP1);
  BoosterButtonInvisible(HELP2);
  if (HELPOVERLAY) HELPOVERLAY->SetVisible(false);
}

// Only the first entry of the mission list counts, without its prefix and whatever follows the
// comma. "TUTORIALMISSION:ABC,2;DEF,1" is cut to "TUTORIALMISSION:ABC,2", then "ABC,2", then
// "ABC", which is compared with the name. Without a ';' or ',' the find gives npos and substr
// keeps the whole text.
bool QuestionWindow::IsTutorialMission(const std::string& name) {
  const std::string& mission = syscode::Sys::mydata.tutorialmission;
  if (mission.empty()) return false;
  std::string first = mission.substr(0, mission.find(';'));
  constexpr std::string_view PREFIX = "TUTORIALMISSION:";
  if (first.starts_with(PREFIX)) first.erase(0, PREFIX.size());
  return first.substr(0, first.find(',')) == name;
}

void QuestionWindow::OnBoosterButtonClick(syscode::TouchEvent& event) {
  // The id is copied first, because the hiding that follows removes the listener it was registered
  // with. Hiding before the command is sent also means the buttons are gone while the reply is
  // awaited.
  const std::string id = Util::StringVal(event.params["id"]);
  HideBoosterButtons();
  const int forquestion = question;
  syscode::Comm::SendCommand("HELP", rt::XmlAttributes{{"HELP", id}},
                             rt::Bind(this, [this, forquestion](int result, const pugi::xml_node& answer) {
                               // A reply to an earlier question's booster has nothing left to act on.
                               if (forquestion == question) OnHelpCommandResult(result, answer);
                             }));
}

void QuestionWindow::OnHelpCommandResult(int result, const pugi::xml_node& answer) {
  if (result != 0) return;
  // The HELP element may be the answer itself, a direct child or lie deeper; the search goes from
  // near to far. An absent attribute reads as an empty text in pugixml, so ApplyBooster must cope
  // with empty arguments.
  pugi::xml_node help = answer.name() == std::string_view("HELP") ? answer : answer.child("HELP");
  if (!help) help = answer.find_node([](const pugi::xml_node& n) { return std::string_view(n.name()) == "HELP"; });
  if (!help) return;
  ApplyBooster(help.attribute("HELP").value(), help.attribute("RESULT").value());
}

// ---- Rating and report ----

void QuestionWindow::OfferRating(bool observer) {
  // Runs for both cases: without `observer` it hides the buttons and the strip, which clears what
  // an earlier question may have left showing.
  for (const auto& button : {BTNRATE1, BTNRATE5}) {
    if (!button) continue;
    if (!observer) {
      button->Hide();
      continue;
    }
    const bool like = button == BTNRATE5;
    button->Set(like ? uibase::UniqueButton::LIKE_FRAME : uibase::UniqueButton::DISLIKE_FRAME,
                rt::Bind(this, &QuestionWindow::OnRateButtonClick));
    if (button->BG) Util::SwapSkin(button->BG, SKIN_MODULE, "MCQRatingButtonBg1");
    if (button->ICON) Util::SwapSkin(button->ICON, SKIN_MODULE, like ? "MCQRatingLikeIcon" : "MCQRatingDislikeIcon");
    button->Show();
  }
  if (!STRIPRATE) return;
  STRIPRATE->SetVisible(observer);
  if (!observer) return;
  // A vote fades the strip to zero, so its alpha has to be restored for the next question.
  STRIPRATE->SetAlpha(1);
  if (const auto bg = STRIPRATE->ChildByName("BG")) Util::SwapSkin(bg, SKIN_MODULE, "MCQRatingVoteStripBg");
  if (const auto label = FieldAt(STRIPRATE, "LABEL")) {
    Util::SwapTextcolor(*label, "striprateColor", SKIN_MODULE);
    syscode::Lang::Set(label, "rate_this_question_long");
  }
}

void QuestionWindow::OnRateButtonClick(syscode::TouchEvent& event) {
  const auto pressed = std::dynamic_pointer_cast<uibase::UniqueButton>(event.target);
  if (!pressed) return;
  // The rate sent is taken from the end of the button's name, so renaming BTNRATE1 or BTNRATE5
  // would change what the server receives.
  const int rate = Util::IdFromStringEnd(pressed->Name());
  syscode::Comm::SendCommand("RATEQUESTION", rt::XmlAttributes{{"RATE", rate}});
  // The strip fades at once, without waiting for an answer to the command, and is hidden only when
  // the fade is over.
  if (STRIPRATE)
    rt::Tween::To(STRIPRATE, uibase::UniqueButton::FADE_SECONDS, {{"alpha", 0}},
                  {.ease = rt::Ease::Linear, .onComplete = rt::Bind(this, [this] { STRIPRATE->SetVisible(false); })});
  const auto other = pressed == BTNRATE1 ? BTNRATE5 : BTNRATE1;
  if (other) {
    other->InActivate();
    other->FadeOut();
  }
}

void QuestionWindow::ShowWRQReport(QuestionWindow* window, bool withanim) {
  if (!window || !window->REPORT) return;
  const auto& report = window->REPORT;
  const auto button = report->ChildByName("BUTTON");
  const auto caption = FieldOf(report->ChildByName("CAPTION"));
  // The same clip serves question after question. The old fade and press handler go first, or a
  // control that was reportable before could still be pressed on a verified question.
  rt::Tween::KillTweensOf(report.get());
  if (button) Imitation::RemoveEvents(button.get());
  const bool verified = Game::questionverified;
  const bool markable = Game::questionmarkable;
  // Room type "M" never shows the control, and elsewhere the question must be verified or
  // markable. When it is both, verified wins: the caption says so, the button is dimmed to 0.3 and
  // takes no press.
  if (Game::roomtype == "M" || (!verified && !markable)) {
    report->SetVisible(false);
    return;
  }
  if (caption) syscode::Lang::Set(caption, verified ? "verified_question" : "report_wrong_question");
  if (button) {
    button->SetAlpha(verified ? DIMMED_ALPHA : 1);
    if (!verified) Imitation::AddEventClick(*button, &QuestionWindow::OnWRQReportClick);
  }
  report->SetVisible(true);
  report->SetAlpha(withanim ? 0 : 1);
  if (withanim) rt::Tween::To(report, REPORT_FADE_SECONDS, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
}

// Being static, the handler has no window at hand and reaches the caption through the pressed
// button's parent.
void QuestionWindow::OnWRQReportClick(syscode::TouchEvent& event) {
  const auto button = event.target;
  if (!button) return;
  if (const auto parent = button->Parent()) {
    if (const auto caption = FieldOf(parent->ChildByName("CAPTION"))) syscode::Lang::Set(caption, "question_reported");
  }
  // Taking the listener off limits this to one report per showing; ShowWRQReport adds it again for
  // the next question.
  Imitation::RemoveEvents(button.get());
  button->SetAlpha(DIMMED_ALPHA);
  if (Game::questionmarkable) syscode::Comm::SendCommand("WRONGQMARK");
}

// ---- Boxes, flags and the subject ----

void QuestionWindow::ShowTheme(const rt::Value& tag, bool customcolour) {
  if (!THEMEICON) return;
  const double theme = Util::NumberVal(tag["THEME"], 0);
  const std::string colour = customcolour ? Util::StringVal(tag["COLOR_CODE"]) : std::string();
  // Only whole numbers from 1 to 10 have an icon. A missing THEME reads as 0 and hides it, as do
  // 11 and 2.5; the cast is reached only once the range is known to fit.
  if (theme < 1 || theme > THEMES || theme != static_cast<int>(theme)) {
    THEMEICON->SetVisible(false);
    return;
  }
  THEMEICON->GotoAndStop("EMPTY");
  // The CUSTOM frame needs both a colour in the tag and that label in the clip. Otherwise the
  // theme number itself is the frame, so theme 3 shows frame 3.
  if (!colour.empty() && THEMEICON->HasLabel("CUSTOM"))
    THEMEICON->GotoAndStop("CUSTOM");
  else
    THEMEICON->GotoAndStop(static_cast<int>(theme));
  THEMEICON->SetVisible(true);
  if (const auto image = THEMEICON->ChildByName("IMAGE")) {
    const std::string url = Util::StringVal(tag["ICON_URL"]);
    if (url.empty()) {
      image->SetVisible(false);
    } else {
      // The downloaded picture takes the place of the drawn icon, so the two don't show on top of
      // each other.
      if (const auto icon = THEMEICON->ChildByName("ICON")) icon->SetVisible(false);
      syscode::Sys::SwapImage(image, url);
    }
  }
  if (const auto flag = THEMEICON->ChildByName("FLAGCOLOR"); flag && !colour.empty())
    Imitation::SetColor(*flag, Util::HexToInt(colour));
}

// The seat number doubles as the frame number of the box, its AFRAME and its POINT, so those clips
// need a frame for each valid seat. An invalid seat leaves the box untouched, with whatever it
// showed before.
void QuestionWindow::SetPlayerBox(const std::shared_ptr<rt::Clip>& box, int player, bool showscore) {
  if (!box || !Game::ValidSeat(player)) return;
  const MatchPlayer& seat = QuestionHooks::Seat(player);
  box->GotoAndStop(player);
  if (const auto name = FieldAt(box, "NAME")) name->SetText(syscode::Romanization::ToLatin(seat.name));
  if (const auto frame = box->Child<rt::Clip>("AFRAME")) frame->GotoAndStop(player);
  if (const auto point = box->Child<rt::Clip>("POINT")) {
    point->GotoAndStop(player);
    if (const auto value = FieldAt(point, "VALUE")) value->SetText(Util::FormatNumber(seat.points));
    point->SetVisible(showscore);
  }
  if (const auto avatar = box->Child<syscode::AvatarMov>("AVATAR")) {
    avatar->mt = Game::roomtype == "M" || Game::roomtype == "T";
    avatar->DisableClick();
    avatar->ShowUID(rt::Value(seat.id));
  }
  box->SetVisible(true);
  // The box may show another player than at its last showing: its images are made again.
  Imitation::FreeBitmapAll(box.get());
  Imitation::UpdateAll(box.get());
}

void QuestionWindow::PlaceQuestion(double centrey) {
  if (!QUESTION) return;
  // A question of more lines than the field was drawn for would lose its last line's descenders.
  QUESTION->SetHeight(std::max(QUESTION->Height(), QUESTION->TextHeight() + 2 * rt::TextField::GUTTER));
  // Y follows from the height of the text and not of the field, which may be taller and doesn't
  // shrink again here. With `centrey` at 10 and a text 60 high the field starts at -20.
  QUESTION->SetY(centrey - QUESTION->TextHeight() / 2);
}

void QuestionWindow::ShowFlag(const std::shared_ptr<rt::Clip>& flag, int player) {
  if (!flag || !Game::ValidSeat(player)) return;
  flag->GotoAndStop(1);
  if (const auto inner = flag->Child<rt::Clip>("FLAG")) inner->GotoAndStop(player);
  flag->SetVisible(true);
}

// `fromx` gives only the side to come from; the distance is fixed. From 100 to 335 the box starts
// at 335 - 65 = 270, from 500 to 335 it starts at 400.
void QuestionWindow::EnterBox(const std::shared_ptr<rt::Clip>& box, double fromx, double tox, double delay) {
  if (!box) return;
  rt::Tween::KillTweensOf(box.get());
  box->SetX(tox);
  // Hides the box while the delay runs. Both ends of the tween have alpha 1, so the box is opaque
  // as soon as it moves and doesn't fade in. BackOut carries it slightly past its place before it
  // settles.
  box->SetAlpha(0);
  const double outward = fromx < tox ? -BOX_ENTRY_DISTANCE : BOX_ENTRY_DISTANCE;
  rt::Tween::FromTo(box, BOX_ENTRY_SECONDS,
                    {{"x", tox + outward}, {"alpha", 1}, {"scaleX", BOX_ENTRY_SCALE}, {"scaleY", BOX_ENTRY_SCALE}},
                    {{"x", tox}, {"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}},
                    {.ease = rt::Ease::BackOut, .delay = delay});
}

// Stays hidden through the delay and again afterwards, while in between it fades out and grows to
// twice its width and 1.5 times its height. A burst started again drops the running one.
void QuestionWindow::Burst(const std::shared_ptr<rt::Clip>& burst, double delay) {
  if (!burst) return;
  rt::Tween::KillTweensOf(burst.get());
  burst->SetVisible(false);
  rt::Tween::FromTo(burst, BOX_ENTRY_SECONDS, {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}},
                    {{"alpha", 0}, {"scaleX", 2}, {"scaleY", 1.5}},
                    {.ease = rt::Ease::Linear,
                     .delay = delay,
                     .onStart = rt::Bind(burst.get(), &rt::DisplayObject::SetVisible, true),
                     .onComplete = rt::Bind(burst.get(), &rt::DisplayObject::SetVisible, false)});
}

void QuestionWindow::LoopClip(const std::shared_ptr<rt::Clip>& clip, double fps) {
  if (!clip) return;
  clip->SetVisible(true);
  // Lets callers ask for the loop repeatedly without a jump back to frame 1. Any tween on the clip
  // counts as the loop, so a clip that is being tweened for another reason won't start playing.
  if (rt::Tween::IsTweening(clip.get())) return;
  const int last = clip->TotalFrames();
  if (last <= 1) return;
  clip->GotoAndStop(1);
  // From frame 1 to the last there are last - 1 steps: 31 frames at 30 per second take one second.
  // A clip of a single frame has returned above and is simply shown.
  rt::Tween::To(clip, (last - 1) / fps, {{"frame", last}},
                {.ease = rt::Ease::Linear, .repeat = -1, .onUpdate = AnnounceFrames(clip)});
}

void QuestionWindow::StopClip(const std::shared_ptr<rt::Clip>& clip) {
  if (!clip) return;
  // Needed for more than stopping the picture: while a tween remains, LoopClip would take the loop
  // as still running and not start it again.
  rt::Tween::KillTweensOf(clip.get());
  clip->GotoAndStop(1);
  clip->SetVisible(false);
}

// ---- Showing, placing and hiding ----

std::shared_ptr<rt::Clip> QuestionWindow::Shade() const { return QuestionHooks::Shader(); }

void QuestionWindow::PrepareShade() {
  const auto shade = Shade();
  if (!shade) return;
  // The fade-out of an earlier hide may still be running and would pull the alpha against the new
  // fade-in.
  rt::Tween::KillTweensOf(shade.get());
  shade->SetVisible(true);
  shade->SetAlpha(0);
  for (int piece = 1; piece <= 8; ++piece)
    if (const auto part = shade->ChildByName("S" + std::to_string(piece)))
      Imitation::SetBitmapScale(*part, SHADE_BITMAP_SCALE);
}

// Ends with the object hidden, whatever it was before, so it must be called before the object is
// shown.
void QuestionWindow::Preload(const std::shared_ptr<rt::DisplayObject>& object) {
  if (!object) return;
  object->SetVisible(true);
  Imitation::UpdateAll(object.get());  // its images are made now, at its full size
  object->SetVisible(false);
}

void QuestionWindow::BeginShow() {
  // Raised before the clean-up, so that calls still pending from the last question are already out
  // of date. HideWindow raises it too: a first show gives 1, its hiding 2, the next show 3.
  // Compare the number for equality only and don't read it as a count.
  ++question;
  // Nothing still moving from an earlier question (the own tip's flight, a pulse) carries over.
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Descendants);
  CancelBoosterTimers();
  PrepareShade();
  Main::FadeInfoBubble(0);
  if (WINANIM) {
    WINANIM->GotoAndStop(1);
    WINANIM->SetVisible(false);
  }
  for (const char* burst : {"ANIM1", "ANIM2", "S_ANIM2", "S_ANIM3"})
    if (const auto clip = ClipAt(burst)) clip->SetVisible(false);
  if (BACK) Imitation::AddButtonStop(*BACK);
}

void QuestionWindow::RunShowTweens(double backpulse, bool flourish) {
  const auto self = SharedAs<rt::DisplayObject>();
  rt::Tween::KillTweensOf(this);
  SetAlpha(1);
  // The window may be hidden again before this short delay is over; the captured number keeps the
  // call from making it visible after that.
  rt::Tween::DelayedCall(SHOW_DELAY_SECONDS, rt::Bind(this, [this, forquestion = question] {
                           if (forquestion != question) return;
                           SetVisible(true);
                           QuestionHooks::UpdateChatButtons();
                         }));
  if (BACK) {
    // The pulse is relative to the scale found here: with a rest of 1 and `backpulse` 1.1 the back
    // widens to 1.1 in 0.3 s and is at 1 again after 0.6 s.
    const double rest = BACK->ScaleX();
    rt::Tween::To(BACK, BACK_PULSE_SECONDS, {{"scaleX", rest * backpulse}}, {.ease = rt::Ease::QuadOut});
    rt::Tween::To(BACK, BACK_PULSE_SECONDS, {{"scaleX", rest}},
                  {.ease = rt::Ease::QuadIn, .delay = BACK_PULSE_SECONDS});
  }
  if (const auto shade = Shade()) rt::Tween::To(shade, BACK_PULSE_SECONDS, {{"alpha", SHADE_ALPHA}});
  if (flourish && WINANIM) {
    WINANIM->GotoAndStop(1);
    WINANIM->SetVisible(true);
    // The whole clip plays within 0.8 s however many frames it has, then hides itself.
    rt::Tween::To(WINANIM, WINANIM_SECONDS, {{"frame", WINANIM->TotalFrames()}},
                  {.ease = rt::Ease::Linear,
                   .onUpdate = AnnounceFrames(WINANIM),
                   .onComplete = rt::Bind(WINANIM.get(), &rt::DisplayObject::SetVisible, false)});
    syscode::Sounds::PlayEffect("question_in");
  }
}

void QuestionWindow::AlignFunc() {
  // The fitting makes the window's images again when it changes its scale: the boxes are drawn as
  // they are filled, before the window is placed.
  syscode::Aligner::CenterWindow(this);
  if (BOUNDS) {
    // Measured in the parent's coordinates, the same as Y, so the shift can be added to Y
    // directly.
    const rt::Rect box = BOUNDS->GetBounds(Parent());
    const double top = QuestionHooks::CleanTop() + MAP_MARGIN;
    const double bottom = QuestionHooks::CleanTop() + QuestionHooks::CleanHeight() - MAP_MARGIN;
    double shift = 0;
    if (box.y < top) shift = top - box.y;
    // Tested last and with the first shift included, so the lower edge wins when the window is too
    // tall. In a free range of 110 to 490, a box at 90 with height 300 moves down by 20, while one
    // of height 450 moves up by 50 and sticks out at the top.
    if (box.y + box.height + shift > bottom) shift = bottom - (box.y + box.height);
    SetY(Y() + shift);
  }
  const auto tweens = rt::Tween::TweensOf(this);
  // A single running tween on the window is turned towards the new placement, so that it doesn't
  // end at the old one. With none or several nothing is redirected.
  if (tweens.size() == 1)
    tweens.front()->Retarget({{"alpha", 1}, {"x", X()}, {"y", Y()}, {"scaleX", ScaleX()}, {"scaleY", ScaleY()}});
  // Comes last because the shade copies the final position, including the shift above.
  if (const auto shade = Shade()) {
    shade->SetPosition(X(), Y());
    shade->SetScaleX(ScaleX());
    shade->SetScaleY(ScaleY());
  }
}

void QuestionWindow::AppendHideSteps(const std::string& name, double shadeseconds, bool sound) {
  auto& sqc = *syscode::Sys::gsqc;
  const auto step = sqc.AddTweenObj(name + " 1");
  // The body runs when the queue reaches the step, so the scale and stage height are those of that
  // moment. The step is captured as a raw pointer: it owns this callback, and a shared pointer in
  // it would keep the step alive for ever.
  step->Start = rt::Bind(this, [this, step = step.get(), shadeseconds, sound] {
    const double height = BOUNDS ? BOUNDS->Height() * ScaleY() : 0;
    const double stageheight = syscode::Aligner::stageheight;
    // Moves the window one full height below the stage edge: with a stage of 600 and bounds of 300
    // at scale 0.5 the target is 750.
    step->AddTweenTo(SharedAs<rt::DisplayObject>(), HIDE_SLIDE_SECONDS, {{"y", stageheight + height}},
                     {.ease = rt::Ease::CubicIn});
    if (const auto shade = Shade()) step->AddTweenTo(shade, shadeseconds, {{"alpha", 0}});
    if (sound) syscode::Sounds::PlayEffect("question_out");
    // Without a tween there is no end to wait for, so the queue is moved on by hand.
    if (step->tweens.empty()) step->Next();
  });
  sqc.AddCallBack3(name + " 2", this, &QuestionWindow::HideWindow);
  sqc.AddDelay(HIDE_PAUSE_SECONDS);
}

// Normally the second hide step, after the slide. Raising the number first makes late timers and
// booster replies void, even those that cancelling can't reach.
void QuestionWindow::HideWindow() {
  ++question;
  CancelBoosterTimers();
  syscode::Sounds::StopMusic("passive_player");
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Util::StopAllChildrenMov(this);
  SetVisible(false);
  if (const auto shade = Shade()) {
    // Stops a shade fade that is longer than the slide, as `shadeseconds` is chosen by the caller.
    rt::Tween::KillTweensOf(shade.get());
    shade->SetVisible(false);
  }
  syscode::Aligner::UnSetAutoAlign(this);
}

void QuestionWindow::DisposeWindow() {
  // The test matters when the window has been shown again in the meantime: its pictures are then
  // in use and stay.
  if (!Visible()) Imitation::FreeBitmapAll(this);
}

}  // namespace velmora
