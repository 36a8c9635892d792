#pragma once
// Running a program the way a person would, in a real window, on a machine without a screen:
// on a private virtual X display (Xvfb) with Mesa's software renderer.

#include <filesystem>
#include <string>

namespace engine::test {

/// Runs a shell command; its exit code, or -1 when it did not exit normally.
int RunShell(const std::string& command);
/// True when Xvfb is installed (Debian package xvfb).
bool HaveXvfb();
/// `command` run on a private virtual display of 1920x1080. Xvfb picks a free display number
/// itself and writes it to a file in `scratch` (-displayfd), so suites running side by side
/// never collide; the display is stopped afterwards and the command's exit code kept.
std::string OnVirtualDisplay(const std::string& command, const std::filesystem::path& scratch);
/// Re-runs the test `binary`'s tests that `filter` names under xvfb-run with Mesa's software
/// renderer, with `childVariable` set so that they know they are the child that does the work;
/// the system() result.
int RunTestsUnderXvfb(const std::filesystem::path& binary, const std::string& childVariable, const std::string& filter);
/// `path` in single quotes for the shell.
std::string Quoted(const std::filesystem::path& path);

}  // namespace engine::test
