// The application's own folder, reached through addresses of the form "app:/path". An address
// can never lead out of the folder: "..", absolute paths and symbolic links that point outside
// are refused, and only regular files open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/codec/Bytes.h"

namespace rt {

class AppFolder {
 public:
  static constexpr std::string_view SCHEME = "app:/";

  /// A file of the folder, open for reading.
  class File {
   public:
    File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}
    File& operator=(File&&) = delete;
    ~File();
    uint64_t Size() const { return size_; }
    /// Reads up to `out.size()` bytes; the number read, 0 at the end, or -1 on an error.
    int64_t ReadSome(std::span<uint8_t> out);

   private:
    friend class AppFolder;
    File(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    uint64_t size_;
  };

  explicit AppFolder(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  static bool IsAppAddress(std::string_view address) { return address.starts_with(SCHEME); }
  /// The path inside the folder that an address names. Nothing, with the reason in `error`,
  /// for an address of another scheme, an empty or absolute path, or one that climbs with "..".
  static std::optional<std::string> PathOf(std::string_view address, std::string* error = nullptr);

  /// From now on the file that the address names opens as if it were missing: a run that plays
  /// a damaged installation.
  void Withhold(std::string_view address);

  /// Opens the file an address names. Errors name the address.
  std::optional<File> Open(std::string_view address, std::string* error = nullptr) const;
  /// The whole file, when it holds at most `max_size` bytes. Errors name the address.
  std::optional<Bytes> Read(std::string_view address, size_t max_size, std::string* error = nullptr) const;

 private:
  int OpenBeneath(const std::string& path) const;

  std::filesystem::path root_;
  std::set<std::string> withheld_;  // paths inside the folder
};

}  // namespace rt
