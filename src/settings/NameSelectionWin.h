// The name selection wizard: the king leads the player through three pages, a display name with
// suggestions, the picture that stands for the player, and the country the player fights for,
// ordered by the countries' ranking. Its page, suggestions and country list last for the run, so
// a later opening goes on where the last one stopped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
class TextField;
}  // namespace rt

namespace settings {

class NameSelectionWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "settings.NameSelectionWin";
  static constexpr const char* READY = "SET_NAME_READY";
  static constexpr size_t MIN_NAME = 4;
  static constexpr size_t MAX_NAME = 12;
  static constexpr int SHOWN_SUGGESTIONS = 6;

  struct CountryItem {
    std::string id;
    std::string name;
    std::string desc;
    /// The ranking's experience points, or -1 without a ranking line (shown as "-").
    double xp = -1;
  };

  static inline std::shared_ptr<NameSelectionWin> mc;
  static inline int currentpage = 1;
  static inline std::vector<std::string> namesug;
  static inline bool issuggestionsloading = false;
  static inline bool activesuggestions = true;
  static inline std::vector<CountryItem> countryitems;
  static inline CountryItem countryselected{"--", "", "", -1};
  /// The ranking lines by their `N`.
  static inline std::map<std::string, rt::Value> countrieslines;

  /// Reads the ranking answer: its top-level `LINE` elements replace the lines held; text that
  /// is not XML changes nothing.
  static void ProcessRLDataCountries(const std::string& text);
  /// The countries of the table that pass the search, highest ranking first.
  static std::vector<CountryItem> CountryList(const std::string& search);
  /// Forgets what the wizard kept for the run.
  static void Reset();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  void Hide();

  void LoadSuggestions();
  void OnNameSug(const rt::Value& answer);
  void Submit();
  void OnQueryLoad(const rt::Value& answer, const std::string& name);

 private:
  void DoShow();
  void OnMyDataChange();
  void SetupNamePage();
  void SetupAvatarPage();
  void SetupCountryPage();
  void SetKingSpeech(const std::string& id, bool alarm = false);
  void SlideOut(std::function<void()> then);
  void GiveBack();
  void DrawSuggestion(rt::Clip& row, int index);
  void ClickSuggestion(rt::Clip& row, int index);
  void DrawCountry(rt::Clip& row, int index);
  void ClickCountry(rt::Clip& row, int index);
  void FilterCountries();
  void ShowChoice();
  void ChooseInternal(bool internal);
  void GetRanklistCountries();
  std::shared_ptr<rt::TextField> Field(const std::string& path) const;
  std::shared_ptr<rt::Container> Page() const;

  std::shared_ptr<syscode::WinProperties> params_;
  std::string triedname_;
  rt::ScopedConnection mydatachange_;
  bool listening_ = false;
  /// A name has been sent (or is sliding out to be sent) and its answer has not come.
  bool sending_ = false;
  syscode::Util::EventHandler namechange_;
  syscode::Util::EventHandler searchchange_;
};

}  // namespace settings
