// The sound manager: a registry of named sounds with their files and tags, a loader that
// fetches the sounds of one tag one file after another, and a player of effects, voices and
// music, each kind with its own volume under one master volume, with a list of what plays.
//
// Names are matched without regard to case. Every failure to play calls the caller's end
// callback at once and answers 0, so that whatever waits for a sound's end never stalls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"
#include "runtime/value/Value.h"

namespace rt {
struct LoadResult;
}

namespace syscode {

class Sounds {
 public:
  Sounds() = delete;

  enum class Kind { Effect, Voice, Music };

  struct Entry {
    std::string name;  ///< upper case
    std::shared_ptr<const rt::Sound> snd;
    std::string url;      ///< path below the assets folder
    std::string tags;     ///< upper-cased, comma-separated
    bool loaded = false;  ///< true once its load has been started
  };

  /// One playing instance.
  struct Playing {
    std::string name;
    Kind type;
    std::shared_ptr<rt::SoundChannel> channel;
    int id;
    double volmul;               ///< the file's gain
    std::function<void()> func;  ///< the end callback
  };

  static constexpr int DEFAULT_LOOPS = 999999;
  static constexpr int SNDVOL_ALL_ON = 4095;
  /// The settings page's switches: effects and voices together, and music.
  static constexpr int EFFECTS_SWITCH_MASK = 0x0FF;
  static constexpr int MUSIC_SWITCH_MASK = 0xF00;

  static inline double volume_master = 1;
  static inline double volume_effect = 0.75;
  static inline double volume_voice = 0.75;
  static inline double volume_music = 0.75;

  /// Registers the game's sounds, and the voices of the site's voice set where it has one.
  static void Init();
  /// Registers a sound under its upper-cased name, replacing an earlier one of that name.
  static const Entry& SetSound(const std::string& name, const std::string& url, const std::string& tags);
  /// Loads every sound of the tag that is not loaded yet, one file after another, then calls
  /// `callback`.
  static void LoadSounds(const std::string& tag, std::function<void()> callback = {});
  /// Lets go of the samples of the tag's sounds, for a screen that has gone and loads them
  /// again when it comes back; a name of another tag that shares a file with them loses it too
  /// and loads it again with its own tag. A sound still playing plays to its end.
  static void LetGoOf(const std::string& tag);

  /// Each answers the play id, or 0 when the sound does not play.
  static int PlayEffect(const std::string& name, double start = 0, std::function<void()> onend = {});
  /// A voice already playing is not played again.
  static int PlayVoice(const std::string& name, double start = 0, std::function<void()> onend = {});
  static int PlayMusic(const std::string& name, double start = 0, int64_t loops = DEFAULT_LOOPS,
                       std::function<void()> onend = {});
  /// Stopped sounds get no end callback.
  static void StopEffect(const std::string& name);
  static void StopVoice(const std::string& name);
  static void StopMusic(const std::string& name);
  /// Stops every playing instance of the name, of any kind.
  static void StopAll(const std::string& name);
  /// Stops every sound that plays.
  static void StopEverything();
  static bool IsPlaying(const std::string& name);
  /// The volumes of the three kinds, 0 to 1; playing channels follow at once.
  static void SetVolume(double effect, double voice, double music);
  /// Applies the player's setting `SNDVOL`: effect level in bits 0 to 3, voice in 4 to 7, music
  /// from 8 on, each 0 to 15 (music above 15 plays at 15). A missing, non-numeric or negative
  /// value means all on.
  static void SetVolumeFromSetting(const rt::Value& sndvol);
  /// The setting after a switch of the settings page: clears the mask's bits when any is set,
  /// else sets them all.
  static int ToggledSetting(int sndvol, int mask);

  static const Entry* Find(const std::string& name);
  static const std::vector<Playing>& Playlist();
  /// Forgets everything: registry, queue, playlist and volumes. For a new run of the core.
  static void Reset();

 private:
  struct State;
  static State& S();
  static int Play(Kind kind, const char* operation, const std::string& name, double start, int64_t plays,
                  std::function<void()> onend);
  static int StartPlaying(Kind kind, const std::string& name, double start, int64_t plays,
                          std::function<void()>& onend);
  static void Stop(const std::string& name, const Kind* kind);
  static void RunQueue();
  static bool HasTag(const Entry& entry, const std::string& tag);
  /// The sound of another entry of the same file, already read; null for none.
  static std::shared_ptr<const rt::Sound> DecodedFile(const std::string& url);
  static void Loaded(const std::string& name, const rt::LoadResult& result);
  static void OnEnded(int id);
  /// Forgets instances that were stopped from outside, by a device-wide stop.
  static void DropSilenced();
  static double KindVolume(Kind kind);
};

}  // namespace syscode
