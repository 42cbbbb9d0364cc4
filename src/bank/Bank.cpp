/*
 * Runs the gold shop window: it asks for offers, draws them into numbered slots and passes a
 * purchase to the platform. Prepare starts the query, and the answer comes back through
 * OnStoreItems or ProcessFaceOffers, which refill the shared item lists that DrawList draws from.
 * A buy button carries just its slot number, and Buy looks that number up in the list on show, so
 * slots and list have to keep the same order. On the first showing the opening waits for the
 * answer, which Released reports; later answers simply redraw. The tabs switch between lists
 * already fetched and the gift code form, which has its own request and answer.
 */
#include "bank/Bank.h"

#include <algorithm>
#include <cmath>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace bank {

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// Bonus percentages by slot, for normal offers that don't state their own amounts. BonusPercent
// checks the slot against SLOTS and not against this table, so a larger SLOTS needs more entries
// here.
constexpr int FIXED_BONUS[] = {0, 0, 0, 11, 32, 43};
constexpr const char* GIFT_CODE_CHARACTERS = "-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00A000;
// On other sites the SMS tab stays hidden even when the answer has SMS offers.
constexpr const char* SMS_SITES[] = {"pl", "bg", "ro", "cz", "ru", "hu"};
// Gift code errors above this number get a general "try again" text; those from 1 up to and
// including it show the message that came with the answer.
constexpr int GIFT_QUERY_FAILURE = 100;
/// The help window's tab about the shop.
constexpr int HELP_TAB = 7;

using uibase::LabelIn;
using uibase::PartOf;
using uibase::WriteLabel;

// Keeps digits, spaces, dots, commas and asterisks, then trims the outer spaces: "1 200 Gold"
// becomes "1 200 " and then "1 200". Text with none of these characters gives an empty string.
std::string Clean(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch == ' ' || (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '*') out += ch;
  const auto first = out.find_first_not_of(' ');
  const auto last = out.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, or the loop would find a match at every step and
// not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// The builds whose shop sells the device store's packs.
bool Mobile() { return Config::android || Config::ios; }

void Tint(rt::TextField& field, uint32_t colour) {
  rt::TextFormatChange change;
  change.color = colour;
  field.SetTextFormat(change);
}

bool HasFlag(uint32_t flag) { return (Sys::mydata.flags & flag) != 0; }

}  // namespace

static const syscode::WinRegistration<Bank> BANK(Bank::SYMBOL);

// Splits an offer title at its plus signs: "600 Gold + 66 Bonus" gives gold "600" and bonus "66".
// Without a plus the whole title counts as gold and the bonus stays empty, which DrawList takes as
// the sign to hide the bonus text.
OfferTitle OfferTitle::Parse(const std::string& title) {
  OfferTitle t;
  const auto plus = title.find('+');
  t.gold = Clean(title.substr(0, plus));
  // Anything after a second plus is ignored. Without one, find returns npos and the length stays
  // huge, which substr cuts to the end of the title.
  if (plus != std::string::npos) t.bonus = Clean(title.substr(plus + 1, title.find('+', plus + 1) - plus - 1));
  return t;
}

// The offer's own amounts win when both are above zero, rounded to the nearest whole: 70 on 600 is
// 11.67 and gives 12. Otherwise a normal offer takes its slot's fixed value, and any other offer
// gets 0.
int Bank::BonusPercent(const rt::Value& offer, int slot, bool normal) {
  const double base = Util::NumberVal(offer["base_gold"]);
  const double bonus = Util::NumberVal(offer["bonus_gold"]);
  if (base > 0 && bonus > 0) return int(std::floor(bonus * 100 / base + 0.5));
  return normal && slot >= 0 && slot < SLOTS ? FIXED_BONUS[slot] : 0;
}

