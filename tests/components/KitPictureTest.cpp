// The whole kit of widgets in their states on one stage, drawn to a picture to look at beside
// the art direction: buttons normal, pressed and disabled, sized buttons with icons, header tabs
// with a badge, a value and a lock, a tab strip, a list with its bar, icons, portraits, flags, a
// standing character, a graphic, a shine halfway across a button and a ripple. The mirror's own
// picture of the same stage is saved beside it and must show the same.
#include <gtest/gtest.h>

#include "../uibase/widgets/WidgetFixture.h"
#include "components/ButtonComponent.h"
#include "components/CharacterComponent.h"
#include "components/CommonGfx.h"
#include "components/ComponentClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/images/ImageCache.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/ShineEffect.h"
#include "uibase/widgets/TabMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace components {
namespace {

// Builds one crowded stage out of the widgets, saves it as pictures and measures how far the
// mirror's picture strays from the tree's own. Helper methods each fill one region of the stage,
// and the shine, the header tabs and the list's bar are kept in fields because the test moves them
// later. The comparison runs twice: once on the settled stage, once after a round of changes, with
// the first result as the yardstick for the second. The wording here gives the captions for the
// ids that the helpers pass to SetLang and to the tabs.
constexpr const char* WORDING = R"({"kit_play": "Jouer", "kit_close": "Fermer", "kit_next": "Suivant",
  "kit_wait": "Patiente…", "kit_refill": "Recharger", "kit_edit": "Modifier", "kit_buy": "Acheter",
  "tab_bank": "Banque", "tab_clan": "Clan", "tab_forge": "Atelier", "tab_help": "Aide",
  "tab_profile": "Profil", "tab_friends": "Amis", "tab_settings": "Réglages", "tab_sound": "Son"})";

// The order in which the helpers place widgets is part of the contract, since the test later picks
// two buttons by their index in the layer.
class KitPictureTest : public uibase::WidgetFixture {
 protected:
  // The classes must be registered before a symbol is placed, or the casts to component types have
  // nothing to find. Country data and cached images are static state, so they are cleared here and
  // again in the destructor, which keeps the flag stored by this test out of others.
  KitPictureTest() {
    RegisterComponentClasses();
    LoadWording(WORDING);
    syscode::Extdata::Reset();
    syscode::ImageCache::Reset();
  }
  ~KitPictureTest() override {
    syscode::Extdata::Reset();
    syscode::ImageCache::Reset();
  }

