// The school directory: a table of 1,300 schools built into the game, narrowed by the town and
// by the name that the player types, in French order of the names. A tap on a row shows that
// school as the player's; the choice goes nowhere else.
#pragma once

#include <string>
#include <vector>

#include "profile2/Profile2Page.h"
#include "syscode/util/Util.h"

namespace rt {
class Clip;
}

namespace profile2 {

struct School {
  int zip = 0;
  std::string regio;
  std::string name;
};

class SchoolsPage : public Profile2Page {
 public:
  static constexpr double ROW = 40;
  /// The table's lines: "zip<TAB>town<TAB>name".
  static const char* const TABLE;

  std::vector<School> schoolsListArray;
  /// The shown list: indexes into the table, in shown order.
  std::vector<size_t> filteredSchools;
  std::string actRegio;

  void Init() override;
  void Start(rt::Value* userdata) override;
  void Destroy() override;
  void FilterSchools();

  /// The lines of `table` that the town text and the name text pass, sorted by name: a line
  /// passes the town text when its town, in lower case, stands within it; the name text, when
  /// its name, in lower case, holds it. A step that passes nothing passes the whole table.
  static std::vector<size_t> Filter(const std::vector<School>& table, const std::string& regio,
                                    const std::string& name);
  static std::vector<School> WriteSchoolList(const char* text);

 private:
  void SetUp();
  void DrawSchoolsLine(rt::Clip& row, int index);
  void OnSchoolsListClick(int index);

  bool set_up_ = false;
  syscode::Util::EventHandler regio_changed_;
  syscode::Util::EventHandler name_changed_;
};

}  // namespace profile2