// Sorts a copy by the key that IdFromStringEnd reads from each id; items with equal keys keep the
// order they came in.
rt::Value Bank::SortById(const rt::Value& items) {
  std::vector<rt::Value> sorted(items.Items().begin(), items.Items().end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const rt::Value& a, const rt::Value& b) {
    return Util::IdFromStringEnd(Util::StringVal(a["id"])) < Util::IdFromStringEnd(Util::StringVal(b["id"]));
  });
  rt::Value list = rt::Value::MakeList();
  for (auto& item : sorted) list.Push(item);
  return list;
}

void Bank::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  if (properties && properties->values["funnelid"].IsText()) funnelid = properties->values["funnelid"].Text();
  GotoAndStop("WAIT");
  // Both flags fall before the query starts, because an answer may come while QueryOffers is still
  // running. Released then finds prepared false and reports nothing, but it clears first_show, so
  // the end of this method doesn't ask for a wait that nobody would finish.
  loaded = prepared = false;
  QueryOffers();
  if (auto tabs = ChildByName("TABS")) tabs->SetVisible(false);
  prepared = true;
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Bank::Hide));
  uibase::WindowButtons::SetUpHelp(*this, HELP_TAB);
  if (auto partner = ChildByName("PARTNERINFO")) partner->SetVisible(false);
  const bool eldorado = HasFlag(Config::UF_ELDORADO);
  for (const char* rich : {"BG_ELDORADO", "HANIM", "FANIM"})
    if (auto child = ChildByName(rich)) child->SetVisible(eldorado);
  if (auto bg = ChildByName("BG")) bg->SetVisible(!eldorado);
  // The shop of a build whose store is simulated says so.
  if (auto note = ChildByName("SIMNOTE")) note->SetVisible(Config::settings.Has("SIMSTORE"));
  // Reached with first_show still set only when the answer is outstanding; Released ends the wait
  // later.
  if (properties && first_show) properties->waitfordata = true;
}

// Device builds ask the store and others the web back end. With neither, a timer delivers an error
// record to ProcessFaceOffers, so that case runs through the same path as a failed query: the
// lists end up empty and a first showing closes. Buy also calls this to refresh the offers.
void Bank::QueryOffers() {
  if (Mobile()) {
    syscode::Platform::QueryMarketItems(HasFlag(Config::UF_ELDORADO), rt::Bind(this, &Bank::OnStoreItems));
    return;
  }
  if (const std::optional<OfferQuery> query = WebOfferQuery()) {
    syscode::JsQuery::Load(rt::Bind(this, [this](rt::Value& args) { ProcessFaceOffers(args[0]); }),
                           rt::Value::MakeList(), query->path, query->body);
    return;
  }
  // No payment system for this login: the shop has nothing to sell and closes.
  no_payment_ = rt::Loop::Current().After(
      NO_PAYMENT_MS, rt::Bind(this, &Bank::ProcessFaceOffers, rt::Value::MakeRecord({{"error", 1}})));
}

void Bank::Released() {
  if (prepared) syscode::WinMgr::WindowDataArrived(this);
  first_show = false;
}

// An empty answer still counts as loaded and still ends the first wait, but draws nothing.
// AfterOpen later decides whether a window without offers stays.
void Bank::OnStoreItems(const rt::Value& items) {
  normal_items = mobile_items = sms_items = rt::Value();
  loaded = true;
  if (items.IsList() && items.Size() > 0) {
    normal_items = SortById(items);
    DrawList(normal_items, true);
  }
  if (first_show) Released();
}

void Bank::ProcessFaceOffers(const rt::Value& answer) {
  if (mc.get() != this) return;
  // Cleared before the error is looked at, so a failed query leaves no old offers on sale. Empty
  // lists in the answer are not taken over either; IsList on these members therefore means there
  // is at least one item.
  normal_items = mobile_items = sms_items = rt::Value();
  loaded = true;
  if (Util::NumberVal(answer["error"]) == 0) {
    const rt::Value& data = answer["data"];
    if (data["offers"].IsList() && data["offers"].Size() > 0) normal_items = data["offers"];
    if (data["mobile"].IsList() && data["mobile"].Size() > 0) mobile_items = data["mobile"];
    if (data["sms"].IsList() && data["sms"].Size() > 0) sms_items = data["sms"];
  }
  if (first_show) {
    // Normal offers come first and mobile ones stand in for them. SMS offers alone don't keep the
    // window open.
    if (normal_items.IsList()) {
      DrawList(normal_items, true);
    } else if (!mobile_items.IsList()) {
      // The wait is ended before the window closes, so the window manager isn't left expecting
      // data from it.
      Released();
      Hide();
      return;
    } else {
      DrawList(mobile_items, false);
    }
    Released();
    return;
  }
  // A later answer, such as the one after a purchase, redraws the kind of list that was already on
  // show.
  DrawList(ItemsShown(), normal_shown);
}

