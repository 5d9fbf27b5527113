#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace marquill::platform {

std::string ToSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

std::string ProgramFolder() {
  const char* home = std::getenv("MARQUILL_HOME");
  std::string folder;
  if (home != nullptr && *home != '\0') {
    folder = ToSlashes(home);
  } else {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    folder = ec ? CurrentFolder() : exe.parent_path().string();
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string ProgramPath(std::string_view relative) {
  return relative.empty() ? ProgramFolder() : JoinPath(ProgramFolder(), relative);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string left = ToSlashes(folder);
  std::string right = ToSlashes(name);
  if (left.empty()) return right;
  if (right.empty()) return left;
  while (left.size() > 1 && left.back() == '/') left.pop_back();
  std::size_t skip = 0;
  while (skip < right.size() && right[skip] == '/') ++skip;
  if (left == "/") return left + right.substr(skip);
  return left + "/" + right.substr(skip);
}

std::string FolderOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return ToSlashes(path.substr(0, slash));
}

std::string CurrentFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  return ec ? std::string(".") : folder;
}

bool ChangeFolder(const std::string& folder) {
  return ::chdir(ToSlashes(folder).c_str()) == 0;
}

std::string GET_ShortPath(const std::string& path) {
  if (path.empty()) return {};
  const std::filesystem::path target(ToSlashes(path));
  std::error_code ec;
  if (!std::filesystem::exists(target, ec) || ec) return {};
  // Made absolute but not normalised: "a/link/.." names what the kernel resolves,
  // which a purely lexical clean-up could change.
  const std::filesystem::path absolute = std::filesystem::absolute(target, ec);
  return ec ? std::string() : absolute.string();
}

namespace {

// Where the link at the path leads; nothing when there is no link there.
std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return std::nullopt;
  const fs::path target = fs::read_symlink(path, ec);
  if (ec) return std::nullopt;
  return target.is_absolute() ? target : path.parent_path() / target;
}

// The system gives up on a chain of more links than this, and so do we.
constexpr int kMostLinks = 40;

// Where a link that names nothing yet leads: a file written through it is made
// there, so that is the file it names.
std::filesystem::path FollowDanglingLinks(std::filesystem::path path) {
  for (int hops = 0; hops < kMostLinks; ++hops) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
    std::optional<std::filesystem::path> next = LinkTarget(path);
    if (!next) return path;
    path = std::move(*next);
  }
  return path;
}

FileIdentity IdentityIn(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(ToSlashes(path).c_str(), &st) != 0) return std::nullopt;
  return IdentityIn(st);
}

std::optional<FilePlace> PlaceOfFile(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return std::nullopt;
  // The last name is followed through every link, there or not; the folders
  // before it the system reaches as it does, ".." after a link included.
  fs::path at(ToSlashes(path));
  for (int hops = 0;; ++hops) {
    std::optional<fs::path> next = LinkTarget(at);
    if (!next) break;
    if (hops == kMostLinks) return std::nullopt;
    at = std::move(*next);
  }
  const fs::path name = at.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const fs::path folder = at.has_parent_path() ? at.parent_path() : fs::path(".");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FilePlace{IdentityIn(st), name.string()};
}

bool IsSameFile(const std::string& first, const std::string& second) {
  const std::string a = ToSlashes(first);
  const std::string b = ToSlashes(second);
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  // Not one file there: one place where either would be made.
  const std::optional<FilePlace> placeOfA = PlaceOfFile(a);
  const std::optional<FilePlace> placeOfB = PlaceOfFile(b);
  if (placeOfA && placeOfB) return *placeOfA == *placeOfB;
  std::error_code ea;
  std::error_code eb;
  const std::filesystem::path left = std::filesystem::weakly_canonical(FollowDanglingLinks(a), ea);
  const std::filesystem::path right = std::filesystem::weakly_canonical(FollowDanglingLinks(b), eb);
  return !ea && !eb && left == right;
}

}  // namespace marquill::platform
