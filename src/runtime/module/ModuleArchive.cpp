/*
 * Reads a zip archive held in memory or in a file into a map from entry name to contents, and
 * writes such a map back out as a zip. Reading from a path loads the whole file and hands its
 * bytes to the in-memory reader, which checks each entry's name and stated size before unpacking
 * it. Damage is reported as a ModuleError that starts with the source, and no partial map is
 * returned.
 */
#include "runtime/module/ModuleArchive.h"

#include <fmt/format.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "runtime/module/ModuleError.h"

namespace rt {

namespace {

// 1 January 2020, so that packing twice gives the same file.
constexpr time_t FIXED_TIME = 1577836800;

[[noreturn]] void Fail(const std::string& source, std::string_view why) {
  throw ModuleError(fmt::format("{}: damaged module file: {}", source, why));
}

// Accepts "a.svg" but refuses "art/a.svg", "art/", ".." and an empty name, so an entry can't name
// a folder or a path.
bool PlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.front() != '.';
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string ReadEntry(zip_t* archive, zip_uint64_t index, size_t size, const std::string& source, const char* name) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) Fail(source, fmt::format("{}: {}", name, zip_strerror(archive)));
  std::string data(size, '\0');
  size_t got = 0;
  while (got < size) {
    const zip_int64_t n = zip_fread(file.get(), data.data() + got, size - got);
    if (n < 0) Fail(source, fmt::format("{}: {}", name, zip_file_strerror(file.get())));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // One byte is asked for past the stated size: 0 means the entry ends there. This read also lets
  // libzip reach the end, where it compares the checksum; a mismatch gives -1 and fails here too.
  char extra = 0;
  if (got != size || zip_fread(file.get(), &extra, 1) != 0) Fail(source, fmt::format("{}: wrong length", name));
  return data;
}

}  // namespace

std::map<std::string, std::string> ModuleArchive::Read(std::span<const uint8_t> bytes, const std::string& source) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!src) Fail(source, zip_error_strerror(&error));
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(src);
    // Copied first, since the text belongs to `error`, which the next line clears.
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(source, why);
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<size_t>(count) > MAX_ENTRIES) Fail(source, "too many entries");
  std::map<std::string, std::string> entries;
  size_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive.get(), i, 0, &st) != 0) Fail(source, zip_strerror(archive.get()));
    const std::string name = st.name ? st.name : "";
    if (!PlainName(name)) Fail(source, fmt::format("entry '{}' is not a plain file name", name));
    if (st.size > MAX_ENTRY_BYTES) Fail(source, fmt::format("{} is too large", name));
    total += st.size;
    // Judged on stated sizes, before ReadEntry allocates; ReadEntry then holds the data to that
    // size.
    if (total > MAX_TOTAL_BYTES) Fail(source, "too large");
    if (entries.count(name)) Fail(source, fmt::format("{} is there twice", name));
    entries[name] = ReadEntry(archive.get(), i, st.size, source, name.c_str());
  }
  return entries;
}

std::map<std::string, std::string> ModuleArchive::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ModuleError(fmt::format("{}: cannot open the module file", path));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which must be caught before the cast turns it into a huge size.
  if (size < 0 || static_cast<size_t>(size) > MAX_TOTAL_BYTES) Fail(path, "too large");
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) throw ModuleError(fmt::format("{}: cannot read the module file", path));
  return Read(bytes, path);
}

void ModuleArchive::Write(const std::string& path, const std::map<std::string, std::string>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw ModuleError(fmt::format("{}: cannot write the module file", path));
  for (const auto& [name, data] : entries) {
    // The archive only points at `data`, without copying it; the bytes are read in zip_close, so
    // `entries` must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = src ? zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    // Also reached when no source could be made; a source that was not added is still ours to
    // free.
    if (index < 0) {
      if (src) zip_source_free(src);
      const std::string why = zip_strerror(archive);
      zip_discard(archive);
      throw ModuleError(fmt::format("{}: {}: {}", path, name, why));
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), FIXED_TIME, 0);
  }
  // A failed close leaves the archive open, so it is discarded, after its error text has been
  // copied.
  if (zip_close(archive) != 0) {
    const std::string why = zip_strerror(archive);
    zip_discard(archive);
    throw ModuleError(fmt::format("{}: {}", path, why));
  }
}

}  // namespace rt
