#include "syscode/web/MyLoader.h"

#include <fstream>
#include <optional>

#include "WebFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"
#include "runtime/display/PictureCodec.h"
#include "support/LoopErrors.h"

namespace syscode {
namespace {

class MyLoaderTest : public WebFixture {
 protected:
  void SetUp() override {
    Serve([this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      ++asked;
      last = r;
      if (r.url.find("/missing") != std::string::npos) return reply(Answer("gone", 404));
      if (r.url.ends_with("/broken")) return reply(Failure(rt::HttpError::Io));
      if (r.url.ends_with("/picture.png")) return reply(Answer(picture_bytes));
      reply(Answer("text of " + r.url.substr(std::string(WEB).size())));
    });
    rt::BitmapData pixels(3, 2, true, 0xff336699);
    const std::vector<uint8_t> png = rt::PictureCodec::EncodePng(pixels);
    picture_bytes.assign(png.begin(), png.end());
  }

  rt::Value Text(const std::string& url, rt::Value args = {}, bool withStatus = false) {
    std::optional<rt::Value> got;
    MyLoader::LoadText(
        url, [&](rt::Value& list) { got = list; }, std::move(args), withStatus);
    EXPECT_TRUE(loop.RunUntil([&] { return got.has_value(); }, 60000)) << url;
    return got.value_or(rt::Value());
  }

  std::shared_ptr<rt::Bitmap> Picture(const std::string& url) {
    bool came = false;
    std::shared_ptr<rt::Bitmap> picture;
    MyLoader::LoadBitmap(url, [&](std::shared_ptr<rt::Bitmap> p, rt::Value&) {
      came = true;
      picture = std::move(p);
    });
    EXPECT_TRUE(loop.RunUntil([&] { return came; }, 60000)) << url;
    return picture;
  }

  int asked = 0;
  rt::HttpRequest last;
  std::string picture_bytes;
};

TEST_F(MyLoaderTest, TextComesFirstThenTheCallersArguments) {
  const rt::Value list = Text(std::string(WEB) + "lang.json", rt::Value::MakeList({"a"}));
  EXPECT_EQ(list.ToJson(), R"(["text of lang.json","a"])");
  const rt::Value with_status = Text(std::string(WEB) + "lang.json", {}, true);
  EXPECT_EQ(with_status.ToJson(), R"([{"data":"text of lang.json","status":200}])");

  std::ofstream(app_root / "help.json") << "{}";
  EXPECT_EQ(Text("app:/help.json")[0].Text(), "{}");
}

TEST_F(MyLoaderTest, FailedTextLoadsGiveNullOrTheStatusSeen) {
  struct Case {
    std::string url;
    int status;
  };
  const Case cases[] = {{std::string(WEB) + "missing", 404}, {std::string(WEB) + "broken", 0}, {"app:/none.json", 0}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Text(c.url)[0].IsNull()) << c.url;
    const rt::Value record = Text(c.url, {}, true)[0];
    EXPECT_TRUE(record["data"].IsNull());
    EXPECT_EQ(record["status"].Number(), c.status) << c.url;
  }
  EXPECT_NE(Debug().find("MyLoader trace: 32: MyLoader.LoadText.onIOError(\"" + std::string(WEB) + "missing\",404)"),
            std::string::npos)
      << Debug();
}

TEST_F(MyLoaderTest, PostDataSendsPlainTextAndHandsOverTheAnswer) {
  std::optional<rt::Value> got;
  MyLoader::PostData(
      "body", std::string(WEB) + "post?stoc=SECRET1", [&](rt::Value& list) { got = list; }, {}, true);
  ASSERT_TRUE(loop.RunUntil([&] { return got.has_value(); }, 60000));
  EXPECT_EQ((*got)[0]["data"].Text(), "text of post?stoc=SECRET1");
  EXPECT_EQ(last.method, rt::HttpMethod::Post);
  EXPECT_EQ(last.content_type, "text/plain");
  EXPECT_EQ(rt::AsText(last.body), "body");

  got.reset();
  MyLoader::PostData("body", std::string(WEB) + "missing?stoc=SECRET1", [&](rt::Value& list) { got = list; });
  ASSERT_TRUE(loop.RunUntil([&] { return got.has_value(); }, 60000));
  EXPECT_TRUE((*got)[0].IsNull());
  EXPECT_NE(Debug().find("MyLoader.PostData.onIOError"), std::string::npos);
  EXPECT_EQ(Debug().find("SECRET1"), std::string::npos);
}

TEST_F(MyLoaderTest, PicturesAreDecodedWithSmoothingAndAnythingElseGivesNull) {
  const std::shared_ptr<rt::Bitmap> picture = Picture(std::string(WEB) + "picture.png");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->Smoothing());
  EXPECT_EQ(picture->Data()->Width(), 3);
  EXPECT_EQ(Picture(std::string(WEB) + "notapicture.png"), nullptr);
  EXPECT_NE(Debug().find("MyLoader.LoadBitmap.onBitmapComplete"), std::string::npos);
}