void Bank::AfterOpen() {
  // The desktop build keeps the window open even with nothing to sell.
  if (Config::desktop || normal_items.IsList() || mobile_items.IsList()) {
    if (!HasFlag(Config::UF_SEENBANKWINDOW))
      syscode::Comm::SendCommand("SEENWINDOW", rt::XmlAttributes{{"WINDOW", "BANK:FIRST_VISIT"}});
    DrawTabs();
    return;
  }
  Hide();
}

void Bank::DrawTabs() {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  if (!tabs) return;
  tabs->SetVisible(true);
  tabs->Set({"payment_system_cc_title", "payment_system_sms_title", "bank_board_game_tab"},
            {"PAY_CC", "PAY_SMS", "LIST"}, rt::Bind(this, &Bank::OnTab), 1);
  const bool sms = sms_items.IsList() &&
                   std::find(std::begin(SMS_SITES), std::end(SMS_SITES), Config::siteid) != std::end(SMS_SITES);
  const bool gift = Config::bank_board_game == "1";
  auto t1 = tabs->TabClip(1), t2 = tabs->TabClip(2), t3 = tabs->TabClip(3);
  if (t2) t2->SetVisible(sms);
  if (t3) t3->SetVisible(gift);
  // With the SMS tab hidden, the gift tab moves up to second place so that no gap is left between
  // them.
  if (gift && !sms && t2 && t3) tabs->Reorder({t1, t3, t2});
}

// Moves to the offers frame before looking up any slot, since the gift code form is on another
// one. A value that isn't a list is allowed and hides every slot.
void Bank::DrawList(const rt::Value& items, bool normal) {
  GotoAndStop("NORMAL");
  normal_shown = normal;
  DrawPartnerButton();
  for (int i = 0; i < SLOTS; ++i) {
    auto slot = PartOf(*this, "OFFER" + std::to_string(i));
    if (!slot) continue;
    const bool has = items.IsList() && size_t(i) < items.Size();
    slot->SetVisible(has);
    if (!has) continue;
    const rt::Value& offer = items[size_t(i)];
    const int d = BonusPercent(offer, i, normal);
    // Normal offers have a look for each slot, slot 0 on frame 1; other offers all use frame 1.
    if (auto look = std::dynamic_pointer_cast<rt::Clip>(slot)) look->GotoAndStop(normal ? i + 1 : 1);
    auto dtext = PartOf(*slot, "D_TEXT");
    if (dtext) dtext->SetVisible(false);
    auto discount = PartOf(*slot, "DISCOUNT");
    if (discount) discount->SetVisible(normal && i >= 3);
    // Only normal offers from slot 3 on show a bonus. Slot 3 without amounts of its own reads "+11
    // %" from the fixed table, while the text beside it comes from the title and is hidden again
    // further down when the title has no bonus.
    if (normal && i >= 3) {
      if (discount) WriteLabel(*discount, "PERCENT", "+" + std::to_string(d) + "\u00a0%");
      if (dtext) dtext->SetVisible(true);
    }
    WriteLabel(*slot, "PRICE", Util::StringVal(offer["price"]));
    const OfferTitle title = OfferTitle::Parse(Util::StringVal(offer["title"]));
    WriteLabel(*slot, "TITLE", title.gold);
    if (dtext) {
      if (title.bonus.empty()) {
        dtext->SetVisible(false);
      } else {
        WriteLabel(*dtext, "FIELD", "+ " + title.bonus);
      }
    }
    if (auto buy = std::dynamic_pointer_cast<uibase::VuzoButton>(slot->ChildByName("BTNBUY"))) {
      buy->SetIcon("CHECKOUT");
      // Also lifts the lock that Buy puts on the buttons, once the new offers are drawn.
      buy->SetEnabled(true);
      buy->AddEventClick(rt::Bind(this, &Bank::Buy, i));
    }
  }
  Imitation::UpdateAll(this);
}

