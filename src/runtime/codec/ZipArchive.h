// A zip archive read from memory or from a file: image packs and module files. Entries are
// stored or deflated; each is read whole, with a cap on its size, so that a damaged or hostile
// archive gives an error that names it and never takes unbounded memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codec/Bytes.h"

namespace rt {

class ZipArchive {
 public:
  struct Entry {
    std::string name;
    uint64_t size = 0;  ///< unpacked
    uint64_t packed_size = 0;
  };

  /// Opens an archive file. Nothing for a file that is missing or not a whole zip archive; the
  /// reason in `error` names the file.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, std::string* error = nullptr);
  /// Opens an archive held in memory; `name` stands for it in errors.
  static std::unique_ptr<ZipArchive> OpenMemory(Bytes data, std::string name, std::string* error = nullptr);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& Name() const { return name_; }
  /// The entries in the order of the archive's directory.
  const std::vector<Entry>& Entries() const { return entries_; }
  /// The unpacked bytes of the entry `name`. Nothing when it is missing, larger than
  /// `max_size`, packed by another method, enciphered or damaged; `error` names the archive
  /// and the entry.
  std::optional<Bytes> Read(std::string_view name, size_t max_size, std::string* error = nullptr) const;

  /// More entries than this make an archive that is refused as a whole.
  static constexpr size_t MAX_ENTRIES = 100000;

 private:
  struct Handle;
  ZipArchive(std::string name, std::unique_ptr<Handle> handle);
  static std::unique_ptr<ZipArchive> Open(std::string name, std::unique_ptr<Handle> handle, std::string* error);

  std::string name_;
  std::unique_ptr<Handle> handle_;
  std::vector<Entry> entries_;
};

}  // namespace rt
