// velmora-pack: checks a module folder of art and packs it into one module file. Every symbol
// and every reference is checked, against the modules it uses where they are given with --with;
// a mistake is reported with its file, line and name, and nothing is written.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>

#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleChecker.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/ModuleFolder.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks a module folder and packs it into a module file."};
  std::string folder, out;
  std::vector<std::string> with;
  app.add_option("folder", folder, "the module folder, art/<module>")->required();
  app.add_option("-o,--out", out, "the module file to write")->required();
  app.add_option("--with", with, "folders or module files of modules this one uses");
  CLI11_PARSE(app, argc, argv);
  try {
    const rt::ModuleDef module = rt::ModuleFolder::Read(folder);
    std::map<std::string, rt::ModuleDef> others;
    for (const std::string& path : with) {
      rt::ModuleDef other = rt::ModuleFolder::ReadAny(path);
      others.emplace(other.name, std::move(other));
    }
    auto lookup = [&](const std::string& name) -> const rt::ModuleDef* {
      auto it = others.find(name);
      return it == others.end() ? nullptr : &it->second;
    };
    rt::ModuleChecker::Check(module, lookup, true);
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.front() == '.') continue;
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::string temporary = out + ".part";
    rt::ModuleArchive::Write(temporary, entries);
    std::filesystem::rename(temporary, out);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