void Bank::SetBuyEnabled(bool enabled) {
  for (int i = 0; i < SLOTS; ++i)
    if (auto slot = PartOf(*this, "OFFER" + std::to_string(i)))
      if (auto buy = std::dynamic_pointer_cast<uibase::VuzoButton>(slot->ChildByName("BTNBUY")))
        buy->SetEnabled(enabled);
}

// The numbers follow the order in which DrawTabs hands over the tabs. Switching draws from the
// lists in memory and sends no query for offers.
void Bank::OnTab(int tab) {
  currenttype = tab;
  if (tab == 1) DrawList(normal_items, true);
  if (tab == 2) ShowSmsTab();
  if (tab == 3) ShowGiftCode();
}

void Bank::Buy(int slot) {
  const rt::Value& items = ItemsShown();
  // The list may have been replaced or emptied since the button was drawn.
  if (!items.IsList() || size_t(slot) >= items.Size()) return;
  const rt::Value& offer = items[size_t(slot)];
  if (Mobile()) {
    // Locked before the call, because OnStorePurchase unlocks the buttons and might otherwise run
    // first.
    SetBuyEnabled(false);
    syscode::Platform::PurchaseMarketItems(offer["id"], Util::StringVal(offer["price"]),
                                           rt::Bind(this, &Bank::OnStorePurchase));
    return;
  }
  const std::string pack = Util::StringVal(offer["pack"]), pricepoint = Util::StringVal(offer["pricepoint_id"]);
  // Here the payment is only described in a message; nothing is bought.
  if (Config::indesigner) {
    syscode::UIBase::ShowMessage("StartPayment", "price:" + Util::StringVal(offer["price"]) +
                                                     "\ntitle:" + Util::StringVal(offer["title"]) + "\npack:" + pack +
                                                     "\npricepoint:" + pricepoint);
  } else if (Config::loginsystem == "YAHO" && Config::pagemode == "CANVAS" &&
             Util::StringVal(offer["real_currency"]) == "USD") {
    // The hosting page takes a dollar offer whole.
    syscode::Platform::PurchaseMarketItems(rt::Value::MakeRecord({{"params", offer}}), pricepoint, {});
  } else {
    syscode::Platform::PurchaseMarketItems(pack, pricepoint, {});
  }
  // The web purchase reports no outcome here, so the buttons stay locked until the answer to the
  // fresh query redraws the slots.
  SetBuyEnabled(false);
  QueryOffers();
}

void Bank::OnStorePurchase(syscode::Platform::Purchase outcome) {
  if (mc.get() != this) return;
  SetBuyEnabled(true);
  // A failed purchase leaves the window open with its buttons usable for another try; the other
  // outcomes close it.
  if (outcome == syscode::Platform::Purchase::Failed) return;
  Hide();
  // Paid but not yet credited: the gold comes with the next start, and the player knows it.
  if (outcome == syscode::Platform::Purchase::Pending)
    syscode::UIBase::ShowMessage(Lang::Get("bank_purchase_pending_title"), Lang::Get("bank_purchase_pending"));
}

