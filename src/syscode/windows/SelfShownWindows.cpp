/*
 * Keeps a table of windows by symbol and shows them over the screens. Registrations fill the
 * table; showing a window looks its symbol up there, loads the module and leaves the stored
 * function to run once the load is done. Placing and covering both work on the direct children of
 * the mirror's root, so a window has to be placed there before it can cover anything.
 */
#include "syscode/windows/SelfShownWindows.h"

#include <algorithm>

#include "runtime/display/Container.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/Modules.h"
#include "syscode/windows/WinMgr.h"

namespace syscode {

// Built on first use, since registrations are statics of other files and may run before any static
// of this one.
std::vector<SelfShownWindows::Entry>& SelfShownWindows::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

SelfShownWindows::Registration::Registration(std::string symbol, std::string module, std::string path,
                                             std::function<void()> show) {
  // A symbol entered twice keeps only its latest entry, which moves to the end. The erasing reads
  // `symbol`, so it must come before the move below.
  std::erase_if(Entries(), [&](const Entry& entry) { return entry.symbol == symbol; });
  Entries().push_back({std::move(symbol), std::move(module), std::move(path), std::move(show)});
}

// The pointer leads into the vector: a later registration can leave it dangling, so use it at
// once.
const SelfShownWindows::Entry* SelfShownWindows::Find(const std::string& symbol) {
  const auto& entries = Entries();
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.symbol == symbol; });
  return it == entries.end() ? nullptr : &*it;
}

std::vector<std::string> SelfShownWindows::Names() {
  std::vector<std::string> names;
  for (const Entry& entry : Entries()) names.push_back(entry.symbol);
  return names;
}

// True means only that the load was requested, not that the window is showing.
bool SelfShownWindows::Show(const std::string& symbol, std::string* error) {
  const Entry* entry = Find(symbol);
  if (!entry) {
    if (error) *error = "no window that shows itself is called " + symbol;
    return false;
  }
  if (!Modules::moduledata.contains(entry->module)) Modules::SetModuleData(entry->module, entry->path);
  Modules::LoadModule(entry->module, entry->show);
  return true;
}

void SelfShownWindows::CoverScreens(const rt::DisplayObject& window) {
  rt::Container* root = Imitation::rootmc.get();
  if (!root || window.Parent() != root) return;
  // The mirror takes the whole tree in first: collecting it later would make the screens' nodes
  // afresh, with their fields on.
  Imitation::CollectChildrenAll();
  const auto children = root->Children();
  for (const auto& child : children) {
    // Children run from back to front, so the loop ends at the window: with screens, window and
    // dialogs, only the screens lose their input.
    if (child.get() == &window) break;
    Imitation::EnableInput(*child, false);
  }
}

void SelfShownWindows::PlaceUnderWindows(const std::shared_ptr<rt::DisplayObject>& window) {
  rt::Container* root = Imitation::rootmc.get();
  if (!root || !window) return;
  // The base screens' layer; the window manager's windows lie in the layers above it.
  const rt::Container* screens = WinMgr::basemc ? WinMgr::basemc->Parent() : nullptr;
  if (!screens || screens->Parent() != root) {
    root->AddChild(window);
    return;
  }
  if (window->Parent() == root) root->RemoveChild(window.get());
  // The index is taken after the removal, which may shift it: from window, screens, dialogs the
  // screens drop from 1 to 0, and the window goes in at 1, still below the dialogs.
  root->AddChildAt(window, root->ChildIndex(screens) + 1);
}

void SelfShownWindows::Uncover() { Imitation::DispatchStageEvent(WinMgr::WINDOWCHANGE); }

}  // namespace syscode
