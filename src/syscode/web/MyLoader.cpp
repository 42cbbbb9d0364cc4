/*
 * Loads texts, sounds, pictures and module files, posts texts, and hands each outcome to the
 * caller's callback together with the caller's own arguments. Downloads go through Fetch and the
 * installed loader, while PostData uses the HTTP client; if the one needed is missing, the
 * callback comes before the call returns. Failures are written as debug lines by Diagnose and
 * reach the callback as a null result. Text results are put in front of the argument list, whereas
 * sounds, pictures and clips are passed as a separate parameter beside it.
 */
#include "syscode/web/MyLoader.h"

#include <exception>
#include <span>
#include <stdexcept>

#include "runtime/audio/Sound.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/display/PictureCodec.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "syscode/config/Config.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/web/WebHost.h"

namespace syscode {
namespace {

constexpr const char* NO_LOADER = "no loader is installed";

/// One loader's debug line: the code, the loader and the stage, the address, then the detail.
void Diagnose(int code, const char* loader, const char* stage, const std::string& url, const std::string& detail,
              int status = 0) {
  std::string line =
      "MyLoader trace: " + std::to_string(code) + ": MyLoader." + loader + "." + stage + "(\"" + url + "\"";
  // Status 0 stands for "none" and is left out: a line has ("a.txt",404) with a status and
  // ("a.txt") without.
  if (status != 0) line += "," + std::to_string(status);
  MyTrace::DebugOutput(line + ")" + detail);
}

std::string EventText(const std::string& text) { return ": " + text; }
// Names the step that failed before the error, as in :"callback" followed by the message.
std::string StepText(const char* step, const std::string& error) { return std::string(":\"") + step + "\" " + error; }

// With status, a failed load still gives a record, whose `data` is null and whose `status` tells
// what came back.
rt::Value TextResult(const rt::Value& text, int status, bool withStatus) {
  if (!withStatus) return text;
  return rt::Value::MakeRecord({{"data", text}, {"status", status}});
}

/// Runs a text loader's callback, writing what it raises as a debug line.
void CallText(const MyLoader::TextCallback& callback, rt::Value& args, const char* loader, const std::string& url) {
  // Keeps an exception of the caller's callback from travelling up into the loader or HTTP client
  // that delivered the result. Only types derived from std::exception are caught.
  try {
    callback(args);
  } catch (const std::exception& error) {
    Diagnose(MyLoader::CODE_TEXT, loader, "onComplete", url, StepText("callback", error.what()));
  }
}

/// Fetches the bytes of an address through the installed loader; `done` comes once.
void Fetch(const std::string& url, int code, const char* loader, std::function<void(const rt::LoadResult&)> done,
           rt::Loader::Progress progress = {}) {
  // Looked up on each call, so a loader installed later serves the loads that follow.
  rt::Loader* files = WebHost::Current().loader;
  if (!files) {
    Diagnose(code, loader, "load", url, std::string(" ") + NO_LOADER);
    // A made-up failed result lets the callers' usual error path run, so they need no separate
    // case for a missing loader. It adds a second debug line to the one above.
    done(rt::LoadResult{url, false, {}, 0, NO_LOADER});
    return;
  }
  rt::Transfer transfer = files->Load(url, std::move(done), std::move(progress));
  // None of the loaders hands the transfer to its caller, so the handle is given up here and the
  // load runs on by itself.
  transfer.Release();
}

}  // namespace

// Changes the arguments in place: absent or null becomes an empty list, a single value 5 becomes a
// list holding 5, and a list stays as it is. A caller whose one argument is itself a list must
// therefore wrap it, or its items count as separate arguments.
rt::Value& MyLoader::AsList(rt::Value& args) {
  if (args.IsAbsent() || args.IsNull()) {
    args = rt::Value::MakeList();
  } else if (!args.IsList()) {
    args = rt::Value::MakeList({args});
  }
  return args;
}

// Arguments a, b with result r become r, a, b; absent arguments become a list of r alone.
rt::Value& MyLoader::PutFirst(rt::Value& args, rt::Value result) { return AsList(args).PushFront(std::move(result)); }

void MyLoader::LoadText(const std::string& url, TextCallback callback, rt::Value args, bool withStatus) {
  if (!callback) return;
  Fetch(url, CODE_TEXT, "LoadText",
        [url, callback = std::move(callback), args = std::move(args), withStatus](const rt::LoadResult& r) mutable {
          if (!r.ok) Diagnose(CODE_TEXT, "LoadText", "onIOError", url, EventText(r.error), r.status);
          // An empty file gives an empty text and a failed load gives null, so the callback can
          // tell them apart.
          const rt::Value text = r.ok ? rt::Value(rt::AsText(r.data)) : rt::Value(nullptr);
          PutFirst(args, TextResult(text, r.status, withStatus));
          CallText(callback, args, "LoadText", url);
        });
}

void MyLoader::PostData(const std::string& text, const std::string& url, const TextCallback& callback, rt::Value args,
                        bool withStatus) {
  if (!callback) return;
  // Built before the client is looked up, because both the missing-client case and the real answer
  // end in it. It holds copies, as the answer may come long after PostData has returned, and is
  // mutable because it changes its copy of the arguments.
  auto finish = [url, callback, args, withStatus](const rt::HttpResponse& r) mutable {
    // An answer outside 200 to 299 counts as a failure: its body is dropped and the callback gets
    // null.
    const bool ok = r.Answered() && r.status >= 200 && r.status < 300;
    if (!ok) {
      const char* stage = r.error == rt::HttpError::Security ? "onSecurityError" : "onIOError";
      // A refused status may come without an error text, so a fixed one stands in and the status
      // is printed beside the address.
      Diagnose(CODE_TEXT, "PostData", stage, url, EventText(r.error_text.empty() ? "HTTP status" : r.error_text),
               r.status);
    }
    PutFirst(args, TextResult(ok ? rt::Value(r.Text()) : rt::Value(nullptr), r.status, withStatus));
    CallText(callback, args, "PostData", url);
  };
  rt::HttpClient* http = WebHost::Current().http;
  if (!http) {
    Diagnose(CODE_TEXT, "PostData", "load", url, std::string(" ") + NO_LOADER);
    finish(rt::HttpResponse{rt::HttpError::Start, NO_LOADER});
    return;
  }
  rt::Transfer transfer = http->Send(rt::HttpRequest::PostText(url, text), std::move(finish));
  transfer.Release();
}

void MyLoader::LoadSound(const std::string& url, SoundCallback callback, rt::Value args) {
  if (!callback) return;
  Fetch(url, CODE_SOUND, "LoadSound", [url, callback = std::move(callback), args](const rt::LoadResult& r) mutable {
    std::shared_ptr<const rt::Sound> sound;
    try {
      // Throwing here sends a failed load down the same path as a sound that cannot be decoded:
      // one debug line, and `sound` stays null.
      if (!r.ok) throw std::runtime_error(r.error);
      sound = rt::Sound::Decode(std::span<const uint8_t>(r.data.data(), r.data.size()), url,
                                WebHost::Current().sound_format);
    } catch (const std::exception& error) {
      Diagnose(CODE_SOUND, "LoadSound", "onIOError", url, EventText(error.what()), r.status);
    }
    // The sound is not put into the list; the arguments are only brought into list form for the
    // callback.
    AsList(args);
    // A try block of its own, so that an error in the callback is reported as such and not as a
    // failed load.
    try {
      callback(std::move(sound), args);
    } catch (const std::exception& error) {
      Diagnose(CODE_SOUND, "LoadSound", "onComplete", url, StepText("callback", error.what()));
    }
  });
}

void MyLoader::LoadBitmap(const std::string& url, BitmapCallback callback, rt::Value args) {
  if (!callback) return;
  Fetch(url, CODE_PICTURE, "LoadBitmap", [url, callback = std::move(callback), args](const rt::LoadResult& r) mutable {
    // Stays null if the load or the decoding fails; the two are reported under different stages,
    // and the callback runs either way.
    std::shared_ptr<rt::Bitmap> picture;
    if (!r.ok) {
      Diagnose(CODE_PICTURE, "LoadBitmap", "onIOError", url, EventText(r.error), r.status);
    } else {
      try {
        picture = std::make_shared<rt::Bitmap>(
            rt::PictureCodec::Decode(std::span<const uint8_t>(r.data.data(), r.data.size()), url), true);
      } catch (const std::exception& error) {
        Diagnose(CODE_PICTURE, "LoadBitmap", "onBitmapComplete", url, StepText("bitmap", error.what()));
      }
    }
    AsList(args);
    try {
      callback(std::move(picture), args);
    } catch (const std::exception& error) {
      Diagnose(CODE_PICTURE, "LoadBitmap", "onBitmapComplete", url, StepText("callback", error.what()));
    }
  });
}

void MyLoader::LoadModuleFile(const std::string& url, ClipCallback callback, rt::Value args, ByteProgress progress) {
  if (!callback) return;
  // The resolved address, not the one passed in, is what gets loaded, shown in the debug lines and
  // given to the module reader.
  const std::string address = Config::GetFileReference(url);
  Fetch(
      address, CODE_PICTURE, "LoadModuleFile",
      [address, callback = std::move(callback), args](const rt::LoadResult& r) mutable {
        std::shared_ptr<rt::Container> clip;
        // Read when the file has arrived, not when the load starts, so a reader installed in the
        // meantime is used.
        const auto& read = WebHost::Current().read_module;
        if (!r.ok) {
          Diagnose(CODE_PICTURE, "LoadModuleFile", "onIOError", address, EventText(r.error), r.status);
        } else if (!read) {
          Diagnose(CODE_PICTURE, "LoadModuleFile", "onComplete", address,
                   StepText("load", "no module reader is installed"));
        } else {
          try {
            // The reader can fail in two ways, by throwing or by returning null; both leave `clip`
            // empty and lead to the callback with null below.
            clip = read(rt::ByteView(r.data.data(), r.data.size()), address);
            if (!clip)
              Diagnose(CODE_PICTURE, "LoadModuleFile", "onModuleComplete", address, StepText("module", "not a clip"));
          } catch (const std::exception& error) {
            Diagnose(CODE_PICTURE, "LoadModuleFile", "onModuleIOError", address, EventText(error.what()));
          }
        }
        AsList(args);
        if (clip) return callback(std::move(clip), args);  // its errors reach the uncaught-error report
        // Only the call that reports a failure is guarded here; with a clip the callback has
        // already run above, outside any try block.
        try {
          callback(nullptr, args);
        } catch (const std::exception& error) {
          Diagnose(CODE_PICTURE, "LoadModuleFile", "onModuleIOError", address, StepText("callback", error.what()));
        }
      },
      std::move(progress));
}

}  // namespace syscode
