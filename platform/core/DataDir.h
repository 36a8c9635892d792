#pragma once
// The folder where the game keeps its stored data (settings store, analytics
// log, kept-aside files). Chosen in this order: the folder given to SetDataDir
// (the --data-dir option), else $BATON_DATA_DIR, else $XDG_DATA_HOME/baton,
// else ~/.local/share/baton. The folder is created on first use; a failure to
// create it is logged once per folder (until it can be created) and the path is
// still returned (the caller's file operations then fail and report).
// Thread-safe.

#include <filesystem>

namespace engine {

/// The data folder (absolute when the environment gives an absolute path).
std::filesystem::path DataDir();
/// Uses `path` from now on; an empty path goes back to the environment's choice.
void SetDataDir(const std::filesystem::path& path);

}  // namespace engine
