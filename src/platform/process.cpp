#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/paths.h"

extern char** environ;

namespace marquill::platform {

namespace {

// The character cell of the console's default raster font, 8 x 12 pixels: it turns
// a window size in pixels into the columns and rows a terminal is sized by.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 12;

// The 16-colour Windows console palette (the colours before Windows 10 1709),
// indexed by a four-bit half of a console colour attribute.
constexpr const char* kConsolePalette[16] = {
    "#000000", "#000080", "#008000", "#008080", "#800000", "#800080", "#808000", "#C0C0C0",
    "#808080", "#0000FF", "#00FF00", "#00FFFF", "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Closes a descriptor when it goes, unless released first.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The argument vector of a program started with no arguments.
class ProgramArguments {
 public:
  explicit ProgramArguments(std::vector<std::string> words) : words_(std::move(words)) {
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
  }
  char* const* Get() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// Waits for a child without a time-out.  Its exit code; 128 plus the signal that
// ended it, as shells report it.
int WaitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A program started gets the signal of the limit on the size of files as the
// system sets it, whatever this program does with it: an outside program that
// does not look at its writes would otherwise leave a cut file and end well.
void DefaultSizeLimitSignal(posix_spawnattr_t& attributes, short flags) {
  sigset_t signals;
  ::sigemptyset(&signals);
  ::sigaddset(&signals, SIGXFSZ);
  ::posix_spawnattr_setsigdefault(&attributes, &signals);
  ::posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF));
}

// A hidden run has no console to read from: its standard input is the null
// device, so a program that asks for more than its answers gets an end of file
// instead of waiting on the caller's terminal.
int RunAttached(std::vector<std::string> words, bool hidden) {
  const std::string program = words.front();
  ProgramArguments arguments(std::move(words));
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  DefaultSizeLimitSignal(attributes, 0);
  if (hidden) ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments.Get(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return -1;
  return WaitForExit(pid);
}

std::string FindOnPath(std::string_view name) {
  const char* value = std::getenv("PATH");
  const std::string_view path = (value != nullptr) ? value : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    const std::string_view folder =
        path.substr(start, colon == path.npos ? path.npos : colon - start);
    const std::string candidate = JoinPath(folder.empty() ? "." : folder, name);
    if (IsRegularFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == path.npos) return {};
    start = colon + 1;
  }
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

enum class WindowState { Ready, TerminalEnded, Failed };

// xterm started on a terminal of ours announces its window by sending its window
// id and a new line as input; read it here, or it would be the program's first line
// of input.  Waits as long as the terminal lives: it either opens its window or
// ends (no display it can reach).
WindowState AwaitWindow(int slave, pid_t terminal) {
  for (;;) {
    pollfd ready{slave, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 100);
    if (polled < 0 && errno != EINTR) return WindowState::Failed;
    if (polled > 0 && (ready.revents & POLLIN) != 0) {
      char buffer[128];
      const ssize_t got = ::read(slave, buffer, sizeof buffer);
      if (got > 0 && std::memchr(buffer, '\n', static_cast<std::size_t>(got)) != nullptr) {
        return WindowState::Ready;
      }
      if (got < 0 && errno != EINTR && errno != EAGAIN) return WindowState::Failed;
    }
    int status = 0;
    const pid_t ended = ::waitpid(terminal, &status, WNOHANG);
    if (ended == terminal) return WindowState::TerminalEnded;
    if (ended < 0 && errno != EINTR) return WindowState::Failed;
  }
}

void CloseTerminal(pid_t terminal) {
  ::kill(terminal, SIGTERM);
  WaitForExit(terminal);
}

// Runs the program on a pseudo-terminal that an xterm window shows (xterm's -S
// mode): the program stays our own child, so its exit code is its own, and it is
// started without a shell.  Nothing when the window cannot be brought up; the
// caller then runs the program attached.
std::optional<int> RunInTerminal(const std::string& terminal, std::vector<std::string> programWords,
                                 const ConsoleWindow& window) {
  // Inheritable on purpose: xterm works on this descriptor.
  Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY));
  if (master.Get() < 0 || ::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0) {
    return std::nullopt;
  }
  const char* name = ::ptsname(master.Get());
  if (name == nullptr) return std::nullopt;
  const std::string slaveName = name;
  Descriptor slave(::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  termios original{};
  if (slave.Get() < 0 || ::tcgetattr(slave.Get(), &original) != 0) return std::nullopt;
  termios quiet = original;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // the announcement is not shown
  if (::tcsetattr(slave.Get(), TCSANOW, &quiet) != 0) return std::nullopt;

  std::vector<std::string> words{terminal};
  for (std::string& option : TerminalWindowOptions(window)) words.push_back(std::move(option));
  words.push_back("-S" + slaveName + "/" + std::to_string(master.Get()));
  ProgramArguments terminalArguments(std::move(words));
  pid_t terminalPid = 0;
  if (::posix_spawn(&terminalPid, terminal.c_str(), nullptr, nullptr, terminalArguments.Get(),
                    environ) != 0) {
    return std::nullopt;
  }
  switch (AwaitWindow(slave.Get(), terminalPid)) {
    case WindowState::Ready:
      break;
    case WindowState::TerminalEnded:
      return std::nullopt;
    case WindowState::Failed:
      CloseTerminal(terminalPid);
      return std::nullopt;
  }
  ::tcsetattr(slave.Get(), TCSANOW, &original);

  // The program leads a session of its own with the window's terminal as its
  // controlling terminal and standard streams, as a console program has its
  // console.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  DefaultSizeLimitSignal(attributes, POSIX_SPAWN_SETSID);
  ::posix_spawn_file_actions_addclose(&actions, master.Get());
  ::posix_spawn_file_actions_addopen(&actions, 0, slaveName.c_str(), O_RDWR, 0);
  ::posix_spawn_file_actions_adddup2(&actions, 0, 1);
  ::posix_spawn_file_actions_adddup2(&actions, 0, 2);
  const std::string program = programWords.front();
  ProgramArguments arguments(std::move(programWords));
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments.Get(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  const int result = (spawned == 0) ? WaitForExit(pid) : -1;

  // The window goes with its program, as a console window does.
  slave.Close();
  master.Close();
  CloseTerminal(terminalPid);
  return result;
}

}  // namespace

std::string FIND_ProgramFile(const std::string& path) {
  const std::string given = ToSlashes(path);
  const std::size_t slash = given.rfind('/');
  const std::string folder =
      (slash == std::string::npos) ? std::string() : given.substr(0, slash + 1);
  const std::string name = given.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty()) return given;

