// The native input fields of the mirror nodes: a real input field on the stage over each input
// text field that the mirror reaches, kept in step with it.
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/imitation/RtlUtil.h"

namespace syscode {

namespace {

/// The grid on which an overlay's place is kept, in pixels.
constexpr double PLACE_GRID = 0.05;

// Cuts toward zero: 10.07 becomes 10.05 and -10.07 becomes -10.05. Moves that stay within one step
// give the same number, so `UpdateInput` finds an equal matrix and leaves the overlay alone.
double OnGrid(double v) { return std::trunc(v / PLACE_GRID) * PLACE_GRID; }

bool SameMatrix(const rt::Matrix& a, const rt::Matrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

/// The box of a field in its own units, whatever its scale.
double BoxSide(double side, double scale) { return std::abs(scale) > 0 ? side / std::abs(scale) : side; }

}  // namespace

// Multiplies the object's matrix by each ancestor's in turn, the root's own included. If the root
// is null or not among the ancestors, the walk runs to the topmost parent instead. Only the
// translation is put on the grid; scale and rotation stay exact.
rt::Matrix Imitator::BuildMatrix(const rt::DisplayObject& object) {
  const rt::DisplayObject* root = Imitation::rootmc.get();
  rt::Matrix m = object.GetMatrix();
  const rt::DisplayObject* up = object.Parent();
  for (; up && up != root; up = up->Parent()) m = m.Then(up->GetMatrix());
  if (up && up == root) m = m.Then(root->GetMatrix());
  m.tx = OnGrid(m.tx);
  m.ty = OnGrid(m.ty);
  return m;
}

void Imitator::DropInput() {
  if (!input) return;
  if (rt::Container* up = input->Parent()) up->RemoveChild(input.get());
  input.reset();
}

// Most of these settings are copied only here. `UpdateInput` later follows the text, matrix,
// alpha, visibility, restriction and length limit, so a change to, say, the word wrap reaches the
// overlay only when it is dropped and created again.
void Imitator::CreateInput(rt::TextField& field) {
  input = rt::Make<rt::TextField>();
  input->SetType(rt::TextType::Input);
  input->SetDefaultFormat(field.DefaultFormat());
  input->SetMultiline(field.Multiline());
  input->SetWordWrap(field.WordWrap());
  input->SetBackground(field.Background(), field.BackgroundColor());
  input->SetBorder(field.Border(), field.BorderColor());
  input->SetDisplayAsPassword(field.DisplayAsPassword());
  input->SetFilters(field.Filters());
  input->SetRestrict(field.Restrict());
  input->SetMaxChars(field.MaxChars());
  // A field 200 wide at scale 2 gets a box of 100, since the matrix set in `UpdateInput` brings
  // the scale back.
  input->SetWidth(BoxSide(field.Width(), field.ScaleX()));
  input->SetHeight(BoxSide(field.Height(), field.ScaleY()));
  input->SetPosition(field.X(), field.Y());
  input->SetName(field.Name());
  if (Imitation::stage) Imitation::stage->AddChild(input);
  if (rtl) {
    rtl_util.reset();
    rtl_util = std::make_unique<RtlUtil>();
    rtl_util->RTLEditSetup(*input);
    rtl_util->SetRTLEditText(field.Text());
  } else {
    input->SetText(field.Text());
  }
  // The last text both sides agreed on, by which `SyncInputText` tells which of them changed.
  text = field.Text();
}

// With `text` and the field both "ab" and the overlay "abc", the field takes "abc". If the field
// has meanwhile become "x", it wins and the overlay's "abc" is replaced.
void Imitator::SyncInputText(rt::TextField& field) {
  std::string shown;
  if (rtl && rtl_util && rtl_util->SetUp()) {
    shown = rtl_util->RealText();
  } else {
    shown = input->Text();
  }
  if (shown == field.Text()) return;
  if (field.Text() == text) {  // the player typed
    text = shown;
    field.SetText(shown);
    rt::Event change(rt::events::CHANGE, true);
    // A listener that rewrites the field here leaves it different from `text`, so the next sync
    // carries the rewrite to the overlay.
    field.Dispatch(change);
    return;
  }
  text = field.Text();  // the screen changed the field
  if (rtl && rtl_util && rtl_util->SetUp()) {
    rtl_util->SetRTLEditText(text);
  } else {
    input->SetText(text);
  }
}

void Imitator::UpdateInput(rt::TextField& field) {
  Touched();
  if (!inputenabled) {
    DropInput();
    return;
  }
  if (!input) CreateInput(field);
  SyncInputText(field);
  const rt::Matrix m = BuildMatrix(field);
  if (!SameMatrix(input->GetMatrix(), m)) input->SetMatrix(m);
  if (input->Alpha() != field.Alpha()) input->SetAlpha(field.Alpha());
  if (input->Visible() != field.Visible()) input->SetVisible(field.Visible());
  if (input->Restrict() != field.Restrict()) input->SetRestrict(field.Restrict());
  if (input->MaxChars() != field.MaxChars()) input->SetMaxChars(field.MaxChars());
}

}  // namespace syscode
