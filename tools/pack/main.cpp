// velmora-pack: checks a module folder of art and packs it into one module file. Every symbol
// and every reference is checked, against the modules it uses where they are given with --with;
// a mistake is reported with its file, line and name, and nothing is written. The drawings go in
// with their see-through parts written to be painted straight where that looks the same.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>

#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleChecker.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/ModuleFolder.h"
#include "runtime/module/ModuleParser.h"
#include "runtime/module/SvgOpacity.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks a module folder and packs it into a module file."};
  std::string folder, out;
  std::vector<std::string> with;
  std::string module_name;
  app.add_option("folder", folder, "the module folder, art/<module>")->required();
  app.add_option("-o,--out", out, "the module file to write")->required();
  app.add_option("--with", with, "folders or module files of modules this one uses");
  app.add_option("--module", module_name,
                 "the module's name, when the folder holds a variant of it (default: the folder's)");
  CLI11_PARSE(app, argc, argv);
  try {
    auto entries = rt::ModuleFolder::Files(folder);
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::string name = module_name.empty() ? std::filesystem::path(trimmed).filename().string() : module_name;
    const rt::ModuleDef module = rt::ModuleParser::Parse(name, entries, trimmed);
    std::map<std::string, rt::ModuleDef> others;
    for (const std::string& path : with) {
      rt::ModuleDef other = rt::ModuleFolder::ReadAny(path);
      others.emplace(other.name, std::move(other));
    }
    auto lookup = [&](const std::string& used) -> const rt::ModuleDef* {
      auto it = others.find(used);
      return it == others.end() ? nullptr : &it->second;
    };
    rt::ModuleChecker::Check(module, lookup, true);
    for (auto& [path, content] : entries)
      if (std::filesystem::path(path).extension() == ".svg") content = rt::SvgOpacity::Fold(content);
    const std::string temporary = out + ".part";
    rt::ModuleArchive::Write(temporary, entries);
    std::filesystem::rename(temporary, out);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
