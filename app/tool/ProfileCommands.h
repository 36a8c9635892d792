#pragma once
/// The profile commands of baton-tool, for support and testing:
///   profile export [--data-dir DIR]        prints the stored profile text and a newline
///   profile import FILE [--data-dir DIR]   stores the file's profile, re-serialized
///   profile reset [--data-dir DIR]         removes every key of the settings store
/// Failures throw CLI::RuntimeError with a message and an exit code: 3 when export finds no
/// stored profile, 2 when the import file cannot be read or is not a profile (the store is then
/// left untouched), 1 when the settings store cannot be written.
#include <iostream>

#include <CLI/CLI.hpp>

namespace baton {

/// Adds the "profile" subcommand to `app`; export writes to `out`.
void AddProfileCommands(CLI::App& app, std::ostream& out = std::cout);

}  // namespace baton