  // Places a button of the given class and captions it by wording id; a null id leaves the caption
  // as the symbol has it.
  template <class T>
  std::shared_ptr<T> Button(const char* symbol, double x, double y, const char* id) {
    auto button = Place<T>(symbol, x, y);
    if (id) button->SetLang(id);
    return button;
  }
  void Buttons() {
    Button<uibase::VuzoButton>("uibase.vuzo_button_3x1_ok", 40, 44, "kit_play");
    auto over = Button<uibase::VuzoButton>("uibase.vuzo_button_3x1_cancel", 40, 104, "kit_close");
    // The handler is called directly with a made-up touch, and no matching out or release follows,
    // so the button stays in that state for the picture.
    Touch hover(over);
    over->OnMouseOver(hover.event);
    auto pressed = Button<uibase::VuzoButton>("uibase.vuzo_button_3x1_normal", 40, 164, "kit_next");
    Touch touch(pressed);
    pressed->OnMouseDown(touch.event);
    Button<uibase::VuzoButton>("uibase.vuzo_button_2x1_ok", 40, 224, "kit_wait")->SetEnabled(false);
    // The three icon buttons land at 180, 236 and 292.
    int x = 180;
    for (const char* icon : {"HELP", "PLUS", "SETTINGS"}) {
      Place<uibase::VuzoButton>("uibase.vuzo_button_1x1_normal", x, 224)->SetIcon(icon);
      x += 56;
    }
    Place<uibase::VuzoButton>("uibase.vuzo_button_1x1_cancel_header", 250, 44)->SetIcon("X");
    Place<uibase::VuzoButton>("uibase.vuzo_button_triangle_normal_left", 250, 104);
    Place<uibase::VuzoButton>("uibase.vuzo_button_triangle_normal_right", 250, 164);
  }
  void SizedButtons() {
    auto refill = Place<ButtonComponent>("uibase.ButtonComponent", 40, 290);
    refill->SetSize(150, 64);
    // Lower case matters here: the test later finds this button by comparing skin() with "ok", and
    // no other sized button is given that skin.
    refill->SetSkin("ok");
    refill->SetLang("kit_refill");
    auto edit = Place<ButtonComponent>("uibase.ButtonComponent", 200, 290);
    edit->SetSize(130, 50);
    edit->SetIconParam("EDIT");
    edit->SetLang("kit_edit");
    auto buy = Place<ButtonComponent>("uibase.ButtonComponent", 40, 364);
    buy->SetSize(150, 50);
    buy->SetSkin("CANCEL");
    buy->SetLang("kit_buy");
    buy->SetEnabled(false);
    auto gold = Place<ButtonComponent>("uibase.ButtonComponent", 200, 364);
    gold->SetSize(130, 50);
    gold->SetSkin("GOLD");
    gold->SetCaption("20 000");
    // Attached now but started by the test, which has to time the sweep against the picture.
    shine = uibase::ShineEffect::Attach(*gold, false);
  }
  void Tabs() {
    tabs = Place<uibase::HeaderTabs>("uibase.HeaderTabs", 290, 10);
    tabs->Set(
        {"tab_bank", "tab_clan", "tab_forge", "tab_help"}, {"GOLD", "FRIENDS", "STAR", "HELP"}, [](int) {}, 2);
    // TabClip counts from 1, so 3 is the forge tab and 4, the last, is help.
    tabs->Notify(tabs->TabClip(3), true, "3");
    tabs->SetValue(tabs->TabClip(1), "12");
    tabs->LockTab(tabs->TabClip(4));
    auto strip = Place<uibase::TabMov>("uibase.TabMov", 360, 100);
    strip->Set({"tab_profile", "tab_friends", "tab_settings", "tab_sound"}, [](int) {});
    strip->SetScale(0.72);
  }
  void ListWithBar() {
    auto window = rt::Make<rt::Clip>();
    window->SetPosition(360, 160);
    layer->AddChild(window);
    auto list = rt::Make<uibase::List>();
    window->AddChild(list);
    auto first = Make("uibase.ListRow");
    // The row carries the prefix later given to Set plus the number 1, and it must be in the list
    // before Set is called.
    first->SetName("LINE_1");
    list->AddChild(first);
    auto area = Make("uibase.ListArea");
    area->SetWidth(368);
    area->SetHeight(150);
    window->AddChild(area);
    auto bar = std::dynamic_pointer_cast<uibase::ScrollBarMov>(Make("uibase.ScrollBarMov7"));
    bar->SetX(376);
    // A scale of 0.625 brings 240 units of bar down to the 150 of the area beside it.
    bar->SetScaleY(150.0 / 240);
    window->AddChild(bar);
    rt::Value items = rt::Value::MakeList();
    for (const char* name : {"Camille", "Aurélien", "Maëlle", "Bérénice-Anne", "Théo", "Joséphine", "Lou"})
      items.Push(name);
    list->Set(
        "LINE_", items, 48, 1, nullptr,
        [list = list.get()](rt::Clip& row, int index) {
          const bool exists = index < static_cast<int>(list->items.Size());
          row.SetVisible(exists);
          // An index past the last item hides its row and must leave here, before items is read.
          // With seven names, index 6 is Lou and index 7 is hidden.
          if (!exists) return;
          if (list->RowHover(row)) row.GotoAndStop(uibase::List::OVER_FRAME);
          uibase::LabelField(row.ChildByName("NAME"))->SetText(list->items[static_cast<size_t>(index)].Text());
          // Falls by 85 a row, from 1200 at index 0 to 690 at index 6.
          uibase::LabelField(row.ChildByName("INFO"))->SetText(std::to_string(1200 - index * 85) + " pts");
          // Index 0 gets CROWN5, 1 and 2 get CROWN3, and the rest get STAR.
          row.Child<uibase::VuzoIconset>("ICON")->Set(index == 0 ? "CROWN5" : index < 3 ? "CROWN3" : "STAR");
        },
        area, bar);
    // Comes after Set has given the list its rows and its callback, which asks RowHover whether to
    // show OVER_FRAME.
    list->Hover(1);
    listbar = bar;
  }
  void Pictures() {
    int x = 40;
    for (const char* icon : {"CROWN1", "CROWN3", "CROWN5", "GIFT", "BELL"}) {
      auto set = Place<uibase::VuzoIconset>("uibase.VuzoIconset", x, 420);
      set->Set(icon);
      set->SetScale(0.7);
      x += 50;
    }
    x = 300;
    for (const auto& [who, mood] : std::vector<std::pair<const char*, const char*>>{
             {"king", "HAPPY"}, {"selhalf", "DEFAULT"}, {"airborne", "WARN"}}) {
      auto portrait = Place<uibase::VuzoCharacters>("uibase.VuzoCharacters", x, 410);
      portrait->Set(who, mood);
      x += 64;
    }
    // The path given here is the key under which the image is stored below; the two must match for
    // the flag to find its picture in the cache.
    syscode::Extdata::SetCountryData("fr", "France", "", "flags/fr.png");
    auto tricolour = std::make_shared<rt::BitmapData>(320, 240, false, 0xffffffff);
    // Columns 0 to 106 turn blue and 213 to 319 red; 107 to 212 keep the white fill. The offset of
    // 213 puts the last red column exactly on the right edge.
    for (int py = 0; py < 240; ++py)
      for (int px = 0; px < 107; ++px) {
        tricolour->SetPixel32(px, py, 0xff0055a4);
        tricolour->SetPixel32(px + 213, py, 0xffef4135);
      }
    syscode::ImageCache::Store("flags/fr.png", tricolour);
    Place<uibase::CountryFlagMov>("uibase.CountryFlagMov", 500, 424)->Set("fr");
    // No data is set for this country, so the stage also holds a flag without a picture of its
    // own.
    Place<uibase::CountryFlagMov>("uibase.CountryFlagMov", 560, 424)->Set("de");
    auto king = Place<CharacterComponent>("uibase.CharacterComponent", 640, 316);
    king->SetSize(140, 150);
    king->SetCharacter("MERCHANT");
    auto gfx = Place<CommonGfx>("uibase.CommonGfx", 620, 420);
    gfx->SetSize(48, 48);
    gfx->SetGfx("lock");
    auto wave = Place<rt::Clip>("uibase.WaveAnim", 740, 440);
    wave->SetScale(0.5);
    // Held on one frame, so the ripple looks the same in both drawings.
    wave->GotoAndStop(10);
  }

