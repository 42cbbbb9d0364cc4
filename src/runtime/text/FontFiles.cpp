#include "runtime/text/FontFiles.h"

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <mutex>

namespace rt {

namespace {

using BlobFromFile = hb_blob_t* (*)(const char*);
using NewFace = FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*);

/// The library's own function that the one of the same name below stands in front of.
template <class Function>
Function Library(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Files {
  std::mutex mutex;
  std::map<std::string, hb_blob_t*, std::less<>> blobs;
};

Files& TheFiles() {
  // Never destroyed: a worker may still lay out a text while the program ends.
  static Files* files = new Files;
  return *files;
}

/// The one blob of the file, kept for the program's life; null when it cannot be read, which is
/// not remembered. With `map` false, only a blob already kept, so that what else opens a font
/// (the font configuration scanning files it has no record of) keeps nothing.
hb_blob_t* SharedBlob(const char* path, bool map) {
  static const BlobFromFile read = Library<BlobFromFile>("hb_blob_create_from_file");
  Files& files = TheFiles();
  std::lock_guard lock(files.mutex);
  if (auto it = files.blobs.find(path); it != files.blobs.end()) return it->second;
  if (!map) return nullptr;
  hb_blob_t* blob = read ? read(path) : nullptr;
  if (!blob || hb_blob_get_length(blob) == 0) {
    hb_blob_destroy(blob);
    return nullptr;
  }
  files.blobs.emplace(path, blob);
  return blob;
}

}  // namespace

std::span<const char> FontFiles::Bytes(const std::string& path, bool map) {
  hb_blob_t* blob = SharedBlob(path.c_str(), map);
  if (!blob) return {};
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return {data, length};
}

size_t FontFiles::Mapped() {
  Files& files = TheFiles();
  std::lock_guard lock(files.mutex);
  return files.blobs.size();
}

}  // namespace rt

// The program's own definitions of the two calls through which the text library and the
// rasteriser read a font file, found before the libraries' (the link exports them): the text
// library's reading maps a file once for good, the rasteriser's shares a file so mapped, and the
// libraries' own reading serves the rest.
extern "C" {

hb_blob_t* hb_blob_create_from_file(const char* file_name) {
  hb_blob_t* blob = file_name ? rt::SharedBlob(file_name, true) : nullptr;
  return blob ? hb_blob_reference(blob) : hb_blob_get_empty();
}

FT_Error FT_New_Face(FT_Library library, const char* filepathname, FT_Long face_index, FT_Face* aface) {
  // Only a file that the text library reads is shared: the rasteriser opens those fonts after it.
  const std::span<const char> bytes =
      filepathname ? rt::FontFiles::Bytes(filepathname, false) : std::span<const char>();
  if (bytes.empty()) {
    static const rt::NewFace open = rt::Library<rt::NewFace>("FT_New_Face");
    return open ? open(library, filepathname, face_index, aface) : FT_Err_Cannot_Open_Resource;
  }
  // The face reads the shared pages, which outlive it.
  return FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), face_index,
                            aface);
}

}  // extern "C"
