// velmora-art: renders a symbol, one of its frames, or a whole module as a contact sheet, to PNG.
//
//   velmora-art art/uibase art/demo --symbol demo.Energy --scale 2.25 -o energy.png
//   velmora-art build/release/modules/uibase.vmod --sheet uibase --frames -o uibase.png
//   velmora-art art/uibase --sheet uibase --frames --only uibase.VuzoIconset -o icons.png
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ArtRenderer.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleFolder.h"
#include "runtime/module/ModuleParser.h"

namespace {
// One page keeps the name given; several are numbered: sheet-1.png, sheet-2.png …
std::string PagePath(const std::string& out, size_t index, size_t pages) {
  if (pages == 1) return out;
  const std::filesystem::path path(out);
  return (path.parent_path() / (path.stem().string() + "-" + std::to_string(index + 1) + path.extension().string()))
      .string();
}

// A module folder or file, named after itself, or for NAME=PATH a variant loaded as NAME (the files
// of some sites serve under the plain module's name).
rt::ModuleDef ReadModule(const std::string& argument) {
  const size_t equals = argument.find('=');
  if (equals == std::string::npos) return rt::ModuleFolder::ReadAny(argument);
  const std::string name = argument.substr(0, equals), path = argument.substr(equals + 1);
  const bool packed = std::filesystem::path(path).extension() == rt::ModuleArchive::EXTENSION;
  return rt::ModuleParser::Parse(name, packed ? rt::ModuleArchive::ReadFile(path) : rt::ModuleFolder::Files(path),
                                 path);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders symbols of module folders or files to PNG."};
  std::vector<std::string> modules;
  std::string symbol, frame, sheet, out, background;
  double scale = 1;
  double margin = rt::ArtRenderer::MARGIN;
  app.add_option("modules", modules,
                 "module folders or module files to load, used ones first; NAME=PATH loads a variant as NAME")
      ->required();
  auto* one = app.add_option("-s,--symbol", symbol, "the symbol to render, module.Name");
  app.add_option("-f,--frame", frame, "the frame to show: a number or a label");
  app.add_option("--sheet", sheet, "render every symbol of this module")->excludes(one);
  bool frames = false;
  app.add_flag("--frames", frames, "on a sheet, one cell for each frame label");
  std::vector<std::string> only;
  app.add_option("--only", only, "on a sheet, only these symbols of the module (module.Name), in this order");
  app.add_option("--scale", scale, "pixels per unit")->check(CLI::Range(0.1, 8.0));
  app.add_option("--margin", margin, "units left around a symbol")->check(CLI::Range(0.0, 1000.0));
  app.add_option("--background", background, "a background colour #rrggbb (default: transparent)");
  app.add_option("-o,--out", out, "the PNG to write")->required();
  CLI11_PARSE(app, argc, argv);
  try {
    rt::Library library;
    for (const std::string& path : modules) library.Add(ReadModule(path));
    uint32_t fill = 0;
    if (!background.empty()) fill = 0xff000000u | static_cast<uint32_t>(std::stoul(background.substr(1), nullptr, 16));
    rt::ArtRenderer renderer(library, fill, margin);
    if (symbol.empty() && sheet.empty()) throw std::runtime_error("give --symbol or --sheet");
    std::vector<std::shared_ptr<rt::BitmapData>> pictures;
    if (symbol.empty())
      pictures = renderer.Sheet(sheet, scale, frames, only);
    else
      pictures.push_back(renderer.Symbol(symbol, frame, scale));
    for (size_t i = 0; i < pictures.size(); ++i) pictures[i]->SavePng(PagePath(out, i, pictures.size()));
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