  /// The share of 4 × 4 blocks whose average colour differs by more than a little: edges that
  /// the two drawings smooth a little differently pass, a stale widget does not.
  static double Mismatch(const rt::BitmapData& a, const rt::BitmapData& b) {
    // Blocks start at multiples of 4, and a leftover strip at the right or bottom edge is not
    // compared. The second picture must be at least as large as the first, and the first at least
    // 4 by 4, because the block count is the divisor.
    constexpr int BLOCK = 4;
    constexpr int TOLERANCE = 16;
    int bad = 0, blocks = 0;
    for (int by = 0; by + BLOCK <= a.Height(); by += BLOCK) {
      for (int bx = 0; bx + BLOCK <= a.Width(); bx += BLOCK) {
        int sums[2][4] = {};
        for (int y = by; y < by + BLOCK; ++y) {
          for (int x = bx; x < bx + BLOCK; ++x) {
            const uint32_t p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            for (int c = 0; c < 4; ++c) {
              // The shift is done before the mask, so c picks one byte of the pixel, alpha
              // included.
              sums[0][c] += int(p >> (8 * c) & 255);
              sums[1][c] += int(q >> (8 * c) & 255);
            }
          }
        }
        ++blocks;
        for (int c = 0; c < 4; ++c) {
          // Sums are compared rather than averages, which avoids rounding: 16 pixels times 16
          // gives 256, so a channel sum off by 256 passes and 257 fails.
          if (std::abs(sums[0][c] - sums[1][c]) > TOLERANCE * BLOCK * BLOCK) {
            ++bad;
            // A block counts once, however many of its channels differ, which keeps the result
            // between 0 and 1.
            break;
          }
        }
      }
    }
    return double(bad) / blocks;
  }
  /// The mirror's picture after a frame, against the tree drawn by itself.
  double MirrorMismatch(const std::string& name) {
    // The frame lets pending drawing happen and UpdateFrame then carries the tree over to the
    // mirror. No time passes between the two pictures after that, so they show the same moment.
    Frames(1);
    syscode::Imitation::UpdateFrame();
    const std::shared_ptr<rt::BitmapData> direct = SavePicture(name);
    const std::shared_ptr<rt::BitmapData> mirrored = syscode::Imitation::Capture();
    // No mirror picture counts as a complete mismatch, so the limit of 0.03 fails instead of a
    // null being read.
    if (!mirrored) return 1;
    mirrored->SavePng(std::string(VELMORA_SCREENS_DIR) + "/" + name + "-mirror.png");
    return Mismatch(*direct, *mirrored);
  }