// The panel has a frame per site, labelled with the site id in lower case. Returns false before
// any text is changed when the panel is no clip or has no such frame. The placeholders are
// replaced in whatever text the fields hold at that moment.
bool Bank::SetupSMSWindow(rt::Container& panel, const std::string& site, const std::string& price,
                          const std::string& keyword, const std::string& shortcode, double gold, const std::string&) {
  auto clip = dynamic_cast<rt::Clip*>(&panel);
  const std::string label = uibase::AsciiLower(site);
  if (!clip || !clip->GotoAndStop(label) || clip->CurrentLabel() != label) return false;
  WriteLabel(panel, "INPUT", "");
  WriteLabel(panel, "ERROR", "");
  // The texts come from the web back end: escaped, they cannot add markup to the panel.
  const std::string safeprice = rt::XmlAttributes::Escape(price);
  const std::string safekeyword = rt::XmlAttributes::Escape(keyword);
  const std::string safecode = rt::XmlAttributes::Escape(shortcode);
  if (auto field = LabelIn(panel, "PRICE")) field->SetHtmlText(ReplaceAll(field->HtmlText(), "[FULLPRICE]", safeprice));
  if (auto field = LabelIn(panel, "TODO")) {
    std::string html = field->HtmlText();
    html = ReplaceAll(html, "[KEYWORD]", safekeyword);
    html = ReplaceAll(html, "[SHORTCODE]", safecode);
    html = ReplaceAll(html, "[GOLDAMOUNT]", Util::FormatNumber(gold));
    field->SetHtmlText(html);
  }
  return true;
}

void Bank::ShowGiftCode() {
  GotoAndStop("BOARD_GAME");
  WriteLabel(*this, "TXT", Lang::Get("bank_board_game_text"));
  WriteLabel(*this, "ERROR", "");
  if (auto input = LabelIn(*this, "INPUT")) {
    input->SetText("");
    input->SetType(rt::TextType::Input);
    input->SetRestrict(GIFT_CODE_CHARACTERS);
  }
  if (auto pics = std::dynamic_pointer_cast<rt::Clip>(ChildByName("PICS")))
    if (!pics->GotoAndStop(Config::siteid)) pics->GotoAndStop("FAKE");
  if (auto partner = ChildByName("PARTNERINFO")) partner->SetVisible(false);
  if (auto send = Child<uibase::VuzoButton>("BTN")) {
    send->SetIcon("PIPE");
    send->AddEventClick(rt::Bind(this, &Bank::SendGiftCode));
  }
  Imitation::UpdateAll(this);
}

void Bank::SendGiftCode() {
  auto input = LabelIn(*this, "INPUT");
  const std::string code = input ? input->Text() : std::string();
  if (code.empty()) return;
  auto send = Child<uibase::VuzoButton>("BTN");
  // Locked until OnGiftCodeAnswer, so a second click can't send the same code again.
  if (send) send->SetEnabled(false);
  syscode::JsQuery::Load(rt::Bind(this, &Bank::OnGiftCodeAnswer), rt::Value::MakeList(),
                         "client_giftcode.php?" + Sys::FormatGetParamsStoc(nullptr, true),
                         rt::Value::MakeRecord({{"code", code}}));
}

void Bank::OnGiftCodeAnswer(rt::Value& args) {
  if (mc.get() != this) return;
  if (auto button = Child<uibase::VuzoButton>("BTN")) button->SetEnabled(true);
  const rt::Value& answer = args[0];
  const double error = Util::NumberVal(answer["error"]);
  auto field = LabelIn(*this, "ERROR");
  // The player may have changed tabs in the meantime, and the other frame need not have this
  // field.
  if (!field) return;
  if (error > GIFT_QUERY_FAILURE) {
    Util::SetText(*field, Lang::Get("gift_code_try_again"));
    Tint(*field, RED);
  } else if (error > 0) {
    Util::SetText(*field, Util::StringVal(answer["errormsg"]));
    Tint(*field, RED);
  } else {
    Util::SetText(*field,
                  Lang::Get("you_have_received_n_golds", Util::FormatNumber(Util::NumberVal(answer["data"]["gold"]))));
    Tint(*field, GREEN);
  }
}

void Bank::Hide() {
  // Otherwise the pending timer could still deliver its error record to a window that has closed.
  no_payment_.Cancel();
  if (auto partner = ChildByName("PARTNERINFO")) Imitation::RemoveEvents(partner.get());
  syscode::WinMgr::CloseWindow(this);
}

}  // namespace bank
