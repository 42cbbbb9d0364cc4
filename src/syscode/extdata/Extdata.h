// The run's cache of other players' display names and pictures, and the country table. Screens
// ask for users by id; unknown users are fetched in batches, first from the game server and,
// for those it does not know, from the web back end. The country table loads once at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"

namespace syscode {

/// One other player, kept for the whole run.
struct ExtUser {
  std::string id;
  /// "-" for a user that neither the game server nor the web back end knows.
  std::string name;
  /// An address containing "//" for an outside picture, else the game's own avatar definition.
  std::string avatar;
  /// The picture for large views.
  std::string bigavatar;
  /// One of the load states of `Extdata`.
  int loaded = 0;
};

/// One country of the table.
struct ExtCountry {
  std::string id;
  std::string name;
  std::string description;
  /// The address of the flag picture.
  std::string flag;
  int loaded = 4;
};

class Extdata {
 public:
  Extdata() = delete;

  /// Load states of a user record.
  static constexpr int LOADED_NEW = 0;
  static constexpr int LOADED_ASKED_SERVER = 1;
  static constexpr int LOADED_WAIT_WEB = 2;
  static constexpr int LOADED_ASKED_WEB = 3;
  static constexpr int LOADED_KNOWN = 4;

  /// The name of a user that neither source knows.
  static constexpr std::string_view UNKNOWN_NAME = "-";
  /// The id of the record that stands for an unknown country.
  static constexpr std::string_view UNKNOWN_COUNTRY = "--";
  /// The social network's host of profile pictures, and the sizes asked of it.
  static constexpr std::string_view PROFILE_PICTURE_HOST = "graph.social.velmora.example";
  static constexpr std::string_view SMALL_PICTURE_SIZE = "?width=35&height=35";
  static constexpr std::string_view BIG_PICTURE_SIZE = "?width=70&height=70";
  static constexpr const char* SERVER_COMMAND = "GETEXTDATA";
  static constexpr const char* WEB_QUERY = "client_extdata.php";
  static constexpr const char* COUNTRY_QUERY = "client_countries.php";
  /// How long the country table waits before asking again after a transport or security error.
  static constexpr int64_t COUNTRY_RETRY_MS = 3000;

  using Callback = std::function<void()>;

  /// The record when the user is known, else null; an id without a record gets a new one that
  /// joins the queue. The record stays owned by the cache for the whole run.
  /// A number id keeps all its 64 bits.
  static const ExtUser* GetUserData(const rt::Value& id);
  /// Stores a user as known and gives the record back; a caller may set its `loaded` back to
  /// LOADED_WAIT_WEB while it waits in the queue, so that the web back end is asked for it.
  static ExtUser& SetUserData(const std::string& id, const rt::Value& name, const rt::Value& avatar);
  /// Sends the waiting batches; `callback` comes once the queue is empty.
  static void GetSheduledData(Callback callback = {});

  /// The connection stopped, dropping the command that asked the game server: the users it
  /// asked for wait again, to go out with the next batch.
  static void OnConnectionStopped();

  /// Loads the country table once; `callback` comes when it is there.
  static void LoadCountries(Callback callback = {});
  /// The country, or a fresh record with the id "--" and empty texts.
  static ExtCountry GetCountryData(const std::string& id);
  static std::string CountryName(const std::string& id);
  static std::string CountryDescription(const std::string& id);
  static void SetCountryData(const std::string& id, const std::string& name, const std::string& description,
                             const std::string& flag);
  /// The table in the order the back end listed it.
  static const std::vector<ExtCountry>& countries();
  static bool countriesloaded();
  /// The flag address of a country on the configured site and build.
  static std::string FlagAddress(const std::string& id);

  /// Forgets every user, country and held callback (a new run).
  static void Reset();

 private:
  static void SendServerBatch(const std::vector<std::string>& ids);
  static void SendWebBatch(const std::vector<std::string>& ids);
  static void OnServerAnswer(int result, const std::string& answer);
  static void OnWebAnswer(rt::Value& args);
  static void RunHeldCallbacks();
  static void ResetUsers();
  static void PruneQueue();
  static void RequestCountries();
  static void OnCountries(rt::Value& args);
};

}  // namespace syscode
