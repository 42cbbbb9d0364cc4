#include "runtime/codec/ZipArchive.h"

#include <zip.h>

#include <filesystem>

namespace rt {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

template <class T>
T Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return T();
}

}  // namespace

struct ZipArchive::Handle {
  Bytes data;  // the archive's bytes when it is read from memory; libzip reads them in place
  zip_t* zip = nullptr;
  ~Handle() {
    if (zip) zip_discard(zip);
  }
};

ZipArchive::ZipArchive(std::string name, std::unique_ptr<Handle> handle)
    : name_(std::move(name)), handle_(std::move(handle)) {}

ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string* error) {
  std::error_code failure;
  if (std::filesystem::is_regular_file(path, failure) && std::filesystem::file_size(path, failure) == 0) {
    return Fail<std::unique_ptr<ZipArchive>>(error, path + ": the file is empty");
  }
  auto handle = std::make_unique<Handle>();
  int code = 0;
  handle->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!handle->zip) return Fail<std::unique_ptr<ZipArchive>>(error, path + ": " + ZipErrorText(code));
  return Open(path, std::move(handle), error);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(Bytes data, std::string name, std::string* error) {
  // An empty buffer would read as a new, empty archive.
  if (data.empty()) return Fail<std::unique_ptr<ZipArchive>>(error, name + ": the archive is empty");
  auto handle = std::make_unique<Handle>();
  handle->data = std::move(data);
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* source = zip_source_buffer_create(handle->data.data(), handle->data.size(), 0, &e);
  if (source) {
    handle->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    if (!handle->zip) zip_source_free(source);
  }
  std::string reason = zip_error_strerror(&e);
  zip_error_fini(&e);
  if (!handle->zip) return Fail<std::unique_ptr<ZipArchive>>(error, name + ": " + reason);
  return Open(std::move(name), std::move(handle), error);
}

std::unique_ptr<ZipArchive> ZipArchive::Open(std::string name, std::unique_ptr<Handle> handle, std::string* error) {
  const zip_int64_t count = zip_get_num_entries(handle->zip, 0);
  if (count < 0 || static_cast<uint64_t>(count) > MAX_ENTRIES) {
    return Fail<std::unique_ptr<ZipArchive>>(error, name + ": too many entries");
  }
  std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(name), std::move(handle)));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive->handle_->zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME)) {
      return Fail<std::unique_ptr<ZipArchive>>(error, archive->name_ + ": a directory entry is damaged");
    }
    archive->entries_.push_back({stat.name, stat.size, stat.comp_size});
  }
  return archive;
}

std::optional<Bytes> ZipArchive::Read(std::string_view name, size_t max_size, std::string* error) const {
  const std::string where = name_ + ": entry " + std::string(name);
  const zip_int64_t index = zip_name_locate(handle_->zip, std::string(name).c_str(), 0);
  if (index < 0) return Fail<std::optional<Bytes>>(error, where + " is missing");
  zip_stat_t stat;
  if (zip_stat_index(handle_->zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    return Fail<std::optional<Bytes>>(error, where + " is damaged");
  }
  if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
    return Fail<std::optional<Bytes>>(error, where + " is packed by an unknown method");
  }
  if (stat.encryption_method != ZIP_EM_NONE) return Fail<std::optional<Bytes>>(error, where + " is enciphered");
  if (stat.size > max_size) {
    return Fail<std::optional<Bytes>>(error, where + " is larger than " + std::to_string(max_size) + " bytes");
  }
  zip_file_t* file = zip_fopen_index(handle_->zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) return Fail<std::optional<Bytes>>(error, where + " cannot be opened");
  // The directory's size is not trusted: one byte more than it says is asked for, so that an
  // entry that unpacks to more is caught. The CRC is checked by the library at the end.
  Bytes out(static_cast<size_t>(stat.size) + 1);
  zip_int64_t total = 0;
  while (static_cast<size_t>(total) < out.size()) {
    const zip_int64_t got = zip_fread(file, out.data() + total, out.size() - static_cast<size_t>(total));
    if (got < 0) {
      zip_fclose(file);
      return Fail<std::optional<Bytes>>(error, where + " is damaged");
    }
    if (got == 0) break;
    total += got;
  }
  zip_fclose(file);
  if (static_cast<uint64_t>(total) != stat.size) {
    return Fail<std::optional<Bytes>>(error, where + " does not have the size its directory gives");
  }
  out.resize(static_cast<size_t>(total));
  return out;
}

}  // namespace rt
