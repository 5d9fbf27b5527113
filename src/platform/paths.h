#pragma once
// Paths and the program folder.  Paths join with "/"; names that come from the
// survey world may still say "\", and every function here takes either.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marquill::platform {

// The folder the program reads its data from: the folder named by the environment
// variable MARQUILL_HOME when it is set and not empty, else the folder of the
// running executable.  No trailing "/".
std::string ProgramFolder();

// A path into the program folder; `relative` may use "\" or "/" ("NGS\VERTCON").
std::string ProgramPath(std::string_view relative = {});

// `folder` and `name` joined by exactly one "/"; "\" in either becomes "/".
std::string JoinPath(std::string_view folder, std::string_view name);

// "\" turned into "/".
std::string ToSlashes(std::string_view path);

// The folder part of a path (before its last "/" or "\"); empty when there is none.
std::string FolderOfPath(std::string_view path);

// The current folder of the process, and a change of it; false when it cannot.
std::string CurrentFolder();
bool ChangeFolder(const std::string& folder);

// The path a job file gives a converter for an existing file or folder: its
// absolute path.  An empty text when nothing exists at the path.  This platform
// has no 8.3 names, and nothing here cuts a long path.
std::string GET_ShortPath(const std::string& path);

// What a file or folder is, whatever path reaches it: its device and inode, one
// through every spelling, link, hard link or mount of it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// Nothing when nothing is reached at the path.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Where a file written at a path is, there yet or not: the folder that holds
// it, by identity, and its name in that folder.  Links are followed as a write
// follows them, also one that names nothing yet.  Nothing when no folder is
// reached, or the path ends in no name of a file ("/", ".", "..").
struct FilePlace {
  FileIdentity folder;
  std::string name;
  bool operator==(const FilePlace&) const = default;
};
std::optional<FilePlace> PlaceOfFile(const std::string& path);

// Whether two paths name one file, whether or not it exists: one file by identity
// when both exist, else one place (links resolved, also one that names nothing
// yet, as a write through it would; the folder by identity, so that no other
// path to it, a mount included, makes it another; letter case kept, as this
// platform's file names keep it).  Where no folder is reached, one normalised
// absolute path.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace marquill::platform
