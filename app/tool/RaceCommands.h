#pragma once
/// `baton-tool race MAP_ID [--bots N] [--seed S] [--car CAR_ID] [--laps N] [--realtime] [--report]
/// [--content DIR]`: runs a whole race of N bots (8 by default) on the map, headless and with no
/// sockets, as fast as the machine allows (or at the pace of the clock with --realtime), and
/// prints the finishing order with each bot's legs and total time. With --report it adds, for
/// every leg, the section of the line where the cars were slowest, the resets and any car that
/// got stuck. The last line is always `sim_speed_x_realtime: X`, simulated seconds per second
/// of wall time; every line before it is the same for the same seed and build.
///
/// Bad input (an unknown map or car id, a count of bots outside 1..the room's maximum, content
/// that cannot be read) throws CLI::RuntimeError with exit status 2.
#include <iostream>
#include <ostream>

#include <CLI/CLI.hpp>

namespace baton {

struct HeadlessRaceResult;

/// The race's lines go to `out`.
void AddRaceCommands(CLI::App& app, std::ostream& out = std::cout);

/// The finishing order (and with `report` the leg reports) of a race, one line each.
void PrintRace(const HeadlessRaceResult& result, bool report, std::ostream& out);

}  // namespace baton