  std::vector<std::string> names{name};
  if (name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".EXE") {
    names.push_back(name.substr(0, name.size() - 4));
  }
  for (const std::string& candidate : names) {
    if (IsRegularFile(folder + candidate)) return folder + candidate;
  }
  // Any letter case, as the file names of the original platform were; the first in
  // sorted order when several differ only in case.
  std::vector<std::string> entries;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  for (const std::string& candidate : names) {
    const std::string wanted = UpperCase(candidate);
    for (const std::string& entry : entries) {
      if (UpperCase(entry) == wanted && IsRegularFile(folder + entry)) return folder + entry;
    }
  }
  return given;
}

std::string FIND_TerminalEmulator() {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) return {};
  std::string xterm = FindOnPath("xterm");
  if (!xterm.empty()) return xterm;
  // Debian's alternative serves only when it is xterm or one of its wrappers:
  // other emulators have no way to show a terminal the caller owns.
  const std::string alternative = FindOnPath("x-terminal-emulator");
  if (alternative.empty()) return {};
  std::error_code ec;
  const std::string target = std::filesystem::canonical(alternative, ec).filename().string();
  return (!ec && target.find("xterm") != std::string::npos) ? alternative : std::string();
}

std::vector<std::string> TerminalWindowOptions(const ConsoleWindow& window) {
  std::vector<std::string> options;
  if (!window.title.empty()) {  // an empty title leaves the terminal's own
    options.push_back("-T");
    options.push_back(window.title);
  }
  const int columns = std::max(1, window.width / kCellWidth);
  const int rows = std::max(1, window.height / kCellHeight);
  options.push_back("-geometry");
  options.push_back(std::to_string(columns) + "x" + std::to_string(rows) + "+" +
                    std::to_string(window.x) + "+" + std::to_string(window.y));
  options.push_back("-fg");
  options.push_back(kConsolePalette[window.fillAttribute & 0x0F]);
  options.push_back("-bg");
  options.push_back(kConsolePalette[(window.fillAttribute >> 4) & 0x0F]);
  return options;
}

int RUN_ProgramAndWait(const std::string& commandLine, int showWindow, const std::string& title,
                       int x, int y, int width, int height, int fillAttribute) {
  return RUN_ProgramAndWait(std::vector<std::string>{commandLine}, showWindow, title, x, y, width,
                            height, fillAttribute);
}

int RUN_ProgramAndWait(const std::vector<std::string>& arguments, int showWindow,
                       const std::string& title, int x, int y, int width, int height,
                       int fillAttribute) {
  if (arguments.empty()) return -1;
  std::vector<std::string> words = arguments;
  words.front() = FIND_ProgramFile(words.front());
  if (!IsRegularFile(words.front())) return -1;  // at once, and no window opens for it
  if (showWindow != kShowHidden) {
    const std::string terminal = FIND_TerminalEmulator();
    if (!terminal.empty()) {
      const ConsoleWindow window{title, x, y, width, height, fillAttribute};
      if (std::optional<int> code = RunInTerminal(terminal, words, window)) return *code;
    }
  }
  return RunAttached(std::move(words), showWindow == kShowHidden);
}

}  // namespace marquill::platform
