#pragma once
/// `baton-tool car-test CAR_ID [--speed N] [--acceleration N] [--power N] [--handling N]
/// [--suspension N] [--content DIR] [--config FILE]`: builds the catalogue car with those
/// upgrade levels on the flat test ground, headless, and prints its figures, one a line
/// (top_speed_mps, t_0_100_kmh_s, brake_100_0_m, lateral_g_at_20mps). With --config the car
/// is the one of a car configuration file (as the car lab saves them) instead.
/// Failures throw CLI::RuntimeError: 2 when the catalogue does not load, 3 for an
/// unknown car id, 4 for an upgrade level outside 0..10, 5 for a configuration file that
/// cannot be read.
#include <iostream>
#include <ostream>

#include <CLI/CLI.hpp>

namespace baton {

/// The figures go to `out`.
void AddCarTestCommands(CLI::App& app, std::ostream& out = std::cout);

}  // namespace baton
