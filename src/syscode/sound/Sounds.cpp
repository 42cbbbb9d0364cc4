/*
 * Keeps one shared state behind S(), in which SetSound fills the registry that loading and playing
 * look names up in. LoadSounds queues names and RunQueue sends one request; Loaded stores the
 * samples and enters RunQueue again, until the queue is empty and the completion callback runs.
 * Playing goes through Play to StartPlaying, which adds a playlist entry that OnEnded, Stop or
 * DropSilenced later removes. A sound must therefore be registered and loaded before it can be
 * heard.
 */
#include "syscode/sound/Sounds.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <limits>
#include <map>

#include "runtime/audio/AudioDevice.h"
#include "runtime/loop/Callback.h"
#include "runtime/net/Loader.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

// Matches the header's initial kind volumes, so Reset brings back the starting state.
constexpr double DEFAULT_KIND_VOLUME = 0.75;
// The highest 4-bit level and also the divisor, so level 15 becomes volume 1.
constexpr int LEVEL_STEPS = 15;
constexpr int MUSIC_SHIFT = 8;
constexpr int VOICE_SHIFT = 4;
constexpr int LEVEL_MASK = 0xF;
constexpr int CODE_SOUND_MISSING = 23;
constexpr int CODE_SOUND_ERROR = 24;
/// Where the sound files lie below the application's base address.
constexpr const char* ASSETS_FOLDER = "assets/";

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

/// The file's gain: the number in its comment tag, else 1.
double GainOf(const rt::Sound& sound) {
  const std::string& comment = sound.Comment();
  if (comment.empty()) return 1;
  // NaN as the fallback keeps a real 0, which is finite and silences the file, apart from text
  // that yields no number, which becomes 1.
  const double gain = Util::NumberVal(rt::Value(comment), std::numeric_limits<double>::quiet_NaN());
  return std::isfinite(gain) ? gain : 1;
}

}  // namespace

struct Sounds::State {
  std::map<std::string, Entry> registry;
  std::vector<std::string> order;  // registry order, for the loader
  std::deque<std::string> queue;
  std::function<void()> oncomplete;
  std::vector<Playing> playlist;
  // Ids are handed out from 1, which leaves 0 free to mean "does not play".
  int lastid = 0;
  rt::Owner life;  // loads and ends of an earlier run find nobody after Reset
};

Sounds::State& Sounds::S() {
  static State state;
  return state;
}

void Sounds::Reset() {
  // Channels are stopped first, because replacing the state drops the playlist through which they
  // are reached.
  for (Playing& p : S().playlist) {
    if (p.channel) p.channel->Stop();
  }
  S() = State();
  volume_master = 1;
  volume_effect = volume_voice = volume_music = DEFAULT_KIND_VOLUME;
}

// ---- Registry and loading ----

const Sounds::Entry& Sounds::SetSound(const std::string& name, const std::string& url, const std::string& tags) {
  const std::string key = Upper(name);
  // Replacing an entry also clears its samples and loaded flag, so the new file is fetched by the
  // next load of its tag.
  auto [it, fresh] = S().registry.insert_or_assign(key, Entry{key, nullptr, url, Upper(tags), false});
  // A replaced name keeps its old place, so the loader meets each name once.
  if (fresh) S().order.push_back(key);
  return it->second;
}

const Sounds::Entry* Sounds::Find(const std::string& name) {
  auto it = S().registry.find(Upper(name));
  return it == S().registry.end() ? nullptr : &it->second;
}

void Sounds::LoadSounds(const std::string& tag, std::function<void()> callback) {
  for (const std::string& name : S().order) {
    if (HasTag(S().registry[name], tag)) S().queue.push_back(name);
  }
  S().oncomplete = std::move(callback);
  RunQueue();
}

void Sounds::LetGoOf(const std::string& tag) {
  // The samples are gathered before anything is reset, because the second pass recognises names of
  // other tags by comparing these pointers.
  std::vector<std::shared_ptr<const rt::Sound>> gone;
  for (const auto& [name, entry] : S().registry) {
    if (entry.snd && HasTag(entry, tag)) gone.push_back(entry.snd);
  }
  for (auto& [name, entry] : S().registry) {
    if (!entry.snd || std::find(gone.begin(), gone.end(), entry.snd) == gone.end()) continue;
    entry.snd.reset();
    entry.loaded = false;
  }
}

bool Sounds::HasTag(const Entry& entry, const std::string& tag) {
  // Commas around both sides make only whole tags match: "KNIGHT" is not found in
  // ",VELMORA,KNIGHTGAME,". A space next to a comma in the tags would prevent a match.
  return ("," + entry.tags + ",").find("," + Upper(tag) + ",") != std::string::npos;
}

