#pragma once
/// The catalogue authoring commands of baton-tool, run while content is prepared:
///   catalogue CarConfigSO    CreateFromSources                       [--content DIR]
///   catalogue CarCostsSO     CreateFromSources                       [--content DIR]
///   catalogue CarIconsSO     CreateFromSources | ApplyGarageIcons | ApplyCarShopIcons |
///                            ApplyCarAuctionSAleSpecialOfferIcons | ApplyCarGatchaIcons |
///                            ApplyBoxGatchaIcons                     [--content DIR]
///   catalogue CarResourcesSO CreateFromSources                       [--content DIR]
///   catalogue NameConfigSO   CreateFromCosts                         [--content DIR]
/// A catalogue may also be named by its file name ("CarIcons"). Each command reads the
/// catalogue file from DIR/catalogues (default: ContentCatalogues::DefaultContentDir()), runs,
/// writes the file back and prints one summary line. Content problems the command meets (an
/// icon with no image) are logged and skipped. Failures throw CLI::RuntimeError: exit code 2
/// when a catalogue file is missing or broken (nothing is written), 1 when it cannot be written.
#include <iostream>

#include <CLI/CLI.hpp>

namespace baton {

/// Adds the "catalogue" subcommand to `app`; summaries go to `out`.
void AddCatalogueCommands(CLI::App& app, std::ostream& out = std::cout);

}  // namespace baton
