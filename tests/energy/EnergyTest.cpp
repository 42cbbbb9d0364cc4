// The energy window over its art and French wording: its pages, the free refill, the numbers
// and countdown, and the player records that redraw or close it.
#include <gtest/gtest.h>

#include "../uibase/UiFixture.h"
#include "energy/Energy.h"
#include "runtime/display/Clip.h"
#include "syscode/link/ResultCode.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/WidgetText.h"

namespace energy {
namespace {

using syscode::Sys;

// Fixture for the energy window. The window reads the static Sys::mydata and keeps itself in the
// static Energy::mc, so both outlive a single test; the constructor sets up a module and a record,
// and the destructor has to undo them.
class EnergyTest : public uibase::UiFixture {
 protected:
  EnergyTest() {
    Energy::Register();
    library.LoadFile(ModuleFile("energy"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("energy", "energy");
    syscode::Modules::SetModuleSwf("energy", library.CreateRoot("energy"));
    LoadTexts({"windows", "village"});
    // A plain starting record, 40 of 75 with 125 s to go, which the tests overwrite before they
    // open the window.
    Record(40, 75, 125);
  }
  // The window is closed and the loop run while the record and the class space are still in place;
  // only then are both reset.
  ~EnergyTest() override {
    if (Energy::mc) syscode::WinMgr::CloseWindow(Energy::mc.get());
    Run(1000);
    Sys::mydata = syscode::MyData{};
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  void Record(double energy, double max, double next) {
    Sys::mydata.energy = energy;
    Sys::mydata.energymax = max;
    Sys::mydata.energynextupdate = next;
    // Stamped with the loop's own clock, so the countdown starts from the moment the record is
    // written.
    Sys::mydata.time = loop.NowMs();
  }
  /// A new player record, as the tag loop announces it.
  void Arrives(double energy, double max) {
    // Record alone changes only the data; the event dispatched after it is what makes an open
    // window react.
    Record(energy, max, 60);
    syscode::Imitation::DispatchGlobalEvent(Sys::MYDATACHANGE);
  }
  // Returns the static mc after a second of loop time, so a window that failed to open comes back
  // as null.
  std::shared_ptr<Energy> Open(const char* page) {
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values.Set("page", page);
    syscode::WinMgr::OpenWindow(Energy::SYMBOL, properties);
    Run(1000);
    return Energy::mc;
  }
  // A missing label reads as "(none)", so it fails the comparison instead of crashing the test.
  static std::string Label(const Energy& w, const char* name) {
    auto field = uibase::LabelField(w.ChildByName(name));
    return field ? field->Text() : "(none)";
  }
  static std::string Gauge(const Energy& w, const char* name) {
    auto data = std::dynamic_pointer_cast<rt::Container>(w.ChildByName("ENERGY_DATA"));
    auto gauge = std::dynamic_pointer_cast<rt::Container>(data->ChildByName("ENERGY"));
    return uibase::LabelField(gauge->ChildByName(name))->Text();
  }
  // The horizontal scale of the bar's strip is the filled share, from 0 for empty to 1 for full.
  static double Strip(const Energy& w) {
    auto data = std::dynamic_pointer_cast<rt::Container>(w.ChildByName("ENERGY_DATA"));
    auto gauge = std::dynamic_pointer_cast<rt::Container>(data->ChildByName("ENERGY"));
    auto bar = std::dynamic_pointer_cast<rt::Container>(gauge->ChildByName("BAR"));
    return bar->ChildByName("STRIP")->ScaleX();
  }
  static uibase::Button* Action(const Energy& w) { return dynamic_cast<uibase::Button*>(w.ChildByName("BTNOK").get()); }
};

TEST_F(EnergyTest, TheBuyPageOffersARefillOnlyBelowTheMaximumAndAFullRecordClosesIt) {
  Record(75, 75, 0);
  auto w = Open(Energy::BUY);
  ASSERT_TRUE(w);
  EXPECT_EQ(Label(*w, "INFO"), syscode::Lang::Get("energy_info_full"));
  EXPECT_FALSE(Action(*w)->btnenabled);
  EXPECT_EQ(Gauge(*w, "TIME"), "00:00");
  Arrives(30, 75);
  EXPECT_EQ(Label(*w, "INFO"), syscode::Lang::Get("energy_info_refill"));
  EXPECT_TRUE(Action(*w)->btnenabled);
  EXPECT_EQ(Gauge(*w, "PERCENT"), "30 / 75");
  // 30 of 75 is 0.4 of the bar.
  EXPECT_DOUBLE_EQ(Strip(*w), 0.4);
  w->OnRefillCallback(syscode::RESULT_NOT_ENOUGH_GOLD);  // the shop comes with a later screen: nothing opens
  Run(500);
  EXPECT_EQ(Energy::mc, w);
  // Being full does not close the window by itself, as it opened at 75 of 75 above; a full record
  // arriving while it is open does.
  Arrives(75, 75);
  Run(1000);
  EXPECT_FALSE(Energy::mc) << "a granted refill closes the window";
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EnergyTest, TheWarningIsAFreeRefillOnTheClientUntilTheNextRecord) {
  Record(0, 75, 240);
  auto w = Open(Energy::WARNING);
  EXPECT_EQ(w->Shown(), Energy::WARNING);
  EXPECT_EQ(Label(*w, "INFO"), syscode::Lang::Get("energy_info_warning"));
  w->FreeRefill();
  // No record has arrived at this point: the client has raised its own copy from 0 to the maximum.
  EXPECT_DOUBLE_EQ(Sys::mydata.energy, 75);
  EXPECT_EQ(w->Shown(), Energy::FREE);
  EXPECT_EQ(Label(*w, "INFO"), syscode::Lang::Get("energy_info_free"));
  // The server's figure replaces the client's 75 with 10, and the window falls back from the free
  // page to the warning.
  Arrives(10, 75);
  EXPECT_EQ(w->Shown(), Energy::WARNING) << "the record still says the energy is low";
}

TEST_F(EnergyTest, NumbersAndCountdown) {
  // More energy than the maximum: the text shows 100 / 75 as it is, while the strip stops at 1.
  // The 3725 s are 1 h, 2 min and 5 s.
  Record(100, 75, 3725);
  auto w = Open(Energy::BUY);
  EXPECT_EQ(Gauge(*w, "PERCENT"), "100 / 75");
  EXPECT_DOUBLE_EQ(Strip(*w), 1);
  EXPECT_EQ(Gauge(*w, "TIME"), "01:02:05");
  Run(5000);
  EXPECT_EQ(Gauge(*w, "TIME"), "01:02:00");
  // 90000 s is one day and one hour, and from a day on only the days are shown. Record sends no
  // event, so the test calls DrawEnergy itself.
  Record(0, 0, 90000);
  w->DrawEnergy();
  EXPECT_EQ(Gauge(*w, "TIME"), "1 " + syscode::Lang::Get("days"));
  EXPECT_DOUBLE_EQ(Strip(*w), 0) << "no maximum, nothing to fill";
}

// Pictures to look at: the three pages.
TEST_F(EnergyTest, Pictures) {
  Record(30, 75, 134);
  Open(Energy::BUY);
  SavePicture("energy-buy");
  // Closed and run out first, so the next Open builds a new window on the warning page.
  syscode::WinMgr::CloseWindow(Energy::mc.get());
  Run(1000);
  Record(0, 75, 134);
  auto w = Open(Energy::WARNING);
  SavePicture("energy-warning");
  w->FreeRefill();
  Run(100);
  SavePicture("energy-free");
}

}  // namespace
}  // namespace energy