void Sounds::RunQueue() {
  State& s = S();
  while (!s.queue.empty()) {
    const std::string name = s.queue.front();
    s.queue.pop_front();
    auto it = s.registry.find(name);
    if (it == s.registry.end()) {
      Util::DebugConsole("Sounds.LoadSounds error: Invalid sound name: " + Quoted(name));
      continue;
    }
    if (it->second.loaded) continue;
    // Set before the request goes out, so a name queued again while its file is on the way is not
    // fetched twice.
    it->second.loaded = true;
    // A file that another name has brought in already (the knight duel's fanfares are the
    // match's) is heard through the same samples rather than decoded and held once more.
    if (std::shared_ptr<const rt::Sound> same = DecodedFile(it->second.url)) {
      it->second.snd = std::move(same);
      continue;
    }
    const SoundsHost& host = SoundsHost::Current();
    host.load(host.appbaseurl() + ASSETS_FOLDER + it->second.url,
              rt::Bind(s.life.Life(), [name](const rt::LoadResult& result) { Loaded(name, result); }));
    // Only one request goes out per call; Loaded continues with the rest of the queue.
    return;
  }
  if (s.oncomplete) {
    auto callback = s.oncomplete;  // it may start another load, which replaces it
    callback();
  }
}

std::shared_ptr<const rt::Sound> Sounds::DecodedFile(const std::string& url) {
  for (const auto& [name, entry] : S().registry) {
    if (entry.snd && entry.url == url) return entry.snd;
  }
  return nullptr;
}

void Sounds::Loaded(const std::string& name, const rt::LoadResult& result) {
  // Stays null when the fetch or the decoding fails. The queue still moves on, so one bad file
  // does not hold up the completion callback.
  std::shared_ptr<const rt::Sound> sound;
  if (result.ok) {
    try {
      if (rt::AudioDevice::HasCurrent())
        sound = rt::AudioDevice::Current().Load(result.data, result.address);
      else
        sound = rt::Sound::Decode(result.data, result.address, nullptr);
    } catch (const std::exception& error) {
      Util::DebugConsole(error.what());
    }
  } else {
    Util::DebugConsole(result.error);
  }
  auto it = S().registry.find(name);
  if (it != S().registry.end()) it->second.snd = std::move(sound);
  RunQueue();
}

// ---- Playing ----

int Sounds::PlayEffect(const std::string& name, double start, std::function<void()> onend) {
  return Play(Kind::Effect, "Sounds.PlayEffect(", name, start, 1, std::move(onend));
}

int Sounds::PlayVoice(const std::string& name, double start, std::function<void()> onend) {
  return Play(Kind::Voice, "Sounds.PlayVoice(", name, start, 1, std::move(onend));
}

int Sounds::PlayMusic(const std::string& name, double start, int64_t loops, std::function<void()> onend) {
  return Play(Kind::Music, "Sounds.PlayMusic(", name, start, loops, std::move(onend));
}

int Sounds::Play(Kind kind, const char* operation, const std::string& name, double start, int64_t plays,
                 std::function<void()> onend) {
  int id = 0;
  try {
    id = StartPlaying(kind, Upper(name), start, plays, onend);
  } catch (const std::exception& error) {
    // An exception becomes a trace line and the id 0, so callers see it as any other sound that
    // does not play.
    SoundsHost::Current().trace(CODE_SOUND_ERROR, operation + Quoted(name) + "): " + error.what());
    id = 0;
  }
  // StartPlaying moves the callback away only on success, so here it is still intact. It runs
  // before the caller receives the 0.
  if (id == 0 && onend) onend();
  return id;
}

/// Answers the play id, or 0 when the sound does not play; `onend` then stays with the caller.
int Sounds::StartPlaying(Kind kind, const std::string& name, double start, int64_t plays,
                         std::function<void()>& onend) {
  State& s = S();
  if (kind == Kind::Voice && IsPlaying(name)) return 0;
  auto it = s.registry.find(name);
  if (it == s.registry.end()) return 0;
  if (!it->second.snd) {
    SoundsHost::Current().trace(CODE_SOUND_MISSING,
                                "Sounds.InternalPlaySound(" + Quoted(name) + "):" + Quoted("sound - skip") + " ");
    return 0;
  }
  if (!rt::AudioDevice::HasCurrent()) return 0;
  const double gain = GainOf(*it->second.snd);
  // The id is fixed before the channel exists because the end callback captures it; lastid
  // advances only once a channel is obtained.
  const int id = s.lastid + 1;
  auto channel =
      rt::AudioDevice::Current().Play(it->second.snd, {.start_seconds = start,
                                                       .plays = std::max<int64_t>(plays, 1),
                                                       .volume = gain * KindVolume(kind) * volume_master,
                                                       .on_end = rt::Bind(s.life.Life(), [id] { OnEnded(id); })});
  if (!channel) return 0;
  s.lastid = id;
  s.playlist.push_back({name, kind, channel, id, gain, std::move(onend)});
  return id;
}

