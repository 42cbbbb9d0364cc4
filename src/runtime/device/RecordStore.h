// A small encrypted store of byte records under text keys, kept in one file of the user's data
// folder: the login records and the like. The file is sealed with AES-256-GCM, so a changed,
// damaged or foreign file is noticed; such a file reads as an empty store and is replaced by
// the next save. The file is written on a thread of the store's own, so that a save holds no
// frame for the disk's sync.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/device/StoreKey.h"
#include "runtime/device/UserFolders.h"

namespace rt {

class RecordStore {
 public:
  static constexpr size_t MAX_FILE_BYTES = 1 << 20;
  static constexpr size_t MAX_KEY_BYTES = 256;

  /// A store in `file`, sealed with `key`. Nothing is read before the first use.
  RecordStore(std::filesystem::path file, const StoreKeyBytes& key);
  /// Waits for the file to hold every record saved.
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  /// The user's store of this game: its file in the data folder, its key from the keyring or
  /// from a private file beside the store. Null when no key can be had.
  static std::unique_ptr<RecordStore> ForUser(
      const std::filesystem::path& data_folder = UserFolders::ForApplication().data,
      StoreKey::Keeper keeper = StoreKey::Keeper::KEYRING_OR_FILE);

  /// The record under `key`; null when there is none or the key is empty.
  std::optional<std::vector<uint8_t>> Load(std::string_view key);
  /// Keeps `record` under `key` and has the file written at once on the store's thread, the
  /// whole store sealed as it stands after this save, so that the writes land in the order of
  /// the saves. False for an empty or overlong key, a store that would outgrow MAX_FILE_BYTES,
  /// or one that cannot be sealed (the store is then unchanged), or when the last write failed:
  /// that failure is reported on the standard error, and this save writes the whole store again.
  bool Save(std::string_view key, std::span<const uint8_t> record);
  /// Removes the record under `key`; true when it is gone afterwards, as `Save` says.
  bool Remove(std::string_view key);
  /// Waits until the file holds every record saved; false when the last write failed.
  bool Flush();

  const std::filesystem::path& File() const { return file_; }

 private:
  using Records = std::map<std::string, std::vector<uint8_t>, std::less<>>;
  Records& Opened();
  bool Commit(Records records);
  std::optional<Records> Unseal(std::span<const uint8_t> sealed) const;
  std::optional<std::vector<uint8_t>> Seal(const Records& records) const;

  std::filesystem::path file_;
  StoreKeyBytes key_;
  void WriteSealed();

  std::optional<Records> records_;
  /// The sealed store that the thread is to write next; a later save replaces it unwritten.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::vector<uint8_t>> pending_;
  bool writing_ = false;
  bool failed_ = false;
  bool closing_ = false;
  std::thread writer_;
};

}  // namespace rt
