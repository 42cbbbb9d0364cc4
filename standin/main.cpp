// The stand-in program: serves the game until it is sent SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "standin/StandinServer.h"

int main(int argc, char** argv) try {
  CLI::App app("Stand-in for the Velmora game server and web back end, on the loopback address.");
  std::string state;
  app.add_option("--state", state, "folder of its keys, its store and the client params file it writes")->required();
  bool social_guests = false;
  app.add_flag("--social-guests", social_guests,
               "new guest accounts belong to the simulated social network, each with a portrait there");
  CLI11_PARSE(app, argc, argv);

  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);  // before any thread starts

  standin::StandinServer server(state);
  server.SetSocialGuests(social_guests);
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "velmora-standin: %s\n", error.c_str());
    return 1;
  }
  std::cout << "params " << server.ParamsFile().string() << std::endl;
  int received = 0;
  sigwait(&stop_signals, &received);
  server.Stop();
  std::fprintf(stderr, "velmora-standin: stopped\n");
  return 0;
} catch (const std::exception& error) {
  // A state folder that cannot be made or read ends the server with its message, not an abort.
  std::cerr << "velmora-standin: " << error.what() << "\n";
  return 1;
}