  std::shared_ptr<uibase::ShineEffect> shine;
  std::shared_ptr<uibase::HeaderTabs> tabs;
  std::shared_ptr<uibase::ScrollBarMov> listbar;
};

TEST_F(KitPictureTest, TheKitInItsStatesAsTheMirrorShowsIt) {
  stage->SetBackground(0x5d3819);
  auto frame = Place<rt::Clip>("uibase.WindowFrame", 10, 10);
  frame->SetWidth(780);
  frame->SetHeight(460);
  Buttons();
  SizedButtons();
  Tabs();
  ListWithBar();
  Pictures();
  // Gives movements begun by the setup time to run out before the shine starts.
  Run(1000);
  // The shine is halfway across the gold button.
  shine->Start(false, 0);
  Run(350);
  // Guards the timing: if the sweep were already over, the picture would lack the shine without
  // another check noticing.
  ASSERT_TRUE(shine->Sweeping());
  SavePicture("widgets-kit@2.25", WIDTH, HEIGHT, 2.25);
  // The two drawings smooth filtered letters a little differently; beyond that they agree.
  const double still = MirrorMismatch("widgets-kit");
  EXPECT_LT(still, 0.03) << "the mirror shows what the tree holds";

  // Every change the widgets make reaches the mirror: another tab, a scrolled list, a new
  // caption, icon and portrait, a pressed sized button.
  tabs->SetActiveTab(tabs->TabClip(1));
  listbar->ScrollTo(2.5);
  Run(600);
  // Children are counted in placing order: the frame is 0, the kit_play button 1, and the PLUS
  // button 6. A widget placed earlier in between would shift both indexes.
  std::dynamic_pointer_cast<uibase::VuzoButton>(layer->ChildAt(1))->SetCaption("Rejouer");
  std::dynamic_pointer_cast<uibase::VuzoButton>(layer->ChildAt(6))->SetIcon("LOCK_WHITE");
  for (const auto& child : layer->Children()) {
    if (auto portrait = std::dynamic_pointer_cast<uibase::VuzoCharacters>(child)) portrait->Set("pirate", "SAD");
    if (auto sized = std::dynamic_pointer_cast<ButtonComponent>(child); sized && sized->skin() == "ok") {
      Touch touch(sized);
      sized->OnMouseDown(touch.event);
    }
  }
  Run(300);
  // The allowance is relative, so smoothing differences already in the first picture are not
  // charged again. On a stage of 800 by 480 there are 24000 blocks and 0.002 is 48 of them, while
  // a stale area of 64 by 64 would cover 256.
  EXPECT_LT(MirrorMismatch("widgets-kit-changed"), still + 0.002) << "no change is left out of the mirror";
}

}  // namespace
}  // namespace components
