// Puts the configuration back to its compiled-in defaults, so that each test starts a run anew.
#include "syscode/config/Config.h"

namespace syscode {

namespace {

void ResetRunMode() {
  Config::bootparams = {};
  Config::mobile = Config::ios = Config::android = Config::desktop = false;
  Config::inbrowser = Config::indesigner = Config::afterlogin = false;
  Config::protocol = Config::sourceurl = Config::baseurl = Config::xsolla_currency = "";
  Config::clienttype = "PC";
  Config::pagemode = "CANVAS";
}

void ResetSite() {
  Config::siteid = "xe";
  Config::SetLangId("en");
  Config::langjson = "dat/lang.json";
  Config::sites.clear();
  Config::sitebyid.clear();
  Config::facebook_appid = Config::TEST_FB_APPID;
  Config::facebook_appurl = std::string(Config::CANVAS_HOST) + "/" + std::string(Config::TEST_FB_NAMESPACE) + "/";
  Config::serveraddress = Config::TEST_SERVER_ADDRESS;
  Config::httpport = 0;
  Config::xsocketaddress = "";
  Config::xsocketport = 2019;
  Config::extdatauribase = Config::TEST_EXTDATA_URIBASE;
}

void ResetLogin() {
  for (std::string* field :
       {&Config::loginemail, &Config::loginpassword, &Config::loginuserid, &Config::loginusername, &Config::loginsign,
        &Config::loginguid, &Config::logintime, &Config::loginextid, &Config::stoc, &Config::currency,
        &Config::userlastname, &Config::useremail, &Config::userfirstname}) {
    field->clear();
  }
  Config::loginsystem = "FACE";
  Config::abtest = "a";
}

void ResetSettings() {
  Config::settings = rt::Value::MakeRecord();
  Config::startscreen = Config::noanims = Config::external_map = Config::external_skin_path = "";
  Config::releaseversion = Config::tracetoconsole = Config::show_slots = false;
  Config::season = Config::commlog = 0;
  Config::framerate = Config::DEFAULT_FRAMERATE;
  Config::skin = "none";
  Config::bank_board_game = "0";
  Config::notifrecollectlimit = Config::DEFAULT_NOTIFRECOLLECTLIMIT;
  Config::nocache.clear();
  Config::semuparams = Config::semufeatures = Config::semumissions = rt::Value::MakeRecord();
  Config::semuplayers.clear();
  Config::semulevelchange = {};
  Config::maps.clear();
  Config::pageparams = {};
  Config::external_skin.clear();
  for (std::string* key : {&Config::defaultkey, &Config::serverkey, &Config::cafile, &Config::storekey,
                           &Config::storesigner, &Config::adappid, &Config::adtoken}) {
    key->clear();
  }
  Config::ProcessClientSysConfig();
}

}  // namespace

void Config::ResetForTests() {
  ResetRunMode();
  ResetSite();
  ResetLogin();
  ResetSettings();
}

}  // namespace syscode
