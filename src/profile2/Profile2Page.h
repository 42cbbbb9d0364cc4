// A page of the profile window: a clip of the window's layout with a class of its own. The
// window shows one page at a time; it calls the page's `Start` each time it shows it, turns the
// input fields of hidden pages off, and calls every page's `Destroy` when it closes. A page
// reaches the window as its parent.
#pragma once

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace profile2 {

class Profile2;

class Profile2Page : public rt::SymbolClip {
 public:
  /// Draws the page as the window shows it. `userdata` is the shown player's user record, held
  /// by the window for as long as it lives, for the pages that read it (the profile and the
  /// settings); null for the others.
  virtual void Start(rt::Value* userdata) { (void)userdata; }
  /// Draws the shown page again after a change in the background (a new player record, the
  /// friend lists reloaded); what the player is doing on it stays. By default the page starts
  /// anew.
  virtual void Redraw(rt::Value* userdata) { Start(userdata); }
  /// Ends what the page set up beyond its own children: listeners, handlers, countdowns.
  virtual void Destroy() {}

 protected:
  /// The profile window that holds the page; null while the page stands outside one.
  Profile2* Window() const;
};

}  // namespace profile2
