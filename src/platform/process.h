#pragma once
// Starting a program and waiting for it: how every hand-over to a converter or an
// outside tool runs.  A program is started as an argument vector (its path and
// nothing else), never through a shell, so blanks in its folder cannot make another
// program start.  The caller's environment, current folder and standard streams go
// to the child.

#include <string>
#include <vector>

namespace marquill::platform {

// Show-window values the callers pass.
inline constexpr int kShowHidden = 0;  // no window: the NGS and NGA tools
inline constexpr int kShowNormal = 1;  // a console window: the converter jobs

// What RUN_ProgramAndWait gives for a program that could not be started.
inline constexpr int kNotStarted = -1;

// Starts the program `commandLine` names (a program path, no arguments) and waits
// for it without a time-out; the result is its exit code, 128 plus the signal
// number when a signal ended it, and -1 when it cannot be started.  With
// show-window 1 and a display, the program runs in a terminal window of the given
// title, pixel position and size and console colour attribute; without a display
// (or a terminal emulator) it runs on the caller's own standard output and error.
// It never shows a message.
int RUN_ProgramAndWait(const std::string& commandLine, int showWindow, const std::string& title,
                       int x, int y, int width, int height, int fillAttribute);

// The same with an argument vector: the program (found as FIND_ProgramFile finds
// it) and its arguments, each passed as it is.  A hidden run reads the null device
// as its standard input.
int RUN_ProgramAndWait(const std::vector<std::string>& arguments, int showWindow,
                       const std::string& title, int x, int y, int width, int height,
                       int fillAttribute);

// The file that a program path names.  Program files are named with ".EXE" in the
// launch files and job tables, while builds here carry no extension: the name is
// looked up in its folder as given, then without ".EXE", first exactly and then in
// any letter case.  When nothing matches, the path itself (which then fails to
// start).
std::string FIND_ProgramFile(const std::string& path);

// The terminal emulator that can show a console window: xterm (or the Debian
// x-terminal-emulator when it is xterm), only when DISPLAY or WAYLAND_DISPLAY is
// set.  Empty when there is none.
std::string FIND_TerminalEmulator();

// The console window of a run: title, top-left corner and size in pixels, and the
// console colour attribute (low four bits the text colour, high four bits the
// background, in the 16-colour console palette).
struct ConsoleWindow {
  std::string title;
  int x = 0;
  int y = 0;
  int width = 640;
  int height = 125;
  int fillAttribute = 7;
};

// The xterm options that show `window`: title, geometry in character cells at the
// pixel position, and the colours of its attribute.
std::vector<std::string> TerminalWindowOptions(const ConsoleWindow& window);

}  // namespace marquill::platform