TEST_F(MyLoaderTest, APictureAddressNeverReachesFilesOutsideTheApplication) {
  std::ofstream(app_root.parent_path() / "outside.png", std::ios::binary) << picture_bytes;
  for (const std::string& url :
       std::vector<std::string>{"file:///etc/hostname", "/etc/hostname", "app:/../outside.png",
                                "app:/%2e%2e/outside.png", (app_root.parent_path() / "outside.png").string()}) {
    EXPECT_EQ(Picture(url), nullptr) << url;
  }
  std::filesystem::remove(app_root.parent_path() / "outside.png");
  EXPECT_EQ(asked, 0);
}

TEST_F(MyLoaderTest, ACallbackThatRaisesIsWrittenDownAndGoesNoFurther) {
  std::vector<std::string> loop_errors;
  loop.SetErrorHandler([&](const std::string& e) { loop_errors.push_back(e); });
  bool came = false;
  MyLoader::LoadText(std::string(WEB) + "t", [&](rt::Value&) {
    came = true;
    throw std::runtime_error("callback broke");
  });
  ASSERT_TRUE(loop.RunUntil([&] { return came; }, 60000));
  loop.RunFor(10);
  EXPECT_TRUE(loop_errors.empty());
  EXPECT_NE(Debug().find("MyLoader.LoadText.onComplete(\"" + std::string(WEB) + "t\"):\"callback\" callback broke"),
            std::string::npos)
      << Debug();
}

TEST_F(MyLoaderTest, ACallWithoutACallbackLoadsNothing) {
  MyLoader::LoadText(std::string(WEB) + "t", nullptr);
  MyLoader::PostData("x", std::string(WEB) + "t", nullptr);
  MyLoader::LoadBitmap(std::string(WEB) + "picture.png", nullptr);
  MyLoader::LoadSound(std::string(WEB) + "s.mp3", nullptr);
  loop.RunFor(100);
  EXPECT_EQ(asked, 0);
}

TEST_F(MyLoaderTest, ADamagedSoundGivesNull) {
  bool came = false;
  std::shared_ptr<const rt::Sound> sound;
  MyLoader::LoadSound(std::string(WEB) + "s.mp3", [&](std::shared_ptr<const rt::Sound> s, rt::Value& args) {
    came = true;
    sound = std::move(s);
    EXPECT_EQ(args.ToJson(), "[]");
  });
  ASSERT_TRUE(loop.RunUntil([&] { return came; }, 60000));
  EXPECT_EQ(sound, nullptr);
  EXPECT_NE(Debug().find("MyLoader trace: 33: MyLoader.LoadSound.onIOError"), std::string::npos);
}

TEST_F(MyLoaderTest, ModuleFilesAreReadAsDataIntoTheirRootClip) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  // The client params file sends this module file's fetch to a fresh address.
  Config::nocache[std::string(WEB) + "modules/villagemap"] = {std::string(WEB) + "modules/villagemap?v=2", ""};
  std::vector<std::string> read_from;
  WebHost::Current().read_module = [&](rt::ByteView bytes, const std::string& source) {
    read_from.push_back(source);
    if (rt::AsText(std::vector<uint8_t>(bytes.begin(), bytes.end())).find("damaged") != std::string::npos) {
      throw std::runtime_error(source + ": damaged");
    }
    return std::make_shared<rt::Container>();
  };
  auto load = [&](const std::string& url) {
    bool came = false;
    std::shared_ptr<rt::Container> clip;
    MyLoader::LoadModuleFile(url, [&](std::shared_ptr<rt::Container> c, rt::Value&) {
      came = true;
      clip = std::move(c);
    });
    EXPECT_TRUE(loop.RunUntil([&] { return came; }, 60000));
    return clip;
  };
  EXPECT_NE(load(std::string(WEB) + "modules/villagemap"), nullptr);
  EXPECT_EQ(last.url, std::string(WEB) + "modules/villagemap?v=2");
  EXPECT_EQ(load(std::string(WEB) + "modules/damaged"), nullptr);
  EXPECT_NE(Debug().find("MyLoader.LoadModuleFile.onModuleIOError"), std::string::npos);
  EXPECT_EQ(load(std::string(WEB) + "missing"), nullptr);
  EXPECT_EQ(read_from.size(), 2u) << "a failed fetch reads nothing";

  std::vector<std::string> loop_errors;
  loop.SetErrorHandler([&](const std::string& e) { loop_errors.push_back(e); });
  MyLoader::LoadModuleFile(
      std::string(WEB) + "modules/villagemap",
      [](const std::shared_ptr<rt::Container>&, rt::Value&) { throw std::runtime_error("module start broke"); });
  loop.RunFor(100);
  ASSERT_EQ(loop_errors.size(), 1u);
  EXPECT_NE(loop_errors[0].find("module start broke"), std::string::npos);
  Config::nocache.clear();
}

}  // namespace
}  // namespace syscode