void Sounds::OnEnded(int id) {
  // The callback is moved out and called after the erase, since it may start or stop sounds and so
  // change the playlist being walked.
  std::function<void()> func;
  std::erase_if(S().playlist, [&](Playing& p) {
    if (p.id != id) return false;
    if (p.func) func = std::move(p.func);
    return true;
  });
  if (func) func();
}

double Sounds::KindVolume(Kind kind) {
  switch (kind) {
    case Kind::Effect: return volume_effect;
    case Kind::Voice: return volume_voice;
    case Kind::Music: return volume_music;
  }
  return 0;
}

// ---- Stopping ----

void Sounds::StopEffect(const std::string& name) {
  const Kind kind = Kind::Effect;
  Stop(name, &kind);
}

void Sounds::StopVoice(const std::string& name) {
  const Kind kind = Kind::Voice;
  Stop(name, &kind);
}

void Sounds::StopMusic(const std::string& name) {
  const Kind kind = Kind::Music;
  Stop(name, &kind);
}

void Sounds::StopAll(const std::string& name) { Stop(name, nullptr); }

void Sounds::Stop(const std::string& name, const Kind* kind) {
  const std::string key = Upper(name);
  if (!S().registry.count(key)) return;
  try {
    // Entries leave the playlist before their channels stop, so an end reported during Stop finds
    // no id to match. A null kind matches all kinds.
    std::vector<Playing> stopped;
    std::erase_if(S().playlist, [&](Playing& p) {
      if (p.name != key || (kind && p.type != *kind)) return false;
      stopped.push_back(std::move(p));
      return true;
    });
    for (Playing& p : stopped) p.channel->Stop();  // the end callbacks of stopped sounds never come
  } catch (const std::exception& error) {
    SoundsHost::Current().trace(CODE_SOUND_ERROR, "Sounds.Stop(" + Quoted(name) + "): " + error.what());
  }
}

bool Sounds::IsPlaying(const std::string& name) {
  DropSilenced();
  const std::string key = Upper(name);
  return std::any_of(S().playlist.begin(), S().playlist.end(), [&](const Playing& p) { return p.name == key; });
}

void Sounds::DropSilenced() {
  // Entries removed here lose their end callbacks uncalled.
  std::erase_if(S().playlist, [](const Playing& p) { return !p.channel || !p.channel->Playing(); });
}

const std::vector<Sounds::Playing>& Sounds::Playlist() {
  DropSilenced();
  return S().playlist;
}

// ---- Volumes ----

void Sounds::SetVolume(double effect, double voice, double music) {
  volume_effect = effect;
  volume_voice = voice;
  volume_music = music;
  for (Playing& p : S().playlist) {
    // Starts again from the stored file gain, so repeated changes do not multiply up. A new
    // volume_master reaches playing channels only through this call.
    if (p.channel) p.channel->SetVolume(p.volmul * KindVolume(p.type) * volume_master);
  }
}

void Sounds::SetVolumeFromSetting(const rt::Value& sndvol) {
  double number = std::numeric_limits<double>::quiet_NaN();
  if (!sndvol.IsAbsent() && !sndvol.IsNull()) number = Util::NumberVal(sndvol, number);
  // A setting of 0 is valid and silences all three kinds. As an example, 2234 splits into music 8,
  // voice 11 and effect 10, giving volumes of about 0.53, 0.73 and 0.67.
  const int value = std::isfinite(number) && number >= 0 ? ToInt<int>(std::floor(number)) : SNDVOL_ALL_ON;
  // Music takes every bit from 8 on; a level past the highest is heard at the highest.
  const int music = std::min(value >> MUSIC_SHIFT, LEVEL_STEPS);
  const int voice = (value >> VOICE_SHIFT) & LEVEL_MASK;
  const int effect = value & LEVEL_MASK;
  SetVolume(double(effect) / LEVEL_STEPS, double(voice) / LEVEL_STEPS, double(music) / LEVEL_STEPS);
}

void Sounds::StopEverything() {
  // Names are copied first because StopAll erases from the playlist. A name listed twice is
  // harmless: the second call finds nothing left to stop.
  std::vector<std::string> playing;
  for (const Playing& p : S().playlist) playing.push_back(p.name);
  for (const std::string& name : playing) StopAll(name);
}

// Switching off loses the levels: 0xF03 with mask 0x0FF becomes 0xF00, and the next switch gives
// 0xFFF, not 0xF03.
int Sounds::ToggledSetting(int sndvol, int mask) { return (sndvol & mask) != 0 ? sndvol & ~mask : sndvol | mask; }

}  // namespace syscode
